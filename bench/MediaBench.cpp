// The launch video's frame budget: a picture decoded and turned into BGRA (from the key frame before
// it, as a seek does), and the scale-3 window frame that shows it full screen.
//
// Target on one core: both within 33 ms, a frame of a 30 fps video.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerLayer.h"
#include "platform/ui/Make.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

std::shared_ptr<media::PlayerItem> launchVideo() {
    auto path = foundation::Bundle::main()->pathForResource("launch", "mp4");
    return path ? media::PlayerItem::make(path->string()) : nullptr;
}

// Seeks to a frame in the middle of a group of pictures and waits until it is shown.
void waitForFrameAt(media::PlayerItem& item, double time) {
    const long long shown = item.framesShown();
    item.seekToTime(time);
    foundation::RunLoop::main().runUntil(
        [&] {
            return item.framesShown() > shown && item.currentFrameTime() &&
                   *item.currentFrameTime() >= time - 1e-6;
        },
        5.0);
}

void BM_LaunchVideoFrameDecoded(benchmark::State& state) {
    auto item = launchVideo();
    if (!item || item->status() != media::PlayerItemStatus::readyToPlay) {
        state.SkipWithError("no launch video in the bundle");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // The frames after a key frame: 0.1 s, 1.1 s, 2.1 s in turn.
        waitForFrameAt(*item, 0.1 + (step++ % 3));
        benchmark::DoNotOptimize(item->currentFrame());
    }
}
BENCHMARK(BM_LaunchVideoFrameDecoded)->Unit(benchmark::kMillisecond);

void BM_WindowFrameShowingTheVideo(benchmark::State& state) {
    auto item = launchVideo();
    if (!item || item->status() != media::PlayerItemStatus::readyToPlay) {
        state.SkipWithError("no launch video in the bundle");
        return;
    }
    auto player = std::make_shared<media::Player>();
    player->replaceCurrentItem(item);
    auto window = ui::make<ui::Window>();
    auto root = ui::make<ui::View>();
    window->setRootView(root);
    auto layer = media::PlayerLayer::make(player);
    layer->setVideoGravity(media::VideoGravity::resizeAspectFill);
    layer->setFrame(root->bounds());
    root->layer().addSublayer(layer);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        waitForFrameAt(*item, 0.1 + (step++ % 3));
        state.ResumeTiming();
        benchmark::DoNotOptimize(window->renderImage(3));
    }
}
BENCHMARK(BM_WindowFrameShowingTheVideo)->Unit(benchmark::kMillisecond);

}  // namespace
