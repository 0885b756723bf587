/*
 * Exercises the bitmap image type from raw bytes through encoding, decoding and drawing to the
 * copies derived from it. Small pictures with known pixels are built in memory, sent through one
 * operation and then read back, either as whole byte arrays or as single pixels within a
 * tolerance. Exact comparison is kept for lossless paths, and a tolerance is used where
 * compression or alpha rounding may shift a channel. Sizes are in points and pixel positions in
 * bitmap pixels, with the image's scale linking the two.
 */
#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "platform/graphics/Canvas.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/graphics/PixelProbe.h"

namespace gfx {
namespace {

using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kTransparent;
using testing::pixelNear;

// A 4 × 3 picture with a known pixel in every place: opaque, translucent and clear ones.
Bytes sampleRGBA() {
    Bytes bytes;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The last column is clear, the bottom row is half transparent and the rest is opaque.
            const auto a = static_cast<std::uint8_t>(x == 3 ? 0 : (y == 2 ? 128 : 255));
            // A premultiplied channel may not exceed its alpha, so values are capped. At x = 1, y
            // = 2 the blue value 200 - 30 = 170 becomes 128, and in the clear column every channel
            // becomes 0.
            auto channel = [a](int v) { return static_cast<std::uint8_t>(std::min(v, static_cast<int>(a))); };
            bytes.insert(bytes.end(), {channel(40 * x + 10), channel(60 * y + 5), channel(200 - 30 * x), a});
        }
    }
    return bytes;
}

// Left half red, right half blue: big blocks that survive JPEG.
Image twoBlocks(int width, int height) {
    // At scale 1 a point is a pixel, so the sides can be passed as sizes. The result is
    // dereferenced unchecked, so callers must pass sizes that can be rendered.
    return *Image::render({static_cast<double>(width), static_cast<double>(height)}, 1, [&](Canvas& c) {
        c.fillRect(Rect(0, 0, width / 2.0, height), colors::red);
        c.fillRect(Rect(width / 2.0, 0, width / 2.0, height), colors::blue);
    });
}

TEST(Image, RGBARoundTripIsByteExact) {
    const Bytes bytes = sampleRGBA();
    const std::optional<Image> image = Image::fromRGBA(bytes, 4, 3);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixelWidth(), 4);
    EXPECT_EQ(image->pixelHeight(), 3);
    // Both calls use their default alpha format, premultiplied, so no channel is converted and the
    // bytes can match exactly.
    EXPECT_EQ(image->toRGBA(), bytes);
}

TEST(Image, StraightAlphaIsPremultipliedAndBack) {
    const Bytes straight = {200, 100, 50, 128, 255, 255, 255, 255};
    const std::optional<Image> image = Image::fromRGBA(straight, 2, 1, AlphaFormat::straight);
    ASSERT_TRUE(image.has_value());
    // Each colour is multiplied by 128 / 255: 200 becomes 100, 100 becomes 50 and 50 becomes 25.
    // The opaque pixel is unchanged.
    EXPECT_EQ(image->toRGBA(), (Bytes{100, 50, 25, 128, 255, 255, 255, 255}));
    const Bytes back = image->toRGBA(AlphaFormat::straight);
    // Dividing the alpha out again cannot recover what rounding lost: 100 × 255 / 128 is about
    // 199, not 200. Hence the tolerance of 2.
    EXPECT_NEAR(back[0], 200, 2);
    EXPECT_NEAR(back[1], 100, 2);
    EXPECT_NEAR(back[2], 50, 2);
    EXPECT_TRUE(pixelNear(*image, 0, 0, {200, 100, 50, 128}, 2)) << "pixelAt reads un-premultiplied";
}

