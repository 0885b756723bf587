/*
 * Checks image helpers by drawing small pictures with known pixels and probing the results:
 * resizing, recolouring, fading, solid fills, and conversion to a pixel buffer and from raw RGBA
 * bytes. The fixture sets the screen scale to 2 while the source pictures mostly have scale 1, so
 * the tests can tell whether a result took the screen's scale, the source's or plain 1. Sizes or
 * data that cannot make a picture have to give an empty result.
 */
#include "core/ImageExtension.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "platform/graphics/Canvas.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/graphics/PixelProbe.h"

using gfx::Image;
using gfx::RGBA8;
using gfx::testing::alphaAt;
using gfx::testing::kBlue;
using gfx::testing::kRed;
using gfx::testing::kTransparent;
using gfx::testing::pixelNear;

namespace {

Image solid(const gfx::Color& color, gfx::Size size, double scale = 1) {
    return *Image::filled(color, size, scale);
}

// Left half transparent, right half opaque red, a translucent red stripe in the middle row band.
Image halfOpaque() {
    // Columns 5 to 9 are opaque. Columns 0 to 4 are red at half alpha in rows 4 and 5 and stay
    // clear elsewhere. The probes in the tests below rely on these positions.
    return *Image::render({10, 10}, 1, [](gfx::Canvas& canvas) {
        canvas.fillRect({{5, 0}, {5, 10}}, gfx::Color::rgb(1, 0, 0));
        canvas.fillRect({{0, 4}, {5, 2}}, gfx::Color::rgb(1, 0, 0, 0.5));
    });
}

class ImageExtensionTest : public testsupport::AppTest {
protected:
    // googletest builds a new fixture object for each test, so the scale is set before each test
    // body runs.
    ImageExtensionTest() {
        foundation::DeviceInfo::current().update(
            [](foundation::DeviceFacts& facts) { facts.screenScale = 2; });
    }
};

}  // namespace

TEST_F(ImageExtensionTest, ResizeFitsAndCentresOnACanvasOfTheTargetSize) {
    struct Probe {
        int x, y;
        bool inside;
    };
    struct Case {
        gfx::Size source, target;
        std::vector<Probe> probes;
    };
    // The smaller of the two ratios decides: 200 × 100 into 100 × 100 gives min(0.5, 1) = 0.5. The
    // probes keep a pixel or more away from the edges of the drawn picture, so a blended edge
    // pixel cannot decide a case.
    const Case cases[] = {
        // 200 × 100 into 100 × 100: drawn 100 × 50 at y = 25.
        {{200, 100},
         {100, 100},
         {{50, 10, false}, {50, 23, false}, {50, 27, true}, {50, 72, true}, {50, 77, false}}},
        // 100 × 100 into 200 × 100: drawn 100 × 100 at x = 50.
        {{100, 100},
         {200, 100},
         {{25, 50, false}, {48, 50, false}, {52, 50, true}, {147, 50, true}, {152, 50, false}}},
        // Growing keeps the aspect ratio as well: 10 × 20 into 40 × 40 is 20 × 40 at x = 10.
        {{10, 20}, {40, 40}, {{5, 20, false}, {12, 20, true}, {27, 20, true}, {35, 20, false}}},
    };
    for (const auto& c : cases) {
        const auto resized = ImageExtension::resize(solid(gfx::Color::rgb(1, 0, 0), c.source), c.target);
        ASSERT_TRUE(resized);
        EXPECT_EQ(resized->pixelWidth(), static_cast<int>(c.target.width));
        EXPECT_EQ(resized->pixelHeight(), static_cast<int>(c.target.height));
        for (const auto& probe : c.probes) {
            EXPECT_TRUE(pixelNear(*resized, probe.x, probe.y, probe.inside ? kRed : kTransparent))
                << c.source.width << "x" << c.source.height << " into " << c.target.width << "x"
                << c.target.height;
        }
    }
}

TEST_F(ImageExtensionTest, ResizeKeepsScaleAndOrientationAndTruncatesTheCanvas) {
    const Image source =
        solid(gfx::Color::rgb(0, 0, 1), {50, 50}, 2).withOrientation(gfx::ImageOrientation::down);
    // The target counts pixels, so the source's scale of 2 does not double it. 30.9 is cut to 30,
    // where rounding would give 31.
    const auto resized = ImageExtension::resize(source, {30.9, 20.5});
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->scale(), 2);
    EXPECT_EQ(resized->orientation(), gfx::ImageOrientation::down);
    EXPECT_EQ(resized->pixelWidth(), 30) << "the canvas is W × H pixels, each truncated";
    EXPECT_EQ(resized->pixelHeight(), 20);
    // A target with a zero side has no canvas to draw on, so there is no image.
    EXPECT_FALSE(ImageExtension::resize(source, {0, 10}));
}

TEST_F(ImageExtensionTest, ChangeColorMakesASilhouetteThatKeepsTransparency) {
    const auto recoloured = ImageExtension::imageChangeColor(halfOpaque(), gfx::Color::rgb(0, 0, 1));
    ASSERT_TRUE(recoloured);
    EXPECT_EQ(recoloured->size(), (gfx::Size{10, 10}));
    EXPECT_EQ(recoloured->scale(), 2) << "the screen's scale";
    EXPECT_EQ(recoloured->pixelWidth(), 20);
    // At scale 2 the pixel (x, y) shows the point (x / 2, y / 2): (2, 2) falls in the clear part,
    // (16, 2) in the opaque half and (4, 10) in the stripe, at point (2, 5).
    EXPECT_TRUE(pixelNear(*recoloured, 2, 2, kTransparent));
    EXPECT_TRUE(pixelNear(*recoloured, 16, 2, kBlue));
    EXPECT_TRUE(pixelNear(*recoloured, 4, 10, RGBA8{0, 0, 255, 128}, 3)) << "the receiver's alpha";
}

