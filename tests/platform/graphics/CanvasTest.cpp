/*
 * Draws small scenes and checks single pixels, so that each rule of clipping, gradients, strokes,
 * groups, masks, shadows and image placement shows up as a colour at a known place. Drawing calls
 * take points, while pixelNear() and alphaAt() take pixel positions, so the two differ on canvases
 * with a scale of 2. Most tests draw, take a snapshot() and probe it; those on wrapped buffers
 * also read the buffer itself. The last argument of pixelNear() is the tolerance, 0 where the
 * paint is solid and larger where blending or rounding may shift a channel.
 */
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/graphics/PixelBuffer.h"
#include "tests/support/graphics/PixelProbe.h"

namespace gfx {
namespace {

using testing::alphaAt;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kTransparent;
using testing::kWhite;
using testing::pixelNear;
using testing::snapshot;

constexpr double kPi = std::numbers::pi;

TEST(Canvas, SizeInPointsPixelsByScale) {
    // Sizes are given in points and multiplied by the scale: 375 * 3 = 1125 and 812 * 3 = 2436.
    const Canvas canvas = Canvas::create({375, 812}, 3);
    EXPECT_EQ(canvas.pixelWidth(), 1125);
    EXPECT_EQ(canvas.pixelHeight(), 2436);
    EXPECT_EQ(canvas.size(), (Size{375, 812}));
    EXPECT_EQ(Canvas::create({10.2, 10}, 1).pixelWidth(), 11) << "partial pixels round up";
    // A negative or NaN size gives a canvas without pixels instead of a failure. The canvas can
    // still be queried, but there is no image to make from it.
    const Canvas empty = Canvas::create({-5, NAN}, 2);
    EXPECT_EQ(empty.pixelWidth(), 0);
    EXPECT_FALSE(empty.makeImage().has_value());
    const std::optional<Image> image = Canvas::create({4, 2}, 2).makeImage();
    ASSERT_TRUE(image.has_value());
    // The image has 8 × 4 pixels, yet reports its size in points because it carries the scale
    // along.
    EXPECT_EQ(image->size(), (Size{4, 2}));
    EXPECT_EQ(image->scale(), 2);
}

TEST(Canvas, RoundedClippedRectWithBorder) {
    // A card: clipped to a rounded rectangle, filled, with a border stroked inside the clip.
    Canvas canvas = Canvas::create({100, 60}, 2);
    const Rect card(10, 10, 80, 40);
    canvas.save();
    // The clip must be set before both drawings, and save() and restore() confine it to them. A
    // stroke is centred on its outline, so of the 8 points only the inner 4 survive the clip: the
    // top border covers y from 10 to 14, which is why the probe at y = 11 finds blue. The corner
    // probe (11, 11) is about 15.6 from the arc's centre (22, 22), beyond the radius of 12, and
    // stays empty.
    canvas.clipToRoundedRect(card, CornerRadii::uniform(12));
    canvas.fillRect(card, colors::white);
    canvas.strokeRoundedRect(card, CornerRadii::uniform(12), colors::blue, StrokeStyle::width(8));
    canvas.restore();
    const Image image = snapshot(canvas);
    // Pixels are at scale 2: point (x, y) is pixel (2x, 2y).
    EXPECT_TRUE(pixelNear(image, 2 * 11, 2 * 11, kTransparent, 0)) << "the rounded-off corner";
    EXPECT_TRUE(pixelNear(image, 2 * 50, 2 * 11, kBlue, 2)) << "the border along the top";
    EXPECT_TRUE(pixelNear(image, 2 * 11, 2 * 30, kBlue, 2)) << "the border along the left";
    EXPECT_TRUE(pixelNear(image, 2 * 50, 2 * 30, kWhite, 0)) << "the centre fill";
    EXPECT_TRUE(pixelNear(image, 2 * 5, 2 * 30, kTransparent, 0)) << "outside the card";
}

TEST(Canvas, LinearGradientColoursAlongItsAxis) {
    // The width of 101 puts the centre of pixel 50 at 50.5, exactly half way along, so it can be
    // compared with a plain 0.5 blend of the two stops.
    Canvas canvas = Canvas::create({101, 10}, 1);
    const Gradient theme({Color::fromRGBValue(0x4558FF), Color::fromRGBValue(0xBB47FF)});
    // The start and end points are fractions of the rectangle, so {0, 0} to {1, 0} runs from its
    // left edge to its right edge whatever its size.
    canvas.fillLinearGradient(Rect(0, 0, 101, 10), theme, {0, 0}, {1, 0});
    const Image image = snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 0, 5, {0x45, 0x58, 0xFF, 255}, 2));
    EXPECT_TRUE(pixelNear(image, 50, 5,
                          Color::lerp(theme.stops()[0].color, theme.stops()[1].color, 0.5).toRGBA8(), 2));
    EXPECT_TRUE(pixelNear(image, 100, 5, {0xBB, 0x47, 0xFF, 255}, 2));

