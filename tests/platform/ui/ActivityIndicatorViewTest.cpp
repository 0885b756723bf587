/*
 * Checks the spinner's visibility, rotation and drawing. Starting shows it and adds a layer
 * animation that follows the manual clock; stopping removes the animation and, by default, hides
 * the view.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class ActivityIndicatorViewTest : public uitest::UiTest {};

TEST_F(ActivityIndicatorViewTest, HidesWhenStoppedAndTurnsWhileAnimating) {
    auto spinner = make<ActivityIndicatorView>(ActivityIndicatorStyle::large);
    EXPECT_EQ(spinner->frame().size, (gfx::Size{37, 37}));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_TRUE(spinner->isAnimating());
    // Reads the angle from the presentation layer, which reflects the running animation at the
    // current time. Each call fetches it again, so the values before and after the clock moves can
    // differ.
    const auto angle = [&] {
        return std::get<double>(*spinner->layer().presentation()->valueForKeyPath("transform.rotation.z"));
    };
    const double before = angle();
    time.advance(0.5);
    EXPECT_NE(angle(), before);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_FALSE(spinner->layer().hasAnimations());

    // Turning the flag off takes effect at once: the spinner is already stopped, yet it becomes
    // visible.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}

TEST_F(ActivityIndicatorViewTest, DrawsInItsColourAtItsStyleSize) {
    auto spinner = make<ActivityIndicatorView>(ActivityIndicatorStyle::medium);
    EXPECT_EQ(*spinner->intrinsicContentSize().width, 20);
    spinner->setColor(gfx::colors::red);
    spinner->startAnimating();
    // At scale 2 the 20-point spinner covers 40 pixels a side, which sets the loop bounds and puts
    // the centre at pixel (20, 20).
    const auto image = spinner->layer().renderToImage(2);
    bool sawRed = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const auto p = uitest::pixel(image, x, y);
            sawRed = sawRed || (p.a > 200 && p.r > 200 && p.g < 40);
        }
    }
    EXPECT_TRUE(sawRed);
    EXPECT_EQ(uitest::pixel(image, 20, 20).a, 0);  // the hub is empty
}

}  // namespace
}  // namespace ui
