#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/PixelBuffer.h"
#include "tools/palmmodel/PalmGeometry.h"

namespace palmmodel {

// A drawn palm with known creases, for the model's tests and the palm clip: a skin-coloured open
// hand (palm, four fingers, thumb on the left, wrist) on a plain background, with the heart, head
// and life creases near their usual places, each moved and bent a little by the seed, under uneven
// light and with sensor noise. The same seed draws the same picture.
struct SyntheticPalm {
    gfx::PixelBuffer image;
    // Per line (heart, head, life), side × side: 1 where the crease is drawn.
    std::array<std::vector<std::uint8_t>, 3> masks;
    // The creases' curves in the picture's pixels.
    std::array<Curve, 3> curves;
};

// side: the picture's side in pixels (the geometry scales with it; 192 is the model's grid).
[[nodiscard]] SyntheticPalm drawSyntheticPalm(std::uint32_t seed, int side = kSide);

}  // namespace palmmodel
