// Drawing costs that bound a frame: a screen-sized canvas, text layout, shadows and JPEG.
#include <benchmark/benchmark.h>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextLayout.h"

namespace {

using namespace gfx;

void BM_FillScreenWithRoundedCards(benchmark::State& state) {
    for (auto _ : state) {
        // Created inside the loop, so each pass also pays for a new canvas of 1125 × 2436 pixels.
        Canvas canvas = Canvas::create({375, 812}, 3);
        for (int i = 0; i < 8; ++i) {
            // Cards start every 96 points, which leaves 16 between them; the eighth runs from 688
            // to 768, inside the height of 812.
            canvas.fillRoundedRect(Rect(16, 16 + i * 96, 343, 80), CornerRadii::uniform(14), colors::white);
        }
        benchmark::DoNotOptimize(canvas.cairoContext());
    }
}
BENCHMARK(BM_FillScreenWithRoundedCards)->Unit(benchmark::kMillisecond);

void BM_LayoutWrappedLabel(benchmark::State& state) {
    TextStyle style;
    style.font = Font::named("GothamRounded-Book", 15);
    const AttributedText text("The lines of the palm tell of the heart, the head and the life ahead of it.",
                              style);
    for (auto _ : state) {
        // The styled text is built once above, so a pass times the layout alone, with lines
        // limited to a width of 200.
        const TextLayout layout(text, 200, 3);
        benchmark::DoNotOptimize(layout.size());
    }
}
BENCHMARK(BM_LayoutWrappedLabel)->Unit(benchmark::kMicrosecond);

void BM_LayerShadow(benchmark::State& state) {
    Canvas canvas = Canvas::create({375, 300}, 3);
    for (auto _ : state) {
        // The card goes into a group so that the shadow is applied when the group is painted back.
        // Each push needs its pop in the same pass, since all passes share one canvas and open
        // groups would pile up.
        canvas.pushGroup();
        canvas.fillRoundedRect(Rect(20, 20, 335, 200), CornerRadii::uniform(14), colors::white);
        canvas.popGroupAndPaint(1, Shadow{{0, 4}, 10, colors::black, 0.3});
    }
}
BENCHMARK(BM_LayerShadow)->Unit(benchmark::kMillisecond);

void BM_EncodeCameraFrameAsJPEG(benchmark::State& state) {
    // At scale 1 points equal pixels, so the encoder gets 1080 × 1440. The drawing happens once
    // and is not timed.
    const Image frame = *Image::render({1080, 1440}, 1, [](Canvas& c) {
        c.fillLinearGradient(c.bounds(), Gradient({colors::red, colors::blue}));
    });
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame.encodeJPEG(1.0));
    }
}
BENCHMARK(BM_EncodeCameraFrameAsJPEG)->Unit(benchmark::kMillisecond);

}  // namespace
