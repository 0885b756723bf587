/*
 * Gives UI tests a common fixture and helpers for judging rendered images by their pixels.
 * colorIs() reads through pixel() and compares with nearColor(), so a missing image or a point
 * outside it is judged as transparent black rather than crashing the test. sameBytes() is the
 * strict comparison, without tolerance.
 */
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "tests/support/TestEnvironment.h"

namespace uitest {

// A fresh home, the manual clock and a known screen (375 × 812 at scale 3 unless told).
class UiTest : public testsupport::ScreenTest {};

// The pixel at (x, y) of an image, colour channels not premultiplied; transparent outside.
inline gfx::RGBA8 pixel(const std::optional<gfx::Image>& image, int x, int y) {
    if (!image) {
        return {};
    }
    return image->pixelAt(x, y).value_or(gfx::RGBA8{});
}

// Each channel, alpha included, is judged on its own: with the default tolerance 252 matches 255
// and 251 does not.
inline bool nearColor(gfx::RGBA8 a, gfx::RGBA8 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline ::testing::AssertionResult colorIs(const std::optional<gfx::Image>& image,
                                          int x,
                                          int y,
                                          gfx::RGBA8 expected,
                                          int tolerance = 3) {
    const gfx::RGBA8 got = pixel(image, x, y);
    if (nearColor(got, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    // The channels are cast to int because a stream would print 8-bit values as characters.
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
           << "," << int(got.a) << " instead of " << int(expected.r) << "," << int(expected.g) << ","
           << int(expected.b) << "," << int(expected.a);
}

// Whether two images hold the same premultiplied bytes.
inline bool sameBytes(const std::optional<gfx::Image>& a, const std::optional<gfx::Image>& b) {
    // Two missing images do not count as equal, so a rendering that failed on both sides cannot
    // pass as a match. Sizes are compared first, as a 2 × 8 and a 4 × 4 image have equally many
    // bytes.
    return a && b && a->pixelWidth() == b->pixelWidth() && a->pixelHeight() == b->pixelHeight() &&
           a->toRGBA() == b->toRGBA();
}

constexpr gfx::RGBA8 kRed{255, 0, 0, 255};
constexpr gfx::RGBA8 kGreen{0, 255, 0, 255};
constexpr gfx::RGBA8 kBlue{0, 0, 255, 255};
constexpr gfx::RGBA8 kWhite{255, 255, 255, 255};
constexpr gfx::RGBA8 kBlack{0, 0, 0, 255};
constexpr gfx::RGBA8 kClear{0, 0, 0, 0};

}  // namespace uitest
