/*
 * Renders a GradientLayer into an image at scale 1 and compares single pixels, covering the
 * default direction, custom points and stops, the radial type and animated colours.
 */
#include "platform/ui/GradientLayer.h"

#include <gtest/gtest.h>

#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

using uitest::colorIs;

class GradientLayerTest : public uitest::UiTest {};

TEST_F(GradientLayerTest, RunsFromTopToBottomByDefault) {
    auto gradient = GradientLayer::make();
    gradient->setFrame({0, 0, 10, 100});
    gradient->setColors({gfx::colors::red, gfx::colors::blue});
    const auto image = gradient->renderToImage(1);
    // Colours are taken at pixel centres, so the ends are not quite pure. Row 0 lies at 0.005 of
    // the height, and row 50 at 0.505, where red is 255 × 0.495, about 126, and blue about 129.
    EXPECT_TRUE(colorIs(image, 5, 0, {254, 0, 1, 255}, 4));
    EXPECT_TRUE(colorIs(image, 5, 99, {1, 0, 254, 255}, 4));
    EXPECT_TRUE(colorIs(image, 5, 50, {126, 0, 129, 255}, 4));
}

TEST_F(GradientLayerTest, FollowsStartEndPointsAndLocations) {
    auto gradient = GradientLayer::make();
    gradient->setFrame({0, 0, 100, 10});
    gradient->setColors({gfx::colors::black, gfx::colors::white, gfx::colors::white});
    gradient->setLocations({0, 0.5, 1});
    gradient->setStartPoint({0, 0.5});
    gradient->setEndPoint({1, 0.5});
    const auto image = gradient->renderToImage(1);
    // Start and end points are fractions of the layer's size. Column 25 is about halfway to the
    // white stop at 0.5, hence mid grey; column 75 is past that stop.
    EXPECT_TRUE(colorIs(image, 25, 5, {128, 128, 128, 255}, 4));
    EXPECT_TRUE(colorIs(image, 75, 5, uitest::kWhite));
    // The same gradient radially: white at the rim, black at the centre.
    gradient->setType(GradientLayer::Type::radial);
    gradient->setStartPoint({0.5, 0.5});
    gradient->setEndPoint({1, 1});
    const auto radial = gradient->renderToImage(1);
    // The pixel's centre is slightly off the gradient's centre, so it is dark but not fully black.
    EXPECT_LT(uitest::pixel(radial, 50, 5).r, 60);
    EXPECT_TRUE(colorIs(radial, 99, 5, uitest::kWhite));
}

TEST_F(GradientLayerTest, ColoursAnimateBetweenLists) {
    auto gradient = GradientLayer::make();
    gradient->setFrame({0, 0, 10, 10});
    gradient->setColors({gfx::colors::black, gfx::colors::black});
    auto shift = BasicAnimation::make("colors");
    shift->setToValue(std::vector<gfx::Color>{gfx::colors::white, gfx::colors::white});
    shift->setDuration(1);
    gradient->addAnimation(shift);
    time.advance(0.5);
    // Half of the one-second animation has passed, so black to white stands near 128. The running
    // value is read from presentation().
    const auto image = gradient->presentation()->renderToImage(1);
    EXPECT_TRUE(colorIs(image, 5, 5, {128, 128, 128, 255}, 3));
}

}  // namespace
}  // namespace ui
