#pragma once

#include <cairo.h>

#include "platform/graphics/Image.h"
#include "platform/graphics/internal/Handles.h"

// Bitmap helpers shared by the image, pixel buffer and canvas code.
namespace gfx::internal {

[[nodiscard]] bool isAllowedPixelSize(long long width, long long height);
// A cleared ARGB32 image surface, or an empty handle when the size is not allowed or Cairo
// cannot allocate it.
[[nodiscard]] CairoSurface createSurface(int width, int height);
// The raw bitmap's pixel (x, y) goes to the returned matrix applied to (x, y) in the upright
// picture, for a raw bitmap of rawWidth × rawHeight pixels.
[[nodiscard]] cairo_matrix_t orientationMatrix(ImageOrientation orientation, int rawWidth, int rawHeight);
// The upright bitmap of image: its own surface (a new reference) when it is up, else a redrawn
// one. Empty on allocation failure.
[[nodiscard]] CairoSurface uprightSurface(const Image& image);
[[nodiscard]] cairo_filter_t cairoFilter(Interpolation interpolation);

// Premultiplied alpha arithmetic on 8-bit channels, rounding to nearest.
[[nodiscard]] inline std::uint8_t unpremultiply(std::uint8_t c, std::uint8_t a) {
    if (a == 0) {
        return 0;
    }
    if (a == 255) {
        return c;
    }
    const unsigned v = (static_cast<unsigned>(c) * 255 + a / 2) / a;
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}
[[nodiscard]] inline std::uint8_t premultiply(std::uint8_t c, std::uint8_t a) {
    const unsigned t = static_cast<unsigned>(c) * a + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// Cairo's ARGB32 pixel is a native-endian 32-bit word 0xAARRGGBB.
[[nodiscard]] inline std::uint32_t packARGB(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | b;
}

}  // namespace gfx::internal