    // Locations move the stops; beyond the last stop its colour continues.
    Canvas vertical = Canvas::create({10, 100}, 1);
    const Gradient early({colors::red, colors::blue}, {0, 0.5});
    // Without start and end points the gradient runs from top to bottom.
    vertical.fillLinearGradient(Rect(0, 0, 10, 100), early);
    const Image v = snapshot(vertical);
    EXPECT_TRUE(pixelNear(v, 5, 0, kRed, 3));
    // Colours are taken at pixel centres: row 25 is sampled at 25.5 / 100 = 0.255, about half way
    // to the stop at 0.5. Row 80 lies past that stop and is plain blue.
    EXPECT_TRUE(pixelNear(v, 5, 25, early.colorAt(25.5 / 100).toRGBA8(), 2));
    EXPECT_TRUE(pixelNear(v, 5, 80, kBlue, 0));
}

TEST(Canvas, RadialGradientFromCentreToEdge) {
    Canvas canvas = Canvas::create({100, 100}, 1);
    // The radius comes from the difference between the two points on each axis, here 0.5 * 100 =
    // 50, and not from the distance to the corner. Pixel 75 is therefore about half way and mid
    // grey, while the corner pixel (99, 99) is some 70 away and keeps the last colour.
    canvas.fillRadialGradient(Rect(0, 0, 100, 100), Gradient({colors::white, colors::black}), {0.5, 0.5},
                              {1, 1});
    const Image image = snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 50, 50, kWhite, 6));
    EXPECT_TRUE(pixelNear(image, 75, 50, {128, 128, 128, 255}, 6));
    EXPECT_TRUE(pixelNear(image, 99, 99, {0, 0, 0, 255}, 0));
}

TEST(Canvas, StrokeTrimmedToHalfLeavesTheRestUnpainted) {
    // A progress bar's fill: a round-capped line whose stroke ends at 0.5.
    Canvas canvas = Canvas::create({200, 20}, 1);
    Path line;
    line.moveTo({10, 10});
    line.lineTo({190, 10});
    // Trimming happens before stroking, so the round cap sits on the cut end. The line is 180
    // long, its half ends at x = 100, and the cap adds 5 more; x = 106 is just clear of it.
    canvas.strokePath(line.trimmed(0, 0.5), colors::green, StrokeStyle::width(10, LineCap::round));
    const Image image = snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 20, 10, kGreen, 0));
    EXPECT_TRUE(pixelNear(image, 95, 10, kGreen, 0));
    EXPECT_TRUE(pixelNear(image, 106, 10, kTransparent, 0)) << "past the half and its cap";
    EXPECT_TRUE(pixelNear(image, 180, 10, kTransparent, 0));
}