TEST(Image, FromRGBARejectsBadSizes) {
    const Bytes bytes(4 * 4 * 4, 0xFF);
    struct Case {
        const char* name;
        size_t available;
        int width, height;
    };
    // A 4 × 4 picture needs 4 × 4 × 4 = 64 bytes, so 63 are too few. INT_MAX × INT_MAX × 4 does
    // not fit a signed 64-bit integer, so the size has to be checked without relying on that
    // product.
    const Case cases[] = {
        {"short data", bytes.size() - 1, 4, 4},
        {"zero width", bytes.size(), 0, 4},
        {"negative height", bytes.size(), 4, -1},
        {"overflowing size", bytes.size(), INT_MAX, INT_MAX},
        {"beyond the side limit", bytes.size(), Image::kMaxSide + 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Image::fromRGBA(std::span(bytes.data(), c.available), c.width, c.height).has_value())
            << c.name;
    }
    EXPECT_TRUE(Image::fromRGBA(bytes, 4, 4).has_value());
    // Only the first 2 × 2 × 4 = 16 of the 64 bytes are needed.
    EXPECT_TRUE(Image::fromRGBA(bytes, 2, 2).has_value()) << "extra bytes are ignored";
}

TEST(Image, PNGRoundTripKeepsEveryPixel) {
    const Bytes bytes = sampleRGBA();
    const Image image = *Image::fromRGBA(bytes, 4, 3, AlphaFormat::premultiplied, 2);
    const std::optional<Bytes> png = image.encodePNG();
    ASSERT_TRUE(png.has_value());
    // The scale is passed again on decoding. With 2, the 4 × 3 pixels measure 2 × 1.5 points.
    const std::optional<Image> decoded = Image::decode(*png, 2);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->size(), (Size{2, 1.5}));
    // PNG stores straight alpha, so translucent pixels are compared un-premultiplied.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(decoded->pixelAt(x, y), image.pixelAt(x, y)) << x << "," << y;
        }
    }
    // Opaque pixels are the same premultiplied or straight, so here the raw bytes can be compared.
    const Image opaque = twoBlocks(8, 4);
    EXPECT_EQ(Image::decode(*opaque.encodePNG())->toRGBA(), opaque.toRGBA());
}

TEST(Image, JPEGRoundTripIsCloseAndOpaque) {
    const Image image = twoBlocks(32, 16);
    for (double quality : {1.0, 0.7}) {
        const std::optional<Bytes> jpeg = image.encodeJPEG(quality);
        ASSERT_TRUE(jpeg.has_value());
        const std::optional<Image> decoded = Image::decode(*jpeg);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->pixelWidth(), 32);
        EXPECT_EQ(decoded->pixelHeight(), 16);
        // The colours meet at x = 16, which is a border between JPEG's 8-pixel blocks. Columns 4
        // and 27 lie well inside their halves, so only small compression errors are expected.
        EXPECT_TRUE(pixelNear(*decoded, 4, 8, kRed, 12)) << quality;
        EXPECT_TRUE(pixelNear(*decoded, 27, 8, kBlue, 12)) << quality;
    }
    EXPECT_LT(image.encodeJPEG(0.1)->size(), image.encodeJPEG(1.0)->size());
    // Transparent pixels come out over black.
    const Image clear = *Image::filled(colors::clear, {8, 8});
    // JPEG has no alpha channel, so the clear picture has to come back as opaque black.
    EXPECT_TRUE(pixelNear(*Image::decode(*clear.encodeJPEG(1)), 4, 4, testing::kBlack, 4));
}

