// The palm-line pipeline on one core: the model alone on XNNPACK, one camera frame end to end
// (crop and scale of a 1080 × 1920 BGRA buffer, normalise, run, count, then denoise, direction and
// split), and the same frame with the model on Arm NN's CpuRef backend, the baseline. The frame's
// time should stay within 11 ms and at least ten times under the baseline's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "Classes/Facial/PalmRecognition/TFLHelper.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/tflite/Interpreter.h"
#include "tools/armnnreference/ArmnnReference.h"
#include "tools/palmmodel/PalmModel.h"
#include "tools/palmmodel/SyntheticPalm.h"

namespace {

// A 1080 × 1920 frame with a palm filling the scan area of a 375 × 812 screen.
struct Frame {
    gfx::PixelBuffer buffer;
    std::unique_ptr<TFLHelper> helper;
};

Frame makeFrame() {
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.screenWidth = 375;
        facts.screenHeight = 812;
    });
    auto helper = std::make_unique<TFLHelper>();
    if (!helper->setupWithModelData(palmmodel::buildPalmLineModel())) {
        std::abort();
    }
    helper->setCropTop(89, 1, {1080, 1920});
    const auto crop = helper->cropRect();
    const auto palm = palmmodel::drawSyntheticPalm(6, static_cast<int>(crop.size.width));
    auto buffer = gfx::PixelBuffer::create(1080, 1920, gfx::PixelFormat::bgra32);
    std::fill(buffer->data(), buffer->data() + buffer->byteCount(), 80);
    for (int y = 0; y < palm.image.height(); ++y) {
        const int by = static_cast<int>(crop.origin.y) + y;
        const int bx = static_cast<int>(crop.origin.x);
        if (by < 0 || by >= buffer->height()) {
            continue;
        }
        const int width = std::min(palm.image.width(), buffer->width() - bx);
        std::copy(palm.image.row(y), palm.image.row(y) + width * 4, buffer->row(by) + bx * 4);
    }
    return {std::move(*buffer), std::move(helper)};
}

void postProcess(TFLHelper& helper, PalmLinePlanes& planes, const float* output) {
    const int count = TFLHelper::validPointCount(output, planes);
    TFLHelper::denoiseResult(planes);
    const int direction = TFLHelper::judgePalmDirection(planes[1]);
    const auto points = helper.split(planes, gfx::Size{1080, 1920}, direction);
    benchmark::DoNotOptimize(count);
    benchmark::DoNotOptimize(points);
}

void BM_PalmModelAlone(benchmark::State& state) {
    auto frame = makeFrame();
    std::vector<std::uint8_t> bytes(TFLHelper::kPlaneSize * 4);
    frame.helper->kcxfScalePixelBuffer(frame.buffer, bytes.data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame.helper->inferrence_internal(bytes.data()));
    }
}
BENCHMARK(BM_PalmModelAlone)->Unit(benchmark::kMillisecond);

void BM_PalmFrameOnXnnpack(benchmark::State& state) {
    auto frame = makeFrame();
    auto planes = makePalmLinePlanes();
    for (auto _ : state) {
        postProcess(*frame.helper, planes, frame.helper->inferreceBuffer(frame.buffer));
    }
}
BENCHMARK(BM_PalmFrameOnXnnpack)->Unit(benchmark::kMillisecond);

void BM_PalmFrameOnArmNNCpuRef(benchmark::State& state) {
    auto frame = makeFrame();
    auto reference = tflite::ArmnnReference::create(palmmodel::buildPalmLineModel());
    if (!reference) {
        state.SkipWithError("Arm NN could not load the model");
        return;
    }
    auto planes = makePalmLinePlanes();
    std::vector<std::uint8_t> bytes(TFLHelper::kPlaneSize * 4);
    std::vector<float> input(TFLHelper::kPlaneSize * 3);
    using Clock = std::chrono::steady_clock;
    Clock::duration armnnTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        frame.helper->kcxfScalePixelBuffer(frame.buffer, bytes.data());
        TFLHelper::normalizeBuffer(bytes.data(), input.data());
        const auto output = reference->run(input);
        postProcess(*frame.helper, planes, output ? output->data() : nullptr);
        armnnTime += Clock::now() - start;
    }
    // The same frame on XNNPACK in this run, for the ratio of the two (target: at least 10).
    constexpr int kRuns = 20;
    const auto start = Clock::now();
    for (int i = 0; i < kRuns; ++i) {
        postProcess(*frame.helper, planes, frame.helper->inferreceBuffer(frame.buffer));
    }
    const double xnnpackPerFrame = std::chrono::duration<double>(Clock::now() - start).count() / kRuns;
    const double armnnPerFrame =
        std::chrono::duration<double>(armnnTime).count() / static_cast<double>(state.iterations());
    state.counters["xnnpack_ms"] = xnnpackPerFrame * 1e3;
    state.counters["speedup"] = armnnPerFrame / xnnpackPerFrame;
}
BENCHMARK(BM_PalmFrameOnArmNNCpuRef)->Unit(benchmark::kMillisecond);

}  // namespace
