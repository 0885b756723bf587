// The camera's frame budget: the palm clip's picture scaled to a high-preset BGRA frame
// (1080 × 1920), and one draw of the 3:4 preview that shows it at the screen's scale.
//
// Target on one core: both well under 33 ms, a frame at the 30 frames a second the palm camera needs.

#include <memory>

#include <benchmark/benchmark.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/CaptureSession.h"

namespace {

std::shared_ptr<media::CaptureSession> clipSession() {
    const auto clip = foundation::Bundle::main()->bundlePath() / "camera/back.mkv";
    auto input = media::CaptureDeviceInput::make(
        {"clip", "clip", media::CaptureDevicePosition::back, clip.string(), false});
    if (!input) {
        return nullptr;
    }
    auto session = media::CaptureSession::make();
    session->setSessionPreset(media::CaptureSessionPreset::high);
    session->addInput(input);
    // The decoder runs ahead on its own queue: wait for its first picture.
    foundation::RunLoop::main().runUntil([&] { return session->sampleNow().has_value(); }, 5.0);
    return session;
}

void BM_HighPresetFrameFromTheClip(benchmark::State& state) {
    auto session = clipSession();
    if (!session || !session->sampleNow()) {
        state.SkipWithError("no palm clip in the bundle");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(session->sampleNow());
    }
}
BENCHMARK(BM_HighPresetFrameFromTheClip)->Unit(benchmark::kMillisecond);

void BM_PreviewDraw(benchmark::State& state) {
    auto session = clipSession();
    auto sample = session ? session->sampleNow() : std::nullopt;
    auto picture = sample ? sample->imageBuffer->toImage() : std::nullopt;
    if (!picture) {
        state.SkipWithError("no palm clip in the bundle");
        return;
    }
    auto preview = media::CaptureVideoPreviewLayer::make(session);
    preview->setVideoGravity(media::VideoGravity::resizeAspectFill);
    preview->setFrame({0, 0, 375, 500});
    preview->setContents(*picture);
    for (auto _ : state) {
        benchmark::DoNotOptimize(preview->renderToImage(3));
    }
}
BENCHMARK(BM_PreviewDraw)->Unit(benchmark::kMillisecond);

}  // namespace
