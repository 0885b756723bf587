// The similarity loading view's frame budget: the full-screen cover on a 375 × 812 screen at scale
// 3 with both animations playing ("autoScrollData" and the parents' "parents.json" with two photo
// crops) and the progress bar advancing, one display frame per iteration (the clock moves by 1/60 s,
// the display links step, the window draws what changed).
//
// Target: a frame in at most 33 ms. Measured here in a release build on a shared, busy machine
// (load about 9 on 15 cores): about 6 ms a frame. Most of it is the two animations' rlottie
// renders at scale 3 and the window's redraw of the rectangles they cover.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Classes/Facial/BabySimilar/View/BabySimilarLoadingView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Environment.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"

namespace {

std::filesystem::path temporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zentrova-bench-XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()));
}

void BM_BabySimilarLoadingFrame(benchmark::State& state) {
    auto clock = std::make_shared<foundation::ManualClock>();
    auto environment =
        std::make_unique<foundation::Environment>(foundation::Environment::Options{clock, temporaryHome()});
    environment->install();
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.screenWidth = 375;
        facts.screenHeight = 812;
        facts.screenScale = 3;
    });
    {
        shell::HeadlessHost host;
        host.window().makeKeyAndVisible();
        host.setRootView(ui::make<ui::View>(gfx::Rect(0, 0, 375, 812)));
        host.pump();
        auto loading =
            BabySimilarLoadingView::show(gfx::Image::filled(gfx::colors::red, {600, 600}),
                                         gfx::Image::filled(gfx::colors::blue, {600, 600}), false, nullptr);
        if (!loading->scrollAnimationView()->animation() ||
            !loading->parentsAnimationView()->animationView()->animation()) {
            state.SkipWithError("no animations in the bundle (set ZENTROVA_RESOURCES to the built bundle)");
            return;
        }
        host.advance(0.5);
        benchmark::DoNotOptimize(host.render());
        const auto& bar = loading->progressView();
        for (auto _ : state) {
            if (!bar->link()) {
                // The first phase stops at 80 %: start it again from empty, off the clock.
                state.PauseTiming();
                bar->progressV()->progress = 0;
                bar->startProgressTimer();
                state.ResumeTiming();
            }
            host.advance(1.0 / 60);
            benchmark::DoNotOptimize(host.render());
        }
        loading->removeFromSuperview();
    }
    environment.reset();
}
BENCHMARK(BM_BabySimilarLoadingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
