// Speech recognition keeps up with the microphone: decoding one 1024-frame buffer (64 ms of audio)
// of the bundle's spoken answer with the answers' grammar, the way a running recognition task does
// between two buffers, must take well under those 64 ms.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/foundation/Bundle.h"
#include "platform/media/SpeechRecognizer.h"
#include "platform/media/internal/MicrophoneSource.h"
#include "platform/media/internal/SpeechDecoding.h"

namespace {

void DecodeOneMicrophoneBuffer(benchmark::State& state) {
    const auto settings = media::SpeechRecognizerSettings::fromMainBundle();
    const auto* model = settings.modelForLocale("en_US");
    const auto frames = media::detail::loadSoundFile(foundation::Bundle::main()->bundlePath() / "sounds" /
                                                     "PolygraphAnswer.wav");
    if (model == nullptr || !frames) {
        state.SkipWithError("the bundle has no English model or no spoken answer");
        return;
    }
    auto decoder = media::detail::PocketsphinxDecoder::load(*model, settings.grammar);
    if (!decoder) {
        state.SkipWithError("the decoder did not load");
        return;
    }
    std::vector<std::vector<std::int16_t>> buffers;
    for (std::size_t first = 0; first + 1024 <= frames->size(); first += 1024) {
        std::vector<std::int16_t> buffer(1024);
        for (std::size_t i = 0; i < 1024; ++i) {
            buffer[i] = static_cast<std::int16_t>((*frames)[first + i] * 32767.0f);
        }
        buffers.push_back(std::move(buffer));
    }
    std::size_t next = 0;
    (void)decoder->startUtterance();
    for (auto _ : state) {
        if (next == buffers.size()) {
            state.PauseTiming();
            decoder->endUtterance();
            (void)decoder->startUtterance();
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(decoder->process(buffers[next++]));
        benchmark::DoNotOptimize(decoder->hypothesis());
    }
    decoder->endUtterance();
}
BENCHMARK(DecodeOneMicrophoneBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
