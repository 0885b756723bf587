/*
 * Table-driven checks of rectangle arithmetic, corner radii and the placing of content in bounds.
 * Most tests build a local array of cases, let the operation run while the array is initialised or
 * inside the loop, and compare each result with a value worked out by hand. Null rectangles run
 * through several tests as a state of their own, apart from rectangles that are merely empty.
 */
#include "platform/graphics/Geometry.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(Rect, EdgesAndCentreOfStandardizedRectangles) {
    struct Case {
        Rect rect;
        double minX, maxX, midX, minY, maxY, midY;
    };
    // A negative width or height extends back from the origin. For Rect(10, 20, -30, -40) the x
    // range is 10 - 30 = -20 to 10, with its middle at -5, and the y range is -20 to 20, with its
    // middle at 0.
    const Case cases[] = {
        {Rect(10, 20, 30, 40), 10, 40, 25, 20, 60, 40},
        {Rect(10, 20, -30, -40), -20, 10, -5, -20, 20, 0},
        {Rect(0, 0, 0, 0), 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.rect.minX(), c.minX);
        EXPECT_DOUBLE_EQ(c.rect.maxX(), c.maxX);
        EXPECT_DOUBLE_EQ(c.rect.midX(), c.midX);
        EXPECT_DOUBLE_EQ(c.rect.minY(), c.minY);
        EXPECT_DOUBLE_EQ(c.rect.maxY(), c.maxY);
        EXPECT_DOUBLE_EQ(c.rect.midY(), c.midY);
    }
    EXPECT_EQ(Rect(10, 20, -30, -40).standardized(), Rect(-20, -20, 30, 40));
}

TEST(Rect, SetOperations) {
    const Rect a(0, 0, 10, 10);
    struct Case {
        const char* name;
        Rect result;
        Rect expected;
    };
    // Edge insets are given as top, left, bottom, right: {1, 2, 3, 4} leaves 10 - 2 - 4 = 4 across
    // and 10 - 1 - 3 = 6 down. Touching rectangles give a zero-width result, not null, while an
    // inset of 6 from both sides of a width of 10 gives null. Integral rounds the edges, not the
    // size: 1.2 to 5.1 becomes 1 to 6, so the height is 5.
    const Case cases[] = {
        {"overlap", a.intersection(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5)},
        {"disjoint", a.intersection(Rect(20, 20, 5, 5)), Rect::null()},
        {"touching", a.intersection(Rect(10, 0, 5, 10)), Rect(10, 0, 0, 10)},
        {"with null", a.intersection(Rect::null()), Rect::null()},
        {"union", a.unionWith(Rect(20, -5, 5, 5)), Rect(0, -5, 25, 15)},
        {"union with null", a.unionWith(Rect::null()), a},
        {"null with union", Rect::null().unionWith(Rect(1, 2, -1, -2)), Rect(0, 0, 1, 2)},
        {"inset", a.insetBy(2, 3), Rect(2, 3, 6, 4)},
        {"outset", a.insetBy(-1, -1), Rect(-1, -1, 12, 12)},
        {"inset past size", a.insetBy(6, 0), Rect::null()},
        {"edge insets", a.inset(EdgeInsets{1, 2, 3, 4}), Rect(2, 1, 4, 6)},
        {"offset", a.offsetBy(3, -2), Rect(3, -2, 10, 10)},
        {"integral", Rect(0.5, 1.2, 2.2, 3.9).integral(), Rect(0, 1, 3, 5)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(nearlyEqual(c.result, c.expected)) << c.name;
    }
}

TEST(Rect, EmptinessAndContainment) {
    EXPECT_TRUE(Rect::null().isNull());
    EXPECT_TRUE(Rect::null().isEmpty());
    EXPECT_TRUE(Rect(0, 0, 0, 5).isEmpty());
    EXPECT_FALSE(Rect(0, 0, 0, 5).isNull());
    // A negative width still covers an area, here x from -1 to 0.
    EXPECT_FALSE(Rect(0, 0, -1, 5).isEmpty());

    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(Point{0, 0}));
    EXPECT_TRUE(r.contains(Point{9.99, 5}));
    EXPECT_FALSE(r.contains(Point{10, 5})) << "the far edges are outside";
    EXPECT_FALSE(Rect(0, 0, 0, 10).contains(Point{0, 5}));
    EXPECT_TRUE(r.contains(Rect(2, 2, 8, 8)));
    // The inner right edge is 2 + 9 = 11, past 10. In the line before it is exactly 10, so a
    // rectangle may share the far edges although a point on them is outside.
    EXPECT_FALSE(r.contains(Rect(2, 2, 9, 8)));
    EXPECT_TRUE(r.intersects(Rect(9, 9, 5, 5)));
    EXPECT_FALSE(r.intersects(Rect(10, 0, 5, 5))) << "touching edges share no area";
}

