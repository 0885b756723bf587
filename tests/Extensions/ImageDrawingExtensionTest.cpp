/*
 * Checks the image helpers by drawing small two-coloured pictures and reading single pixels of the
 * results. The colour boundary shows where the content ended up after a turn, a crop or a tint.
 * Sizes are given in points while pixels are read by bitmap position, so the scale matters
 * wherever it is not 1. Two tests also check that the result shares its bitmap with the source
 * when no redrawing is needed.
 */
#include "Extensions/ImageDrawingExtension.h"

#include <vector>

#include "platform/graphics/Canvas.h"
#include "tests/Extensions/ExtensionsTest.h"

namespace {

using ImageDrawingExtensionTest = ExtensionsTest;

gfx::RGBA8 at(const gfx::Image& image, int x, int y) {
    return image.pixelAt(x, y).value_or(gfx::RGBA8{});
}

// Red left of `split`, blue from there on.
gfx::Image halves(double width, double height, double split, double scale = 1) {
    return *gfx::Image::render({width, height}, scale, [&](gfx::Canvas& canvas) {
        canvas.fillRect({0, 0, split, height}, gfx::colors::red);
        canvas.fillRect({split, 0, width - split, height}, gfx::colors::blue);
    });
}

TEST_F(ImageDrawingExtensionTest, OrientationRepairKeepsThePictureAndItsSize) {
    // A bitmap 40 × 30 that shows turned a quarter clockwise: a 30 × 40 portrait.
    const gfx::Image stored = halves(40, 30, 10);
    // Only the orientation changes here: the reported size swaps to 30 × 40 while the red strip is
    // still stored on the left.
    const gfx::Image portrait = stored.withOrientation(gfx::ImageOrientation::right);
    ASSERT_EQ(portrait.size(), (gfx::Size{30, 40}));

    const gfx::Image fixed = ImageDrawingExtension::fixOrientation(portrait);
    EXPECT_EQ(fixed.orientation(), gfx::ImageOrientation::up);
    EXPECT_EQ(fixed.size(), (gfx::Size{30, 40}));
    EXPECT_EQ(fixed.toRGBA(), portrait.toRGBA());
    EXPECT_EQ(at(fixed, 29, 0), (gfx::RGBA8{255, 0, 0, 255}));  // the red left edge is now on top

    // An image that is already upright comes back on the same bitmap, without a redraw.
    EXPECT_TRUE(ImageDrawingExtension::fixOrientation(stored).sharesBitmapWith(stored));
}

TEST_F(ImageDrawingExtensionTest, CircleCropCentresThePictureInTheShorterSide) {
    const gfx::Image wide = halves(300, 200, 150);
    const gfx::Image circle = ImageDrawingExtension::circleImage(wide);
    EXPECT_EQ(circle.size(), (gfx::Size{200, 200}));
    // The side is 200, so the picture starts at (200 - 300) / 2 = -50 and its colour boundary
    // moves from 150 to 100. Pixel 60 is therefore red and 140 blue.
    EXPECT_EQ(at(circle, 60, 100), (gfx::RGBA8{255, 0, 0, 255}));  // picture drawn at (-50, 0)
    EXPECT_EQ(at(circle, 140, 100), (gfx::RGBA8{0, 0, 255, 255}));
    // The corner lies about 139 from the centre, beyond the radius of 100, so it stays
    // transparent.
    EXPECT_EQ(at(circle, 2, 2).a, 0);
    EXPECT_EQ(at(circle, 197, 197).a, 0);

    const gfx::Image retina = ImageDrawingExtension::circleImage(halves(30, 60, 15, 2));
    EXPECT_EQ(retina.size(), (gfx::Size{30, 30}));
    EXPECT_EQ(retina.scale(), 2);
}

TEST_F(ImageDrawingExtensionTest, TintColoursOnlyWhatIsOpaque) {
    const gfx::Image icon = *gfx::Image::render({10, 10}, 3, [](gfx::Canvas& canvas) {
        canvas.fillRect({0, 0, 5, 10}, gfx::colors::black);
    });
    const gfx::Image tinted = ImageDrawingExtension::tintedImage(icon, gfx::colors::green);
    EXPECT_EQ(tinted.scale(), 3);
    // Ten points at scale 3 make 30 pixels; the black half covers columns 0 to 14, so 3 is tinted
    // and 27 stays clear.
    EXPECT_EQ(at(tinted, 3, 15), (gfx::RGBA8{0, 255, 0, 255}));
    EXPECT_EQ(at(tinted, 27, 15).a, 0);
}

TEST_F(ImageDrawingExtensionTest, CentreStretchLeavesOnlyTheMiddlePoint) {
    const gfx::Image bubble = *gfx::Image::filled(gfx::colors::white, {20, 10});
    const gfx::Image stretched = ImageDrawingExtension::centreStretchedImage(bubble);
    // One point is left to stretch each way: (20 - 1) / 2 = 9.5 at the sides, (10 - 1) / 2 = 4.5
    // above and below.
    EXPECT_EQ(stretched.capInsets(), (gfx::EdgeInsets{4.5, 9.5, 4.5, 9.5}));
    EXPECT_TRUE(stretched.sharesBitmapWith(bubble));
}

}  // namespace