TEST_F(ImageExtensionTest, WithAlphaFadesTheImage) {
    const auto faded = ImageExtension::imageWithAlpha(solid(gfx::Color::rgb(1, 0, 0), {4, 4}), 0.25);
    ASSERT_TRUE(faded);
    EXPECT_EQ(faded->scale(), 2);
    EXPECT_EQ(faded->size(), (gfx::Size{4, 4}));
    // 0.25 × 255 is about 64. The expected colour is not multiplied by alpha, so red stays at 255
    // while alpha falls.
    EXPECT_TRUE(pixelNear(*faded, 3, 3, RGBA8{255, 0, 0, 64}, 3));
}

TEST_F(ImageExtensionTest, ImageWithColorFillsTheWholeSizeAtScaleOne) {
    // Without a size the picture is a single pixel, and the screen scale of 2 does not enlarge it.
    const auto dot = ImageExtension::imageWithColor(gfx::Color::rgb(0, 0, 1));
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->pixelWidth(), 1);
    EXPECT_EQ(dot->pixelHeight(), 1);
    EXPECT_EQ(dot->scale(), 1);
    EXPECT_TRUE(pixelNear(*dot, 0, 0, kBlue, 0));

    const auto bar = ImageExtension::imageWithColor(gfx::Color::rgb(0, 1, 0, 0.5), {3, 2});
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->pixelWidth(), 3);
    EXPECT_EQ(bar->pixelHeight(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_TRUE(pixelNear(*bar, x, y, RGBA8{0, 255, 0, 128}, 1));
        }
    }
}

TEST_F(ImageExtensionTest, PixelBufferIsARGBWithTheAlphaByteSkipped) {
    const auto buffer = ImageExtension::pixelBufferFromImage(halfOpaque());
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->format(), gfx::PixelFormat::argb32);
    // The buffer follows the image's own pixels; at the screen's scale it would be 20 wide.
    EXPECT_EQ(buffer->width(), 10);
    EXPECT_EQ(buffer->height(), 10);
    // Memory order A, R, G, B.
    const std::uint8_t* opaque = buffer->row(2) + 7 * 4;
    EXPECT_EQ(opaque[0], 255);
    EXPECT_EQ(opaque[1], 255);
    EXPECT_EQ(opaque[2], 0);
    EXPECT_EQ(opaque[3], 0);
    // A transparent pixel reads black; a translucent one its premultiplied colour, shown opaque.
    const std::uint8_t* clear = buffer->row(2);
    EXPECT_EQ(clear[0], 255);
    EXPECT_EQ(clear[1], 0);
    // Pixel (1, 5) lies in the stripe: its red is 255 × 0.5, about 128, while the first byte still
    // reads 255.
    const std::uint8_t* half = buffer->row(5) + 4;
    EXPECT_EQ(half[0], 255);
    EXPECT_NEAR(half[1], 128, 1);
}

TEST_F(ImageExtensionTest, RGBADataRoundTripsByteForByte) {
    constexpr int kWidth = 7;
    constexpr int kHeight = 5;
    Bytes data;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        // Premultiplied: no colour channel above its alpha.
        const auto alpha = static_cast<std::uint8_t>(255 - i * 7);
        // i runs to 34, so alpha falls from 255 to 17 without wrapping. The factor for red is 0, a
        // half or 1, which keeps it within alpha. For i = 1 the bytes are 124, 82, 248, 248.
        data.push_back(static_cast<std::uint8_t>(alpha * (i % 3) / 2));
        data.push_back(static_cast<std::uint8_t>(alpha / 3));
        data.push_back(alpha);
        data.push_back(alpha);
    }
    const auto image = ImageExtension::imageFromRGBAData(data, kWidth, kHeight);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), kWidth);
    EXPECT_EQ(image->pixelHeight(), kHeight);
    EXPECT_EQ(image->toRGBA(gfx::AlphaFormat::premultiplied), data);

    // Extra bytes after the picture are not read.
    Bytes longer = data;
    longer.insert(longer.end(), {9, 9, 9, 9});
    const auto fromLonger = ImageExtension::imageFromRGBAData(longer, kWidth, kHeight);
    ASSERT_TRUE(fromLonger);
    // Called without an argument, toRGBA gives the same premultiplied bytes as above.
    EXPECT_EQ(fromLonger->toRGBA(), data);
}

TEST_F(ImageExtensionTest, RGBADataThatDoesNotHoldThePictureGivesNone) {
    // 64 bytes, exactly enough for 4 × 4 pixels. With each byte at 200 no colour exceeds its
    // alpha, so a refusal can only come from the sizes.
    const Bytes data(4 * 4 * 4, 200);
    // Twice this value still fits in 64 bits; the further factor of 4 bytes for each pixel does
    // not.
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max() / 2;
    struct Case {
        std::int64_t width, height;
        size_t bytes;
    };
    // 65536 × 65536 is 2^32, which turns into 0 in 32-bit arithmetic and would then seem to fit
    // into 64 bytes.
    const Case cases[] = {
        {4, 4, data.size() - 1},  // one byte short
        {4, 5, data.size()},      // more rows than the data holds
        {0, 4, data.size()},         {4, -1, data.size()},
        {huge, 2, data.size()},  // width × height × 4 overflows
        {65536, 65536, data.size()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ImageExtension::imageFromRGBAData(std::span(data.data(), c.bytes), c.width, c.height))
            << c.width << " x " << c.height << " from " << c.bytes << " bytes";
    }
}