TEST(Geometry, NearlyEqualToleratesRoundingOnly) {
    EXPECT_TRUE(nearlyEqual(0.1 + 0.2, 0.3));
    EXPECT_FALSE(nearlyEqual(1.0, 1.001));
    EXPECT_TRUE(nearlyEqual(Rect(0.1 + 0.2, 0, 1, 1), Rect(0.3, 0, 1, 1)));
    EXPECT_TRUE(nearlyEqual(Rect::null(), Rect::null()));
    // Null is a separate state, so it differs from a zero rectangle even when compared with
    // tolerance.
    EXPECT_FALSE(nearlyEqual(Rect::null(), Rect(0, 0, 0, 0)));
}

TEST(CornerRadii, SelectedCornersAndClamping) {
    const CornerRadii top = CornerRadii::corners(RectCorner::topLeft | RectCorner::topRight, 8);
    EXPECT_EQ(top, (CornerRadii{8, 8, 0, 0}));
    EXPECT_EQ(CornerRadii::corners(RectCorner::allCorners, 3), CornerRadii::uniform(3));
    // A radius is limited to half the shorter side: 44 / 2 = 22.
    EXPECT_EQ(CornerRadii::uniform(30).clampedTo({100, 44}), CornerRadii::uniform(22));
    EXPECT_EQ((CornerRadii{-1, 5, 0, 0}).clampedTo({100, 100}), (CornerRadii{0, 5, 0, 0}));
}

TEST(ContentMode, PlacesContentInBounds) {
    struct Case {
        ContentMode mode;
        Size content;
        Rect bounds;
        Rect expected;
    };
    // Fit takes the smaller of the two side ratios and fill the larger. For 200 × 100 in 100 × 100
    // these are 0.5 and 1, so fit gives 100 × 50 and fill keeps 200 × 100, overhanging by 50 on
    // the left and right. Content without a size takes the whole bounds.
    const Case cases[] = {
        {ContentMode::scaleToFill, {200, 100}, Rect(0, 0, 100, 100), Rect(0, 0, 100, 100)},
        // A wide picture fits across and is centred down; a tall one fits down, centred across.
        {ContentMode::scaleAspectFit, {200, 100}, Rect(0, 0, 100, 100), Rect(0, 25, 100, 50)},
        {ContentMode::scaleAspectFit, {100, 100}, Rect(0, 0, 200, 100), Rect(50, 0, 100, 100)},
        {ContentMode::scaleAspectFit, {50, 100}, Rect(10, 10, 100, 100), Rect(35, 10, 50, 100)},
        {ContentMode::scaleAspectFill, {200, 100}, Rect(0, 0, 100, 100), Rect(-50, 0, 200, 100)},
        {ContentMode::scaleAspectFill, {100, 400}, Rect(0, 0, 100, 100), Rect(0, -150, 100, 400)},
        {ContentMode::center, {20, 10}, Rect(0, 0, 100, 50), Rect(40, 20, 20, 10)},
        {ContentMode::topLeft, {20, 10}, Rect(5, 5, 100, 50), Rect(5, 5, 20, 10)},
        {ContentMode::bottomRight, {20, 10}, Rect(0, 0, 100, 50), Rect(80, 40, 20, 10)},
        {ContentMode::top, {20, 10}, Rect(0, 0, 100, 50), Rect(40, 0, 20, 10)},
        {ContentMode::scaleAspectFit, {0, 0}, Rect(0, 0, 30, 40), Rect(0, 0, 30, 40)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(nearlyEqual(contentModeRect(c.mode, c.content, c.bounds), c.expected))
            << "mode " << static_cast<int>(c.mode);
    }
}

}  // namespace
}  // namespace gfx