TEST(Canvas, RingTrimmedToAQuarterFromTheTop) {
    // A download ring: the circle from angle -π/2 clockwise, stroke end 0.25.
    Canvas canvas = Canvas::create({100, 100}, 1);
    // The start angle decides which part trimming keeps. From the top, a clockwise quarter runs
    // from (50, 10) to (90, 50), with its middle at about (78.3, 21.7), the first pixel probed
    // below.
    const Path ring = Path::arc({50, 50}, 40, -kPi / 2, 3 * kPi / 2, true);
    canvas.strokePath(ring.trimmed(0, 0.25), colors::red, StrokeStyle::width(6));
    const Image image = snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 78, 21, kRed, 40)) << "top-right quarter";
    EXPECT_EQ(alphaAt(image, 21, 78), 0) << "bottom-left quarter is empty";
    EXPECT_EQ(alphaAt(image, 21, 21), 0) << "top-left quarter is empty";
}

TEST(Canvas, DashPatternLeavesGaps) {
    Canvas canvas = Canvas::create({40, 4}, 1);
    Path line;
    line.moveTo({0, 2});
    line.lineTo({40, 2});
    StrokeStyle dashed = StrokeStyle::width(4);
    // Lengths alternate between painted and skipped: 0 to 5 is painted, 5 to 10 is a gap, and 10
    // to 15 is painted again. The probes lie inside each stretch, away from its ends.
    dashed.dashPattern = {5, 5};
    canvas.strokePath(line, colors::white, dashed);
    const Image image = snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 2, 2, kWhite, 0));
    EXPECT_TRUE(pixelNear(image, 7, 2, kTransparent, 0));
    EXPECT_TRUE(pixelNear(image, 12, 2, kWhite, 0));
}

TEST(Canvas, TransformsSaveAndRestore) {
    Canvas canvas = Canvas::create({100, 100}, 1);
    canvas.save();
    canvas.translate(50, 50);
    canvas.rotate(kPi / 2);
    // The later step acts on the point first: (10, 0) turns to (0, 10) and is then moved to (50,
    // 60). The rectangle below covers x from 45 to 50 and y from 50 to 70 for the same reason.
    EXPECT_TRUE(nearlyEqual(canvas.transform().apply(Point{10, 0}), Point{50, 60}, 1e-9));
    canvas.fillRect(Rect(0, 0, 20, 5), colors::red);  // turned to point down from the centre
    canvas.restore();
    EXPECT_TRUE(canvas.transform().isIdentity());
    canvas.fillRect(Rect(0, 0, 5, 5), colors::blue);
    const Image image = snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 47, 65, kRed, 0));
    EXPECT_TRUE(pixelNear(image, 65, 47, kTransparent, 0));
    EXPECT_TRUE(pixelNear(image, 2, 2, kBlue, 0));
    canvas.restore();  // unbalanced: ignored
    EXPECT_TRUE(canvas.transform().isIdentity());
}

TEST(Canvas, GroupOpacityAppliesOnceToOverlaps) {
    // Two overlapping squares in a group at alpha 0.5: the overlap is no darker than the rest.
    Canvas canvas = Canvas::create({30, 10}, 1);
    canvas.pushGroup();
    canvas.fillRect(Rect(0, 0, 20, 10), colors::red);
    canvas.fillRect(Rect(10, 0, 20, 10), colors::red);
    EXPECT_EQ(canvas.groupDepth(), 1);
    // The squares are opaque inside the group, so their overlap is plain red before 0.5 is applied
    // once, giving 128. The red channel stays at 255 because pixels are read back without their
    // alpha multiplied in.
    canvas.popGroupAndPaint(0.5);
    EXPECT_EQ(canvas.groupDepth(), 0);
    const Image image = snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 5, 5, {255, 0, 0, 128}, 1));
    EXPECT_TRUE(pixelNear(image, 15, 5, {255, 0, 0, 128}, 1));

    // Canvas alpha, by contrast, applies to each drawing.
    Canvas plain = Canvas::create({30, 10}, 1);
    // The second square covers half of what the first left open, so the overlap has an alpha of 1
    // - 0.5 * 0.5 = 0.75, or 191.
    plain.setAlpha(0.5);
    plain.fillRect(Rect(0, 0, 20, 10), colors::red);
    plain.fillRect(Rect(10, 0, 20, 10), colors::red);
    EXPECT_TRUE(pixelNear(snapshot(plain), 15, 5, {255, 0, 0, 191}, 1));
}

