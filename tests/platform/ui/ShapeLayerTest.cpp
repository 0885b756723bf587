/*
 * Renders stroked and filled paths to images and probes single pixels, so the expectations rest on
 * what is drawn rather than on stored properties. The fixture builds one red horizontal line,
 * which the tests trim, dash or animate; a separate filled shape covers rounded corners and an
 * empty frame. The animated case moves the test clock first and then renders the presentation
 * copy, while the others render the layer itself.
 */
#include "platform/ui/ShapeLayer.h"

#include <gtest/gtest.h>

#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

using uitest::colorIs;
using uitest::kBlue;
using uitest::kClear;
using uitest::kRed;

class ShapeLayerTest : public uitest::UiTest {
protected:
    // The path runs from x = 0 to x = 100, so a column equals a percentage of its length and a
    // stroke fraction can be read off directly. Being 8 points wide around y = 10, it covers the
    // probed row.
    std::shared_ptr<ShapeLayer> line() {
        auto shape = ShapeLayer::make();
        shape->setFrame({0, 0, 100, 20});
        gfx::Path path;
        path.moveTo({0, 10});
        path.lineTo({100, 10});
        shape->setPath(path);
        shape->setFillColor(std::nullopt);
        shape->setStrokeColor(gfx::colors::red);
        shape->setLineWidth(8);
        return shape;
    }
};

TEST_F(ShapeLayerTest, StrokeEndDrawsOnlyThatPartOfTheLength) {
    auto shape = line();
    shape->setStrokeEnd(0.5);
    auto image = shape->renderToImage(1);
    EXPECT_TRUE(colorIs(image, 25, 10, kRed));
    EXPECT_TRUE(colorIs(image, 48, 10, kRed));
    EXPECT_TRUE(colorIs(image, 52, 10, kClear));
    EXPECT_TRUE(colorIs(image, 90, 10, kClear));
    shape->setStrokeStart(0.25);
    image = shape->renderToImage(1);
    EXPECT_TRUE(colorIs(image, 20, 10, kClear));
    EXPECT_TRUE(colorIs(image, 30, 10, kRed));
    // The start now lies past the end at 0.5, so nothing is left to draw, not even between the
    // two.
    shape->setStrokeStart(0.6);
    image = shape->renderToImage(1);
    EXPECT_TRUE(colorIs(image, 55, 10, kClear));
}

TEST_F(ShapeLayerTest, StrokeEndAnimatesOnTheClock) {
    auto shape = line();
    auto draw = BasicAnimation::make("strokeEnd");
    draw->setFromValue(0.0);
    draw->setToValue(1.0);
    draw->setDuration(2);
    shape->addAnimation(draw, "draw");
    // A quarter of the two seconds brings the end to 0.25, or x = 25, between the two probes.
    time.advance(0.5);
    const auto image = shape->presentation()->renderToImage(1);
    EXPECT_TRUE(colorIs(image, 20, 10, kRed));
    EXPECT_TRUE(colorIs(image, 30, 10, kClear));
}

TEST_F(ShapeLayerTest, FillsDashesAndReachesOutsideItsBounds) {
    auto shape = ShapeLayer::make();
    shape->setFrame({0, 0, 0, 0});
    shape->setPath(gfx::Path::roundedRect({0, 0, 40, 40}, gfx::RectCorner::topLeft, 20));
    shape->setFillColor(gfx::colors::blue);
    // The extent covers the path even though the bounds are empty.
    EXPECT_EQ(shape->contentExtent().width(), 42);
    // The area is given explicitly because the layer's own frame is empty.
    auto image = shape->renderToImage(1, gfx::Rect{0, 0, 40, 40});
    EXPECT_TRUE(colorIs(image, 2, 2, kClear));  // the rounded corner
    EXPECT_TRUE(colorIs(image, 37, 2, kBlue));  // a square one
    EXPECT_TRUE(colorIs(image, 20, 20, kBlue));

    auto dashed = line();
    // Ten points drawn, ten skipped: the probes sit in the middle of the first dash, the gap and
    // the second dash.
    dashed->setLineDashPattern({10, 10});
    image = dashed->renderToImage(1);
    EXPECT_TRUE(colorIs(image, 5, 10, kRed));
    EXPECT_TRUE(colorIs(image, 15, 10, kClear));
    EXPECT_TRUE(colorIs(image, 25, 10, kRed));
}

}  // namespace
}  // namespace ui
