#pragma once

#include <optional>

#include "platform/graphics/Image.h"

// Face ageing's image blur, which the baby analysis panel borrows for its locked cover: two box
// passes of an odd kernel over the pixels, the edges extended so the picture does not darken
// towards its border. Stateless; any thread.
class ImageBlurExtension {
public:
    ImageBlurExtension() = delete;

    // The kernel's side in pixels for a level: min(level, 1) × 100 (10 for a negative level) as a
    // whole number, then made odd by taking 1 from an even side and 2 from an odd one (0.1 gives 9,
    // 1 gives 99). A side below 1 blurs nothing.
    [[nodiscard]] static int kernelSide(double level);

    // A blurred copy of the image (the image itself, upright, when the side blurs nothing); none for
    // an empty image.
    [[nodiscard]] static std::optional<gfx::Image> boxBlurred(const gfx::Image& image, double level);
};
