/*
 * Checks a button that accepts a touch only where its picture has an alpha of at least about 0.1.
 * One 10 by 10 test picture with three special pixels serves the tests, shown at natural size,
 * with aspect-fit margins, and stretched as a background. A point has to be mapped from the button
 * through the image view's frame and content mode to a pixel, so layout must run before points are
 * tested.
 */
#include "Classes/Common/UI/Widget/ShapeButton.h"

#include <vector>

#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/Classes/Common/CommonTest.h"

namespace {

using ShapeButtonTest = CommonTest;

// A 10 × 10 white picture: clear at (0, 0), alpha 26/255 at (5, 5), 25/255 at (6, 5), opaque
// elsewhere.
gfx::Image badge() {
    std::vector<std::uint8_t> bytes(10 * 10 * 4, 255);
    // Four bytes per pixel with alpha last: pixel (5, 5) has its alpha at (5 * 10 + 5) * 4 + 3 =
    // 223.
    auto setAlpha = [&](int x, int y, std::uint8_t a) { bytes[(y * 10 + x) * 4 + 3] = a; };
    setAlpha(0, 0, 0);
    setAlpha(5, 5, 26);
    setAlpha(6, 5, 25);
    // The alpha must be given as straight, since the colour bytes stay 255 beside alphas of 25 and
    // 26; premultiplied colour cannot exceed its alpha.
    return *gfx::Image::fromRGBA(bytes, 10, 10, gfx::AlphaFormat::straight);
}

TEST_F(ShapeButtonTest, AcceptsOnlyWhereThePictureIsOpaqueEnough) {
    auto button = ui::make<ShapeButton>(gfx::Rect{0, 0, 10, 10});
    button->setImage(badge());
    button->layoutIfNeeded();
    // With this frame one point equals one pixel, and the fractional points in the table fall in
    // the pixel given by their whole part.
    ASSERT_EQ(button->imageView()->frame(), (gfx::Rect{0, 0, 10, 10}));

    struct Case {
        gfx::Point point;
        bool accepted;
    };
    const Case cases[] = {
        {{5.5, 5.5}, true},                       // alpha 26/255, just above 0.1
        {{6.5, 5.5}, false},                      // alpha 25/255, just below
        {{0.5, 0.5}, false},                      // the clear corner
        {{0.9, 0.2}, false},                      // the same pixel
        {{1.5, 0.5}, true},                       // its opaque neighbour
        {{9.9, 9.9}, true},  {{10.5, 5}, false},  // outside the bounds
        {{-0.5, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
        EXPECT_EQ(button->pointInside(c.point, nullptr), c.accepted);
    }
}

TEST_F(ShapeButtonTest, RemembersTheLastPoint) {
    auto button = ui::make<ShapeButton>(gfx::Rect{0, 0, 10, 10});
    button->setImage(badge());
    button->layoutIfNeeded();
    // Before the first query the button reports a point far outside any real bounds.
    EXPECT_EQ(button->lastHitPoint(), (gfx::Point{-99999, -99999}));
    EXPECT_TRUE(button->pointInside({3, 3}, nullptr));
    EXPECT_EQ(button->lastHitPoint(), (gfx::Point{3, 3}));
    EXPECT_TRUE(button->lastHitIsResponse());
    EXPECT_FALSE(button->pointInside({0.5, 0.5}, nullptr));
    // The remembered verdict belongs to the latest query, so a rejected point replaces the earlier
    // acceptance.
    EXPECT_FALSE(button->lastHitIsResponse());
}

TEST_F(ShapeButtonTest, PointsInTheMarginsOfAspectFitAreRejectedUnread) {
    // The image view is 10 × 30 around a 10 × 10 picture shown aspect fit: 10-point margins above
    // and below it.
    auto button = ui::make<ShapeButton>(gfx::Rect{0, 0, 40, 40});
    button->setImage(badge());
    // Negative insets enlarge the image view by 10 points above and below. Centred in 40 by 40, it
    // gets x (40 - 10) / 2 = 15 and y (40 - 30) / 2 = 5.
    button->setImageEdgeInsets({-10, 0, -10, 0});
    button->imageView()->setContentMode(ui::ContentMode::scaleAspectFit);
    button->layoutIfNeeded();
    ASSERT_EQ(button->imageView()->frame(), (gfx::Rect{15, 5, 10, 30}));

    // The picture covers y 15 to 25, so this point becomes (2.5, 0.5) in it, an opaque pixel.
    EXPECT_TRUE(button->pointInside({17.5, 15.5}, nullptr));   // the picture's top row
    EXPECT_FALSE(button->pointInside({17.5, 14.5}, nullptr));  // half a point above it
    EXPECT_FALSE(button->pointInside({17.5, 6}, nullptr));     // deep in the top margin
    EXPECT_FALSE(button->pointInside({17.5, 25.5}, nullptr));  // just below it
    EXPECT_FALSE(button->pointInside({15.5, 15.5}, nullptr));  // the clear corner
}

TEST_F(ShapeButtonTest, BackgroundPictureIsStretchedOverTheBounds) {
    auto button = ui::make<ShapeButton>(gfx::Rect{0, 0, 40, 40});
    button->setBackgroundImage(badge());
    // The picture is enlarged four times, so each coordinate is divided by 4: (22, 22) becomes
    // (5.5, 5.5).
    button->layoutIfNeeded();
    EXPECT_FALSE(button->pointInside({2, 2}, nullptr));    // (0.5, 0.5) of the picture
    EXPECT_TRUE(button->pointInside({6, 2}, nullptr));     // (1.5, 0.5)
    EXPECT_TRUE(button->pointInside({22, 22}, nullptr));   // (5.5, 5.5), alpha 26
    EXPECT_FALSE(button->pointInside({26, 22}, nullptr));  // (6.5, 5.5), alpha 25

    auto bare = ui::make<ShapeButton>(gfx::Rect{0, 0, 40, 40});
    // With no picture at all even the button's centre is rejected.
    EXPECT_FALSE(bare->pointInside({20, 20}, nullptr));
}

TEST_F(ShapeButtonTest, TouchesOnClearCornersReachTheViewBelow) {
    auto window = ui::make<ui::Window>();
    auto below = ui::make<ui::View>(gfx::Rect{0, 0, 100, 100});
    window->addSubview(below);
    auto button = ui::make<ShapeButton>(gfx::Rect{0, 0, 10, 10});
    button->setImage(badge());
    window->addSubview(button);
    window->layoutIfNeeded();
    EXPECT_EQ(window->hitTest({3, 3}, nullptr), button);
    // The button lies on top and its frame contains the point, but its refusal lets the search go
    // on to the view beneath.
    EXPECT_EQ(window->hitTest({0.5, 0.5}, nullptr), below);
}

}  // namespace
