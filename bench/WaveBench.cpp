// The lie detector's wave budget: one display frame of the two waves at 375 points and scale 3 (the
// paths rebuilt, the window's frame composed), and the recorder's level of one 1024-frame buffer.
//
// Targets on one core: a wave frame under 8 ms; a buffer's level far under its 64 ms of audio
// (measured only in the sanitized debug build so far: about 22 ms and 10 us).

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Classes/AICenter/RecorderHelp.h"
#include "Classes/AICenter/WaveView.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"

namespace {

void BM_WaveFrame(benchmark::State& state) {
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.screenWidth = 375;
        facts.screenHeight = 812;
        facts.screenScale = 3;
    });
    auto window = ui::make<ui::Window>();
    auto root = ui::make<ui::View>();
    window->setRootView(root);
    ui::InterfaceFileBuilder file("WaveView", nullptr);
    auto wave = file.make<WaveView>();
    wave->setFrame({0, 200, 375, 150});
    wave->awakeFromNib();
    root->addSubview(wave);
    wave->_amplitude = 0.5;
    window->renderFrame();
    for (auto _ : state) {
        wave->updateWave();
        auto rects = window->renderFrame();
        benchmark::DoNotOptimize(rects);
    }
}
BENCHMARK(BM_WaveFrame)->Unit(benchmark::kMillisecond);

void BM_BufferLevel(benchmark::State& state) {
    std::vector<float> samples(RecorderHelp::kTapBufferSize);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>((i % 64) - 32) / 64.0f;
    }
    auto& recorder = RecorderHelp::shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(recorder.levelForSamples(samples.data(), samples.size()));
    }
}
BENCHMARK(BM_BufferLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
