/*
 * Checks raw pixel buffers: their size rules, the byte order of each format, and conversion to and
 * from images. Buffers are filled from an image or pixel by pixel, then read both as bytes and
 * through pixelAt, so that the memory layout and the format-independent view are tested against
 * each other. Rows may be longer than their pixels need, so row addresses must come from the
 * stride and not from the width.
 */
#include "platform/graphics/PixelBuffer.h"

#include <gtest/gtest.h>

#include "tests/support/graphics/PixelProbe.h"

namespace gfx {
namespace {

using testing::kBlue;
using testing::kRed;
using testing::pixelNear;

TEST(PixelBuffer, CreateChecksItsSize) {
    EXPECT_FALSE(PixelBuffer::create(0, 10, PixelFormat::bgra32).has_value());
    // Ten pixels of 4 bytes need 40 bytes a row.
    EXPECT_FALSE(PixelBuffer::create(10, 10, PixelFormat::bgra32, 39).has_value()) << "rows too short";
    EXPECT_FALSE(PixelBuffer::create(Image::kMaxSide + 1, 1, PixelFormat::bgra32).has_value());
    // Each row holds 40 bytes of pixels and 24 of padding. Row 2 therefore starts at 2 × 64 = 128,
    // and a new buffer reads as zero.
    const std::optional<PixelBuffer> padded = PixelBuffer::create(10, 3, PixelFormat::rgba32, 64);
    ASSERT_TRUE(padded.has_value());
    EXPECT_EQ(padded->byteCount(), 64u * 3);
    EXPECT_EQ(padded->row(2) - padded->data(), 128);
    EXPECT_EQ(padded->pixelAt(9, 2), (RGBA8{0, 0, 0, 0}));
    EXPECT_FALSE(padded->pixelAt(10, 0).has_value());
    const Bytes few(10);
    // Two rows of 8 bytes need 16, and only 10 are given.
    EXPECT_FALSE(PixelBuffer::fromBytes(few, 2, 2, PixelFormat::bgra32, 8).has_value());
}

TEST(PixelBuffer, ByteOrderOfEachFormat) {
    const Image red = *Image::filled(colors::red, {2, 2});
    struct Case {
        PixelFormat format;
        std::array<std::uint8_t, 4> bytes;
    };
    const Case cases[] = {
        {PixelFormat::bgra32, {0, 0, 255, 255}},
        {PixelFormat::rgba32, {255, 0, 0, 255}},
        {PixelFormat::argb32, {255, 255, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::optional<PixelBuffer> buffer = PixelBuffer::fromImage(red, c.format);
        ASSERT_TRUE(buffer.has_value());
        EXPECT_EQ(buffer->width(), 2);
        EXPECT_EQ(buffer->bytesPerRow(), 8);
        // Four bytes into row 1 is pixel (1, 1), as the rows here are unpadded.
        const std::uint8_t* p = buffer->row(1) + 4;
        EXPECT_EQ((std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]}), c.bytes)
            << static_cast<int>(c.format);
        EXPECT_EQ(buffer->pixelAt(1, 1), kRed);
        const std::optional<Image> back = buffer->toImage();
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(pixelNear(*back, 1, 1, kRed, 0));
        EXPECT_EQ(buffer->converted(PixelFormat::bgra32)->pixelAt(0, 0), kRed);
    }
}

TEST(PixelBuffer, CameraFrameRoundTripAndCropScale) {
    // A camera-style frame: left half red, right half blue, in BGRA with padded rows.
    std::optional<PixelBuffer> frame = PixelBuffer::create(64, 32, PixelFormat::bgra32, 64 * 4 + 16);
    ASSERT_TRUE(frame.has_value());
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            frame->setPixel(x, y, x < 32 ? kRed : kBlue);
        }
    }
    const Image image = *frame->toImage();
    EXPECT_EQ(image.size(), (Size{64, 32}));
    EXPECT_TRUE(pixelNear(image, 10, 10, kRed, 0));
    EXPECT_TRUE(pixelNear(image, 50, 10, kBlue, 0));

    // The model input: a square region scaled to a fixed grid.
    const std::optional<PixelBuffer> input = frame->scaled(Rect(32, 0, 32, 32), 16, 16);
    ASSERT_TRUE(input.has_value());
    EXPECT_EQ(input->width(), 16);
    EXPECT_EQ(input->format(), PixelFormat::bgra32);
    EXPECT_EQ(input->pixelAt(8, 8), kBlue);
    // This corner borders the red half in the source, so sampling across the region's edge would
    // show up as a mixed colour.
    EXPECT_EQ(input->pixelAt(0, 0), kBlue) << "only the chosen region";
    // A region wholly outside the frame gives no buffer.
    EXPECT_FALSE(frame->scaled(Rect(100, 100, 5, 5), 4, 4).has_value());
}

}  // namespace
}  // namespace gfx