TEST(Canvas, MaskLayerShowsContentOnlyWhereTheMaskIsOpaque) {
    // A gradient border: content filled everywhere, masked by a stroked rounded rectangle.
    Canvas canvas = Canvas::create({60, 40}, 1);
    // Two groups are needed, content first and mask second. popMaskAndPaintGroup() closes both in
    // one call, which the depth of 0 at the end confirms.
    canvas.pushGroup();
    canvas.fillLinearGradient(Rect(0, 0, 60, 40), Gradient({colors::red, colors::blue}), {0, 0}, {1, 0});
    canvas.pushGroup();
    canvas.strokeRoundedRect(Rect(2, 2, 56, 36), CornerRadii::uniform(18), colors::black,
                             StrokeStyle::width(4));
    canvas.popMaskAndPaintGroup();
    const Image image = snapshot(canvas);
    EXPECT_EQ(alphaAt(image, 30, 20), 0) << "inside the border";
    EXPECT_EQ(alphaAt(image, 30, 2), 255) << "on the border";
    // The mask is drawn in black but only its alpha counts: half way across, the gradient
    // contributes about 130 of blue, which a black stroke could not.
    EXPECT_GT(image.pixelAt(30, 2)->b, 100);
    EXPECT_EQ(canvas.groupDepth(), 0);

    Canvas masked = Canvas::create({4, 2}, 1);
    const Image mask = *Image::fromRGBA(Bytes{0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0}, 2, 1);
    // The mask is two pixels wide and stretched over four. With nearest sampling its pixels do not
    // blend into each other, so both ends can be checked with a tolerance of 0.
    masked.setInterpolation(Interpolation::nearest);
    masked.pushGroup();
    masked.fill(colors::green);
    masked.popGroupAndPaintMasked(mask, Rect(0, 0, 4, 2));
    const Image m = snapshot(masked);
    EXPECT_TRUE(pixelNear(m, 0, 0, kGreen, 0));
    EXPECT_TRUE(pixelNear(m, 3, 1, kTransparent, 0));
}

TEST(Canvas, ShadowFallsOffsetAndBlurredUnderTheGroup) {
    Canvas canvas = Canvas::create({100, 100}, 2);
    canvas.pushGroup();
    canvas.fillRect(Rect(20, 20, 40, 40), colors::white);
    // Offset and blur are in points and grow with the canvas scale. The content covers 20 to 60
    // and the shadow 30 to 70 on both axes, so (65, 65) shows the shadow alone at half opacity. At
    // x = 70 the probe sits on the shadow's edge, where the blur leaves roughly half of 128, hence
    // the wide limits of 20 and 110.
    canvas.popGroupAndPaint(1, Shadow{{10, 10}, 4, colors::black, 0.5});
    const Image image = snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 2 * 40, 2 * 40, kWhite, 0)) << "content on top";
    EXPECT_TRUE(pixelNear(image, 2 * 65, 2 * 65, {0, 0, 0, 128}, 3)) << "shadow inside its offset square";
    EXPECT_EQ(alphaAt(image, 2 * 15, 2 * 15), 0) << "nothing up and left of the content";
    const int edge = alphaAt(image, 2 * 70, 2 * 50);
    EXPECT_GT(edge, 20) << "blurred edge";
    EXPECT_LT(edge, 110) << "blurred edge";
    EXPECT_EQ(alphaAt(image, 2 * 85, 2 * 85), 0) << "beyond the blur";

    Canvas pathShadow = Canvas::create({40, 40}, 1);
    // A path can cast a shadow without a group. The offset moves the ellipse's centre from (15,
    // 15) to (20, 20), and with no blur and full opacity the pixel there is solid black.
    pathShadow.drawShadow(Path::ellipse(Rect(5, 5, 20, 20)), Shadow{{5, 5}, 0, colors::black, 1});
    EXPECT_TRUE(pixelNear(snapshot(pathShadow), 20, 20, testing::kBlack, 0));
}

