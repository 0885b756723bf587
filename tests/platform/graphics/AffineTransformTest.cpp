/*
 * Pins down how 2D affine transforms invert, chain and map points, rectangles and sizes. Expected
 * values are small enough to work out by hand, with y pointing down. Where division or
 * trigonometry leaves rounding errors, the comparison gets an explicit tolerance such as 1e-9.
 */
#include "platform/graphics/AffineTransform.h"

#include <gtest/gtest.h>

#include <numbers>

namespace gfx {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(AffineTransform, InversionUndoesEveryRegularTransform) {
    const AffineTransform regular[] = {
        AffineTransform::identity(),        AffineTransform::translation(10, -4),
        AffineTransform::scale(2, 0.5),     AffineTransform::scale(-1, 1),
        AffineTransform::rotation(kPi / 3), AffineTransform::translation(3, 4).rotated(0.7).scaled(1.5, -2),
        AffineTransform::scale(1e-4, 1e-4), AffineTransform{1, 2, 3, 4, 5, 6},
    };
    // The round trip is checked both on the matrix product and on a mapped point. The 1e-4 scale
    // has a determinant of only 1e-8, so inverted() must not mistake small for singular; {1, 2, 3,
    // 4, 5, 6} has -2, so negative determinants count as regular too.
    for (const AffineTransform& t : regular) {
        const std::optional<AffineTransform> inverse = t.inverted();
        ASSERT_TRUE(inverse.has_value());
        EXPECT_TRUE(nearlyEqual(t.concatenating(*inverse), AffineTransform::identity(), 1e-9));
        EXPECT_TRUE(nearlyEqual(inverse->apply(t.apply(Point{7, -3})), Point{7, -3}, 1e-9));
    }
    // {1, 2, 2, 4, 0, 0} has no zero in its linear part, yet 1 * 4 - 2 * 2 = 0. The NAN entry is a
    // separate case, because a NaN determinant does not compare equal to zero.
    const AffineTransform singular[] = {
        AffineTransform::scale(0, 1),
        AffineTransform::scale(0, 0),
        AffineTransform{1, 2, 2, 4, 0, 0},
        AffineTransform{NAN, 0, 0, 1, 0, 0},
    };
    for (const AffineTransform& t : singular) {
        EXPECT_FALSE(t.inverted().has_value());
    }
}

TEST(AffineTransform, StepsApplyInCanvasOrder) {
    // translated() then rotated(): the point is rotated first, then moved (as on a canvas).
    const AffineTransform t = AffineTransform::identity().translated(100, 50).rotated(kPi / 2);
    EXPECT_TRUE(nearlyEqual(t.apply(Point{10, 0}), Point{100, 60}));
    // concatenating(): this first, then the other.
    const AffineTransform s = AffineTransform::scale(2, 2).concatenating(AffineTransform::translation(5, 0));
    // (1, 1) doubles to (2, 2) and then moves to (7, 2); the opposite order would give (12, 2).
    EXPECT_TRUE(nearlyEqual(s.apply(Point{1, 1}), Point{7, 2}));
    // Positive rotation turns clockwise on screen (y down): the x axis turns towards +y.
    EXPECT_TRUE(nearlyEqual(AffineTransform::rotation(kPi / 2).apply(Point{1, 0}), Point{0, 1}, 1e-12));
}

TEST(AffineTransform, RectangleBecomesItsBoundingBox) {
    const Rect r(0, 0, 10, 20);
    // A quarter turn sends (x, y) to (-y, x), so x covers -20 to 0 and y covers 0 to 10.
    EXPECT_TRUE(nearlyEqual(AffineTransform::rotation(kPi / 2).apply(r), Rect(-20, 0, 20, 10), 1e-9));
    // Mirroring swaps the left and right edges, but the width must still come out as a positive
    // 20.
    EXPECT_TRUE(nearlyEqual(AffineTransform::scale(-2, 1).apply(r), Rect(-20, 0, 20, 20)));
    const Rect diamond = AffineTransform::rotation(kPi / 4).apply(Rect(-1, -1, 2, 2));
    EXPECT_NEAR(diamond.width(), 2 * std::numbers::sqrt2, 1e-9);
    // A null rectangle stays null instead of becoming an empty one at (1, 1), and a size has no
    // position for a translation to move.
    EXPECT_TRUE(AffineTransform::translation(1, 1).apply(Rect::null()).isNull());
    EXPECT_EQ(AffineTransform::translation(5, 5).apply(Size{3, 4}), (Size{3, 4}));
}

TEST(AffineTransform, IdentityTest) {
    EXPECT_TRUE(AffineTransform::identity().isIdentity());
    EXPECT_TRUE(AffineTransform::translation(0, 0).isIdentity());
    EXPECT_FALSE(AffineTransform::scale(1, -1).isIdentity());
}

}  // namespace
}  // namespace gfx
