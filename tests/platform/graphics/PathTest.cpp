#include "platform/graphics/Path.h"

#include <gtest/gtest.h>

#include <numbers>

namespace gfx {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(Path, BoundsFollowTheCurvesNotTheirControlPoints) {
    EXPECT_TRUE(Path().bounds().isNull());
    EXPECT_TRUE(nearlyEqual(Path::rect(Rect(1, 2, 3, 4)).bounds(), Rect(1, 2, 3, 4)));
    EXPECT_TRUE(nearlyEqual(Path::ellipse(Rect(10, 10, 40, 20)).bounds(), Rect(10, 10, 40, 20), 1e-9));
    Path hump;
    hump.moveTo({0, 0});
    hump.curveTo({0, -40}, {100, -40}, {100, 0});
    EXPECT_NEAR(hump.bounds().minY(), -30, 1e-9) << "the curve's peak, not the control points at -40";
    Path quad;
    quad.moveTo({0, 0});
    quad.quadCurveTo({50, 100}, {100, 0});
    EXPECT_NEAR(quad.bounds().maxY(), 50, 1e-9);
}

TEST(Path, ContainsWithFillRules) {
    // A ring: the outer circle and an inner one running the same way.
    Path ring;
    ring.addEllipse(Rect(0, 0, 100, 100));
    ring.addEllipse(Rect(25, 25, 50, 50));
    struct Case {
        Point point;
        bool nonZero, evenOdd;
    };
    const Case cases[] = {
        {{50, 50}, true, false},  // the hole: wound twice
        {{10, 50}, true, true},   // the band
        {{1, 1}, false, false},   // outside the circle, inside its box
        {{150, 50}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ring.contains(c.point, FillRule::nonZero), c.nonZero) << c.point.x << "," << c.point.y;
        EXPECT_EQ(ring.contains(c.point, FillRule::evenOdd), c.evenOdd) << c.point.x << "," << c.point.y;
    }
    // An open triangle counts as closed.
    Path open;
    open.moveTo({0, 0});
    open.lineTo({10, 0});
    open.lineTo({0, 10});
    EXPECT_TRUE(open.contains({2, 2}));
    EXPECT_FALSE(open.contains({8, 8}));
}

TEST(Path, ArcsRunClockwiseTowardsIncreasingAngles) {
    // From the right-hand point (angle 0) a clockwise quarter goes down to the bottom point.
    const Path quarter = Path::arc({0, 0}, 10, 0, kPi / 2, true);
    ASSERT_TRUE(quarter.currentPoint().has_value());
    EXPECT_TRUE(nearlyEqual(*quarter.currentPoint(), Point{0, 10}, 1e-9));
    EXPECT_NEAR(quarter.bounds().maxY(), 10, 1e-9);
    EXPECT_NEAR(quarter.bounds().minY(), 0, 1e-9);
    // The same end angle anticlockwise goes the long way round, over the top.
    const Path longWay = Path::arc({0, 0}, 10, 0, kPi / 2, false);
    EXPECT_NEAR(longWay.bounds().minY(), -10, 1e-6);
    // Cubic curves follow a circle to within a few parts in ten thousand.
    EXPECT_NEAR(longWay.length(), 10 * 1.5 * kPi, 5e-4 * 10 * 1.5 * kPi);
    // 0 to 2π clockwise is the full circle of a progress ring.
    EXPECT_NEAR(Path::arc({19, 19}, 19, 0, 2 * kPi, true).length(), 2 * kPi * 19, 5e-4 * 2 * kPi * 19);
    // A ring chart share from the top: −π/2 to 3π/2 is a whole turn too.
    EXPECT_NEAR(Path::arc({0, 0}, 40, -kPi / 2, 3 * kPi / 2, true).length(), 2 * kPi * 40,
                5e-4 * 2 * kPi * 40);
}

TEST(Path, LineAfterCloseStartsANewSubpath) {
    Path p;
    p.addRect(Rect(0, 0, 10, 10));
    p.lineTo({20, 0});
    ASSERT_GE(p.elements().size(), 2u);
    EXPECT_EQ(p.elements()[p.elements().size() - 2].verb, Path::Verb::moveTo);
    EXPECT_EQ(p.elements()[p.elements().size() - 2].points[0], (Point{0, 0}));
    EXPECT_NEAR(p.length(), 40 + 20, 1e-9);
}

TEST(Path, RoundedRectRoundsOnlyTheChosenCorners) {
    const Path top = Path::roundedRect(Rect(0, 0, 100, 50), RectCorner::topLeft | RectCorner::topRight, 20);
    EXPECT_FALSE(top.contains({1, 1})) << "rounded top-left corner";
    EXPECT_FALSE(top.contains({99, 1})) << "rounded top-right corner";
    EXPECT_TRUE(top.contains({1, 49})) << "square bottom-left corner";
    EXPECT_TRUE(top.contains({99, 49})) << "square bottom-right corner";
    // A radius beyond half the height makes a capsule.
    const Path capsule = Path::roundedRect(Rect(0, 0, 100, 44), 100);
    EXPECT_TRUE(capsule.contains({22, 1}));
    EXPECT_FALSE(capsule.contains({2, 2}));
}

TEST(Path, TrimmingKeepsTheRequestedPartOfTheLength) {
    Path line;
    line.moveTo({0, 0});
    line.lineTo({100, 0});
    struct Case {
        double start, end;
        Rect bounds;
    };
    const Case cases[] = {
        {0, 0.5, Rect(0, 0, 50, 0)},
        {0.25, 0.75, Rect(25, 0, 50, 0)},
        {-1, 2, Rect(0, 0, 100, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(nearlyEqual(line.trimmed(c.start, c.end).bounds(), c.bounds, 1e-9))
            << c.start << "-" << c.end;
    }
    EXPECT_TRUE(line.trimmed(0.6, 0.6).isEmpty());
    EXPECT_TRUE(line.trimmed(0.8, 0.2).isEmpty());

    // Half a circle, measured along the curve, ends at the opposite point.
    const Path circle = Path::arc({0, 0}, 50, 0, 2 * kPi, true);
    const Path half = circle.trimmed(0, 0.5);
    EXPECT_NEAR(half.length(), circle.length() / 2, 0.05);
    ASSERT_TRUE(half.currentPoint().has_value());
    EXPECT_TRUE(nearlyEqual(*half.currentPoint(), Point{-50, 0}, 0.05));

    // Across subpaths: the fraction is of the total, and a whole closed square stays closed.
    Path two;
    two.addRect(Rect(0, 0, 10, 10));  // 40 long
    two.moveTo({100, 0});
    two.lineTo({140, 0});  // 40 long
    const Path firstHalf = two.trimmed(0, 0.5);
    EXPECT_NEAR(firstHalf.length(), 40, 1e-9);
    EXPECT_EQ(firstHalf.elements().back().verb, Path::Verb::close);
    const Path cut = two.trimmed(0, 0.25);
    EXPECT_NEAR(cut.length(), 20, 1e-9);
    EXPECT_NE(cut.elements().back().verb, Path::Verb::close);
}

TEST(Path, TransformMovesEveryPoint) {
    const Path moved =
        Path::rect(Rect(0, 0, 10, 10)).transformed(AffineTransform::translation(5, 5).scaled(2, 1));
    EXPECT_TRUE(nearlyEqual(moved.bounds(), Rect(5, 5, 20, 10)));
}

}  // namespace
}  // namespace gfx
