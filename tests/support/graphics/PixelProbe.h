/*
 * Freezes a canvas into an image and probes single pixels of it. The image from snapshot() goes to
 * pixelNear() for a full colour check, or to alphaAt() when opacity alone matters. Both read
 * through Image::pixelAt() and each settles in its own way what a missing pixel means.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

// Pixel checks for drawing tests: read one pixel of a render and compare it with a tolerance
// per channel, reporting the place and both colours on failure.
namespace gfx::testing {

inline std::string describe(const RGBA8& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
           std::to_string(p.a) + ")";
}

inline ::testing::AssertionResult pixelNear(const Image& image,
                                            int x,
                                            int y,
                                            RGBA8 expected,
                                            int tolerance = 2) {
    const std::optional<RGBA8> actual = image.pixelAt(x, y);
    if (!actual) {
        return ::testing::AssertionFailure() << "no pixel at " << x << "," << y;
    }
    // The limit is inclusive: with the default tolerance of 2, an expected 255 accepts 253 but not
    // 252.
    const bool close =
        std::abs(actual->r - expected.r) <= tolerance && std::abs(actual->g - expected.g) <= tolerance &&
        std::abs(actual->b - expected.b) <= tolerance && std::abs(actual->a - expected.a) <= tolerance;
    if (close) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << describe(*actual)
                                         << ", expected " << describe(expected) << " within " << tolerance;
}

// A missing pixel reads as 0, the same as a fully transparent one; pixelNear() tells the two
// apart.
inline std::uint8_t alphaAt(const Image& image, int x, int y) {
    const std::optional<RGBA8> p = image.pixelAt(x, y);
    return p ? p->a : 0;
}

// EXPECT_TRUE records the failure without ending the test, so a small clear image is returned for
// the caller to go on with.
inline Image snapshot(const Canvas& canvas) {
    std::optional<Image> image = canvas.makeImage();
    EXPECT_TRUE(image.has_value());
    return image ? *image : *Image::filled(colors::clear, {1, 1});
}

// Differs from kBlack in alpha alone, which pixelNear() compares too.
inline constexpr RGBA8 kTransparent{0, 0, 0, 0};
inline constexpr RGBA8 kRed{255, 0, 0, 255};
inline constexpr RGBA8 kGreen{0, 255, 0, 255};
inline constexpr RGBA8 kBlue{0, 0, 255, 255};
inline constexpr RGBA8 kWhite{255, 255, 255, 255};
inline constexpr RGBA8 kBlack{0, 0, 0, 255};

}  // namespace gfx::testing