// Puts an EXIF block with one orientation entry right after the start marker.
Bytes withExifOrientation(const Bytes& jpeg, std::uint16_t orientation) {
    // Only the low byte of the orientation is stored, so values must stay below 256.
    const Bytes tiff = {'I',
                        'I',
                        42,
                        0,
                        8,
                        0,
                        0,
                        0,  // header, IFD at 8
                        1,
                        0,  // one entry
                        0x12,
                        0x01,
                        3,
                        0,
                        1,
                        0,
                        0,
                        0,  // orientation, SHORT, 1
                        static_cast<std::uint8_t>(orientation),
                        0,
                        0,
                        0,
                        0,
                        0,
                        0,
                        0};  // value, next IFD
    Bytes segment = {'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    // A JPEG segment's length counts its own two bytes but not the marker: 6 + 26 + 2 = 34.
    const size_t length = segment.size() + 2;
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    // The length is written high byte first, as JPEG requires, although the block inside is
    // little-endian. For 34 the two bytes are 0 and 34.
    out.insert(out.end(),
               {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

TEST(Image, JPEGOrientationIsHonouredAndNormalised) {
    const Bytes jpeg = *twoBlocks(32, 16).encodeJPEG(1);
    const std::optional<Image> portrait = Image::decode(withExifOrientation(jpeg, 6));
    ASSERT_TRUE(portrait.has_value());
    // Decoding keeps the turn as metadata instead of applying it to the bitmap, while size and
    // pixel reads already answer for the upright picture.
    EXPECT_EQ(portrait->orientation(), ImageOrientation::right);
    EXPECT_EQ(portrait->size(), (Size{16, 32})) << "a quarter turn swaps the sides";
    // Turned a quarter clockwise, the bitmap's left half (red) is on top.
    EXPECT_TRUE(pixelNear(*portrait, 8, 4, kRed, 12));
    EXPECT_TRUE(pixelNear(*portrait, 8, 27, kBlue, 12));

    // Normalising moves the turn into the pixels. The orientation becomes up, and the size and
    // visible colours must stay as they were.
    const Image upright = portrait->normalized();
    EXPECT_EQ(upright.orientation(), ImageOrientation::up);
    EXPECT_EQ(upright.size(), (Size{16, 32}));
    EXPECT_TRUE(pixelNear(upright, 8, 4, kRed, 12));
    EXPECT_TRUE(pixelNear(upright, 8, 27, kBlue, 12));
    // EXIF defines orientations 1 to 8. A value outside that range falls back to up and does not
    // make decoding fail.
    EXPECT_TRUE(Image::decode(withExifOrientation(jpeg, 42))->orientation() == ImageOrientation::up);
}

TEST(Image, EveryOrientationTurnsThePixelsAsDrawn) {
    // A 2 × 1 bitmap: red then green. Where the red pixel ends up in the upright picture:
    struct Case {
        ImageOrientation orientation;
        int width, height;
        int redX, redY;
    };
    // Width and height are those of the upright picture, so the four quarter-turn cases are 1 × 2.
    // Right turns the bitmap clockwise and brings its left end, the red pixel, to the top at (0,
    // 0). Left turns it the other way and puts red at the bottom, (0, 1).
    const Case cases[] = {
        {ImageOrientation::up, 2, 1, 0, 0},           {ImageOrientation::down, 2, 1, 1, 0},
        {ImageOrientation::upMirrored, 2, 1, 1, 0},   {ImageOrientation::downMirrored, 2, 1, 0, 0},
        {ImageOrientation::right, 1, 2, 0, 0},        {ImageOrientation::left, 1, 2, 0, 1},
        {ImageOrientation::leftMirrored, 1, 2, 0, 0}, {ImageOrientation::rightMirrored, 1, 2, 0, 1},
    };
    const Bytes bytes = {255, 0, 0, 255, 0, 255, 0, 255};
    for (const Case& c : cases) {
        // The same bitmap is read by three routes: directly through the orientation, after
        // normalising, and after drawing on a canvas. All three must put red in the same place, so
        // a change to one mapping has to be matched in the others.
        const Image image = Image::fromRGBA(bytes, 2, 1)->withOrientation(c.orientation);
        EXPECT_EQ(image.pixelWidth(), c.width);
        EXPECT_EQ(image.pixelHeight(), c.height);
        EXPECT_TRUE(pixelNear(image, c.redX, c.redY, kRed, 0)) << static_cast<int>(c.orientation);
        EXPECT_TRUE(pixelNear(image.normalized(), c.redX, c.redY, kRed, 0))
            << static_cast<int>(c.orientation);
        const Image drawn = *Image::render(image.size(), 1, [&](Canvas& canvas) {
            // Smooth interpolation could blend the two neighbouring pixels, and the check below
            // allows no difference.
            canvas.setInterpolation(Interpolation::nearest);
            canvas.drawImage(image, Rect({0, 0}, image.size()));
        });
        EXPECT_TRUE(pixelNear(drawn, c.redX, c.redY, kRed, 0)) << static_cast<int>(c.orientation);
    }
}

TEST(Image, ResizeGivesTheRequestedSizeAtTheSameScale) {
    const Image image = *Image::filled(colors::green, {200, 100}, 2);
    EXPECT_EQ(image.pixelWidth(), 400);
    // The target size is in points and the scale of 2 is kept, giving 200 × 200 pixels with 199 as
    // the last index. The proportions are not kept: 200 × 100 is stretched to a square.
    const std::optional<Image> resized = image.resized({100, 100});
    ASSERT_TRUE(resized.has_value());
    EXPECT_EQ(resized->size(), (Size{100, 100}));
    EXPECT_EQ(resized->scale(), 2);
    EXPECT_EQ(resized->pixelWidth(), 200);
    EXPECT_TRUE(pixelNear(*resized, 0, 0, kGreen, 1));
    EXPECT_TRUE(pixelNear(*resized, 199, 199, kGreen, 1));
    // A side of zero gives no image.
    EXPECT_FALSE(image.resized({0, 10}).has_value());

    // Fitting 200 × 100 into 100 × 100 draws it 100 × 50 at y = 25, as the resize helper does.
    const Rect fit = contentModeRect(ContentMode::scaleAspectFit, image.size(), Rect(0, 0, 100, 100));
    const Image letterboxed = *Image::render({100, 100}, 1, [&](Canvas& c) { c.drawImage(image, fit); });
    // The picture covers rows 25 to 74. Checking rows 24 and 26, then 74 and 76, pins both edges
    // of the band.
    EXPECT_TRUE(pixelNear(letterboxed, 50, 24, kTransparent, 0));
    EXPECT_TRUE(pixelNear(letterboxed, 50, 26, kGreen, 1));
    EXPECT_TRUE(pixelNear(letterboxed, 50, 74, kGreen, 1));
    EXPECT_TRUE(pixelNear(letterboxed, 50, 76, kTransparent, 0));
}

TEST(Image, CropCutsToWholePixelsInsideTheBounds) {
    const Image image = twoBlocks(20, 10).withScale(2);  // 10 × 5 points
    // The request runs from x = 5 to 15 points but the picture ends at 10, so 5 points remain.
    // They begin at pixel 10, the first blue column.
    const std::optional<Image> right = image.cropped(Rect(5, 0, 10, 5));
    ASSERT_TRUE(right.has_value());
    EXPECT_EQ(right->size(), (Size{5, 5})) << "cut to the picture";
    EXPECT_TRUE(pixelNear(*right, 0, 0, kBlue, 0));
    // In pixels the range is 0.4 to 2.4, which widens to 0 to 3.
    EXPECT_EQ(image.cropped(Rect(0.2, 0, 1, 1))->pixelWidth(), 3) << "rounded outwards";
    EXPECT_FALSE(image.cropped(Rect(20, 20, 5, 5)).has_value());
}

TEST(Image, TintKeepsTransparencyAndAlpha) {
    // Four premultiplied pixels: opaque white, clear, half-transparent grey, clear.
    const Bytes bytes = {255, 255, 255, 255, 0, 0, 0, 0, 60, 60, 60, 128, 0, 0, 0, 0};
    const Image mask = *Image::fromRGBA(bytes, 2, 2);
    const Image tinted = mask.tinted(colors::blue);
    EXPECT_TRUE(pixelNear(tinted, 0, 0, kBlue, 0));
    EXPECT_TRUE(pixelNear(tinted, 1, 0, kTransparent, 0));
    // The tint replaces the grey entirely and takes only its alpha, so pixelAt reads full blue at
    // alpha 128.
    EXPECT_TRUE(pixelNear(tinted, 0, 1, {0, 0, 255, 128}, 1));
    EXPECT_EQ(tinted.size(), mask.size());

    const Image faded = Image::filled(colors::red, {2, 2})->withAlpha(0.5);
    // Half of 255 is 127.5, so either neighbouring integer is accepted.
    EXPECT_TRUE(pixelNear(faded, 1, 1, {255, 0, 0, 128}, 1));
}

TEST(Image, FilledAndMetadataCopiesShareTheBitmap) {
    const std::optional<Image> dot = Image::filled(colors::red, {1, 1});
    ASSERT_TRUE(dot.has_value());
    EXPECT_EQ(dot->size(), (Size{1, 1}));
    EXPECT_TRUE(pixelNear(*dot, 0, 0, kRed, 0));
    EXPECT_FALSE(Image::filled(colors::red, {0, 1}).has_value());

    // One pixel at scale 0.5 measures 1 / 0.5 = 2 points. Only the metadata changes, so the bitmap
    // can be shared.
    const Image big = dot->withScale(0.5);
    EXPECT_EQ(big.size(), (Size{2, 2}));
    EXPECT_TRUE(big.sharesBitmapWith(*dot));
    const Image stretchable = dot->resizable(EdgeInsets::uniform(0.25));
    EXPECT_TRUE(stretchable.isResizable());
    // Making a resizable copy must leave the source image as it was.
    EXPECT_FALSE(dot->isResizable());
}

TEST(Image, DecodeRejectsDamagedAndUnknownData) {
    const Bytes png = *twoBlocks(8, 8).encodePNG();
    EXPECT_FALSE(Image::decode(Bytes{}).has_value());
    EXPECT_FALSE(Image::decode(foundation::bytesFromString("GIF89a....")).has_value());
    EXPECT_FALSE(Image::decode(std::span(png.data(), png.size() / 2)).has_value());
    // A header claiming a picture far beyond the limits is refused before anything is allocated.
    Bytes huge = png;
    // In a PNG the width starts at byte 16 and the height at byte 20, four bytes each with the
    // high byte first. Setting the upper two bytes of both turns 8 into more than two billion.
    huge[16] = huge[17] = huge[20] = huge[21] = 0x7F;
    EXPECT_FALSE(Image::decode(huge).has_value());
    const Bytes jpeg = *twoBlocks(8, 8).encodeJPEG(0.9);
    EXPECT_FALSE(Image::decode(std::span(jpeg.data(), 20)).has_value());
}

TEST(Image, FromFileTakesTheScaleFromTheName) {
    testsupport::TempHome home;
    const Bytes png = *twoBlocks(8, 4).encodePNG();
    for (const char* name : {"icon.png", "icon@2x.png", "icon@3x.png"}) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is read below.
        std::ofstream(home.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    EXPECT_EQ(Image::fromFile(home.path() / "icon.png")->scale(), 1);
    // The 8 × 4 pixels at scale 2 measure 4 × 2 points.
    EXPECT_EQ(Image::fromFile(home.path() / "icon@2x.png")->size(), (Size{4, 2}));
    EXPECT_EQ(Image::fromFile(home.path() / "icon@3x.png")->scale(), 3);
    // An explicit scale takes precedence over the one in the name.
    EXPECT_EQ(Image::fromFile(home.path() / "icon@3x.png", 1.0)->scale(), 1);
    EXPECT_FALSE(Image::fromFile(home.path() / "missing.png").has_value());
}

}  // namespace
}  // namespace gfx
