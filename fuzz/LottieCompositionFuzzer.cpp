// Vector animations from JSON text: a document rlottie accepts must give a timeline whose frames
// all exist and render at a small size; anything else gives no composition.

#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/ui/lottie/LottieComposition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Pictures named by path are looked up in a folder that holds none.
    const auto composition = ui::LottieComposition::fromData(std::string(fuzzsupport::textOf(data, size)),
                                                             fuzzsupport::scratchFolder());
    if (!composition) {
        return 0;
    }
    FUZZ_CHECK(composition->frameCount() >= 1);
    (void)composition->imageAssets();
    for (const double progress : {0.0, 0.5, 1.0}) {
        const std::size_t frame = composition->frameAtProgress(progress);
        FUZZ_CHECK(frame < composition->frameCount());
        if (const auto image = composition->renderFrame(frame, {24, 16})) {
            FUZZ_CHECK(image->pixelWidth() == 24 && image->pixelHeight() == 16);
        }
    }
    return 0;
}
