// The quiz result render: one result about a screen tall, and one of 1,500 characters, drawn into
// its picture at scale 3 on a 375-point screen, from the render's layout to its callback. The banner
// is the one the quiz list keeps, so nothing waits for the network.
//
// Target on one core: a screen-tall render under 33 ms (a full-screen frame); the long one is
// reported, with its height in points.

#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "Classes/Question/QuestionDataManager.h"
#include "Classes/Question/QuestionToImageView.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageAssets.h"

namespace {

constexpr const char* kSentence =
    "You recharge in calm places and bring a steady light to the people close to you. ";

void prepare() {
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.screenWidth = 375;
        facts.screenHeight = 812;
        facts.screenScale = 3;
    });
    auto manager = QuestionDataManager::shared();
    manager->quizModel =
        QuizModel::initWithDict({{"quiz_id", 1201}, {"title", "How social is your energy?"}});
    if (auto banner = ui::imageNamed("quiz_banner_1201")) {
        manager->quizModel->localOvrviewImg = std::make_shared<gfx::Image>(*banner);
    }
}

void renderText(benchmark::State& state, std::size_t characters) {
    prepare();
    std::string text;
    while (text.size() < characters) {
        text += kSentence;
    }
    auto answer = QuestionAnswerModel::initWithDict({{"title", "The Quiet Lantern"}, {"description", text}});
    double height = 0;
    for (auto _ : state) {
        bool done = false;
        QuestionToImageView::renderResult(answer,
                                          [&](std::optional<gfx::Image> image) {
                                              done = true;
                                              if (image) {
                                                  height = image->size().height;
                                              }
                                          },
                                          true, {0, 0, 375, 812});
        foundation::RunLoop::main().runUntil([&] { return done; }, 10.0);
    }
    state.counters["points_tall"] = height;
}

void BM_RenderScreenTallResult(benchmark::State& state) {
    renderText(state, 950);
}
BENCHMARK(BM_RenderScreenTallResult)->Unit(benchmark::kMillisecond);

void BM_Render1500CharacterResult(benchmark::State& state) {
    renderText(state, 1500);
}
BENCHMARK(BM_Render1500CharacterResult)->Unit(benchmark::kMillisecond);

}  // namespace