TEST(Canvas, ImagesInContentModes) {
    const Image wide = *Image::filled(colors::red, {40, 20});
    struct Case {
        ContentMode mode;
        Point painted;
        Point empty;
    };
    // The picture is as wide as the canvas and half as high. Fitting or centring it paints y from
    // 10 to 30 and leaves y = 5 empty. The other two modes cover the whole square, and their
    // negative point means that there is no empty place to probe.
    const Case cases[] = {
        {ContentMode::scaleAspectFit, {20, 20}, {20, 5}},
        {ContentMode::scaleAspectFill, {1, 1}, {-1, -1}},
        {ContentMode::scaleToFill, {1, 1}, {-1, -1}},
        {ContentMode::center, {20, 20}, {20, 5}},
    };
    for (const Case& c : cases) {
        Canvas canvas = Canvas::create({40, 40}, 1);
        canvas.drawImage(wide, Rect(0, 0, 40, 40), c.mode);
        const Image image = snapshot(canvas);
        EXPECT_TRUE(pixelNear(image, static_cast<int>(c.painted.x), static_cast<int>(c.painted.y), kRed, 0))
            << static_cast<int>(c.mode);
        if (c.empty.x >= 0) {
            EXPECT_EQ(alphaAt(image, static_cast<int>(c.empty.x), static_cast<int>(c.empty.y)), 0)
                << static_cast<int>(c.mode);
        }
    }
    // Aspect fill never paints outside its bounds.
    Canvas canvas = Canvas::create({60, 40}, 1);
    // Filling doubles the picture to 80 × 40, which would reach from x = -10 to 70 around the
    // centre at 30. Without clipping to the bounds, x = 5 would be red.
    canvas.drawImage(wide, Rect(10, 0, 40, 40), ContentMode::scaleAspectFill);
    EXPECT_EQ(alphaAt(snapshot(canvas), 5, 20), 0);
}

TEST(Canvas, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // A 3 × 3 picture: red corners, green edges, blue centre, with caps of one pixel.
    Bytes bytes;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // A coordinate is at a corner when it is 0 or 2. Both make a corner, one alone an
            // edge, and neither the centre.
            const bool cornerX = x != 1, cornerY = y != 1;
            const RGBA8 p = cornerX && cornerY ? kRed : (cornerX || cornerY ? kGreen : kBlue);
            bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
        }
    }
    const Image tile = Image::fromRGBA(bytes, 3, 3)->resizable(EdgeInsets::uniform(1));
    Canvas canvas = Canvas::create({30, 20}, 1);
    canvas.setInterpolation(Interpolation::nearest);
    // Only the middle column and row stretch, to x from 1 to 29 and y from 1 to 19. Scaling the
    // whole picture evenly would give corners about 10 pixels wide, and (1, 1) would be red
    // instead of blue.
    canvas.drawImage(tile, Rect(0, 0, 30, 20));
    const Image image = snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 0, 0, kRed, 0));
    EXPECT_TRUE(pixelNear(image, 29, 19, kRed, 0));
    EXPECT_TRUE(pixelNear(image, 1, 1, kBlue, 0)) << "the corner stays one pixel";
    EXPECT_TRUE(pixelNear(image, 15, 0, kGreen, 0));
    EXPECT_TRUE(pixelNear(image, 0, 10, kGreen, 0));
    EXPECT_TRUE(pixelNear(image, 15, 10, kBlue, 0));
}

TEST(Canvas, DestinationInRecoloursASilhouette) {
    const Image dot = *Image::fromRGBA(Bytes{255, 255, 255, 255, 0, 0, 0, 0}, 2, 1);
    Canvas canvas = Canvas::create({2, 1}, 1);
    // The fill has to come before the blend mode changes. destinationIn keeps what is already on
    // the canvas in proportion to the alpha of what is drawn, so the picture's white does not
    // appear, and filling an empty canvas this way would leave it empty.
    canvas.fill(colors::green);
    canvas.setBlendMode(BlendMode::destinationIn);
    canvas.drawImage(dot, Rect(0, 0, 2, 1));
    const Image image = snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 0, 0, kGreen, 0));
    EXPECT_TRUE(pixelNear(image, 1, 0, kTransparent, 0));
}

