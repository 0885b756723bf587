// The brain-teaser progress when the quiz changes under a long path: 1,000 stored levels with stars
// fitted to a reversed quiz of 1,001 riddles (every record found by id, one new), then the whole
// file written atomically as compact JSON. The home folder is a fresh temporary one.
//
// Target on one core: a fit and save under 5 ms of CPU (the grid does it on the main thread as it
// opens); the wall time adds the flush to disk that the atomic write waits for.
//
// GridScrollFrame: the level grid of 30 levels with level 11 current (40 items: tiles, connectors
// with stars, lines and the lock) in a 375 x 812 window at scale 3; each iteration moves the offset
// on by 40 points, down and back up again, and draws the frame. Every step invalidates the layout,
// which replays its frame table. Target on one core: a scroll frame under 8 ms.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Classes/BrainTwists/BrainModelHelp.h"
#include "Classes/BrainTwists/BrainTwistsHelp.h"
#include "Classes/BrainTwists/BrainTwistsVC.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kLevels = 1000;

struct Home {
    Home() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentrova-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path = pattern;
            setenv("ZENTROVA_HOME", path.c_str(), 1);
        }
    }
    ~Home() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

std::vector<std::shared_ptr<QuestionModel>> reversedQuiz() {
    std::vector<std::shared_ptr<QuestionModel>> questions;
    for (int i = kLevels; i >= 0; --i) {
        auto question = QuestionModel::initWithDictionary(nlohmann::json::object());
        question->questionId = std::to_string(100000 + i);
        questions.push_back(std::move(question));
    }
    return questions;
}

std::shared_ptr<BrainTwistsModel> storedPath() {
    std::vector<std::shared_ptr<QuestionModel>> questions;
    for (int i = 0; i < kLevels; ++i) {
        auto question = QuestionModel::initWithDictionary(nlohmann::json::object());
        question->questionId = std::to_string(100000 + i);
        questions.push_back(std::move(question));
    }
    auto progress = BrainTwistsHelp::createProgress(questions);
    for (int i = 0; i < kLevels; ++i) {
        progress->questionList[i]->starNumber = i % 3 + 1;
    }
    progress->nowLevel = kLevels + 1;
    return progress;
}

void FitAndSave(benchmark::State& state) {
    Home home;
    const auto quiz = reversedQuiz();
    for (auto _ : state) {
        state.PauseTiming();
        auto stored = storedPath();
        state.ResumeTiming();
        benchmark::DoNotOptimize(BrainTwistsHelp::mergeProgress(quiz, stored));
    }
}
BENCHMARK(FitAndSave)->Unit(benchmark::kMillisecond);

void GridScrollFrame(benchmark::State& state) {
    Home home;
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.screenWidth = 375;
        facts.screenHeight = 812;
        facts.screenScale = 3;
    });
    std::vector<std::shared_ptr<QuestionModel>> questions;
    for (int i = 0; i < 30; ++i) {
        auto question = QuestionModel::initWithDictionary(nlohmann::json::object());
        question->questionId = std::to_string(200000 + i);
        questions.push_back(std::move(question));
    }
    auto window = ui::make<ui::Window>();
    auto grid = ui::make<BrainTwistsVC>();
    window->setRootViewController(grid);
    grid->setDataSource(questions);
    auto& progress = *BrainModelHelp::shared().brainTwistsModel;
    progress.nowLevel = 11;
    for (int i = 0; i < 10; ++i) {
        progress.questionList[static_cast<std::size_t>(i)]->starNumber = i % 3 + 1;
    }
    grid->viewWillAppear(false);
    window->renderFrame();
    auto& list = *grid->collectionView();
    double offset = 0;
    double step = 40;
    for (auto _ : state) {
        const double end = list.contentSize().height - list.bounds().height();
        if (offset + step > end || offset + step < 0) {
            step = -step;
        }
        offset += step;
        list.setContentOffset({0, offset});
        benchmark::DoNotOptimize(window->renderFrame());
    }
    state.counters["items"] = grid->itemCount();
}
BENCHMARK(GridScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
