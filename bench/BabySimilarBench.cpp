// The similarity carousel's frame budget: three result cards (two pictures and one blurred card
// without one) on a 375 × 812 screen at scale 3, and a frame in which the carousel moved a little,
// as it does on every frame of a drag.
//
// Target on one core: a scroll frame under 8 ms. Measured here in a release build on a shared,
// busy machine: about 14 ms a scroll frame and 40 ms from scratch (the home's benchmark gave 2.5 ms
// from scratch at the same time). A scroll frame redraws most of the window, since the cards cover
// it; the profile puts most of it in the layer groups of masked and faded layers (the pill's
// gradient mask, the dimmed pill, the rounded pictures) and in path fills.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Classes/Facial/BabySimilar/View/BabySimilarResultContentView.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"

namespace {

struct Carousel {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BabySimilarResultContentView> content;

    Carousel() {
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        window = ui::make<ui::Window>();
        auto root = ui::make<ui::View>(gfx::Rect(0, 0, 375, 812));
        root->setBackgroundColor(gfx::Color::fromHex("#1B1E4B").value_or(gfx::colors::black));
        window->addSubview(root);
        window->makeKeyAndVisible();
        content = BabySimilarResultContentView::make({gfx::Image::filled(gfx::colors::red, {240, 240}),
                                                      gfx::Image::filled(gfx::colors::blue, {240, 240})});
        content->setFrame({0, 60, 375, 700});
        root->addSubview(content);
        content->setItems({
            {BabySimilarRatio::ratio_03, CellState::success,
             gfx::Image::filled(gfx::colors::green, {512, 512})},
            {BabySimilarRatio::ratio_05, CellState::retry, std::nullopt},
            {BabySimilarRatio::ratio_07, CellState::success,
             gfx::Image::filled(gfx::colors::white, {512, 512})},
        });
        window->layoutIfNeeded();
    }
};

void useTemporaryHome() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentrova-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    setenv("ZENTROVA_HOME", folder.c_str(), 1);
}

void BM_BabySimilarScrollFrame(benchmark::State& state) {
    useTemporaryHome();
    Carousel carousel;
    const auto& list = carousel.content->collectionView()->collectionView();
    // Between the first and the blurred card, so both are on screen.
    list->setContentOffset({150, 0});
    carousel.window->layoutIfNeeded();
    carousel.window->renderFrame();
    int i = 0;
    for (auto _ : state) {
        list->setContentOffset({150 + ((++i % 2) ? 6.0 : 0.0), 0});
        carousel.window->layoutIfNeeded();
        auto rects = carousel.window->renderFrame();
        benchmark::DoNotOptimize(rects);
    }
}
BENCHMARK(BM_BabySimilarScrollFrame)->Unit(benchmark::kMillisecond);

// The same window drawn from scratch, the ceiling a scroll frame approaches while the cards cover
// most of the screen.
void BM_BabySimilarFromScratch(benchmark::State& state) {
    useTemporaryHome();
    Carousel carousel;
    carousel.content->collectionView()->collectionView()->setContentOffset({150, 0});
    carousel.window->layoutIfNeeded();
    for (auto _ : state) {
        auto image = carousel.window->renderImage(3);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_BabySimilarFromScratch)->Unit(benchmark::kMillisecond);

}  // namespace