TEST(Canvas, SnapshotIsACopyAndClearingWorks) {
    Canvas canvas = Canvas::create({4, 4}, 1);
    canvas.fill(colors::red);
    // The first image has to hold its own pixels: clearing the left half afterwards must not reach
    // it. Clearing leaves transparency, not a background colour.
    const Image before = snapshot(canvas);
    canvas.clearRect(Rect(0, 0, 2, 4));
    const Image after = snapshot(canvas);
    EXPECT_TRUE(pixelNear(before, 0, 0, kRed, 0));
    EXPECT_TRUE(pixelNear(after, 0, 0, kTransparent, 0));
    EXPECT_TRUE(pixelNear(after, 3, 0, kRed, 0));
}

TEST(Canvas, DrawsStraightIntoABGRABuffer) {
    std::optional<PixelBuffer> buffer = PixelBuffer::create(4, 2, PixelFormat::bgra32);
    ASSERT_TRUE(buffer.has_value());
    {
        // Eight pixels at scale 2 make 2 × 1 points, so filling one square point paints the left 2
        // × 2 pixels. The block ends the canvas before the buffer is read, so the drawing must
        // outlive it.
        std::optional<Canvas> canvas = Canvas::wrap(*buffer, 2);
        ASSERT_TRUE(canvas.has_value());
        EXPECT_EQ(canvas->size(), (Size{2, 1}));
        canvas->fillRect(Rect(0, 0, 1, 1), colors::blue);
    }
    EXPECT_EQ(buffer->pixelAt(0, 0), kBlue);
    EXPECT_EQ(buffer->pixelAt(3, 1), kTransparent);
    std::optional<PixelBuffer> rgba = PixelBuffer::create(4, 2, PixelFormat::rgba32);
    // Only the channel order differs from the buffer above: wrap() refuses rgba32 instead of
    // drawing with red and blue exchanged.
    EXPECT_FALSE(Canvas::wrap(*rgba).has_value());
}

TEST(Canvas, TakingTheImageHandsOverOwnPixelsAndCopiesWrappedOnes) {
    Canvas canvas = Canvas::create({4, 4}, 2);
    canvas.fill(colors::red);
    // Taking the image of a canvas that owns its pixels leaves the canvas with none, so a second
    // call has nothing to return.
    const std::optional<Image> taken = canvas.takeImage();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->scale(), 2);
    EXPECT_TRUE(pixelNear(*taken, 7, 7, kRed, 0));
    EXPECT_EQ(canvas.pixelWidth(), 0);
    EXPECT_FALSE(canvas.takeImage().has_value());
    // Drawing on the emptied canvas is harmless and leaves the image alone.
    canvas.fill(colors::blue);
    EXPECT_TRUE(pixelNear(*taken, 0, 0, kRed, 0));

    std::optional<PixelBuffer> buffer = PixelBuffer::create(2, 2, PixelFormat::bgra32);
    ASSERT_TRUE(buffer.has_value());
    std::optional<Canvas> wrapped = Canvas::wrap(*buffer, 1);
    ASSERT_TRUE(wrapped.has_value());
    wrapped->fill(colors::green);
    // A wrapped buffer belongs to the caller and stays in use, so here the pixels are copied. The
    // later blue fill reaches the buffer while the taken image remains green.
    const std::optional<Image> copy = wrapped->takeImage();
    ASSERT_TRUE(copy.has_value());
    wrapped->fill(colors::blue);
    EXPECT_TRUE(pixelNear(*copy, 1, 1, kGreen, 0));
    EXPECT_EQ(buffer->pixelAt(1, 1), kBlue);
}

}  // namespace
}  // namespace gfx
