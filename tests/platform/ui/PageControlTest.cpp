/*
 * Checks that taps on a page control step one page towards the tapped side and notify the targets,
 * while changes from code stay silent and are clamped. A second test reads the dots' colours from
 * a rendered image and checks when the control hides.
 */
#include "platform/ui/PageControl.h"

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class PageControlTest : public uitest::UiTest {};

TEST_F(PageControlTest, TapsBesideTheCurrentDotTurnPagesAndTellTheTargets) {
    auto window = make<Window>();
    auto control = make<PageControl>(gfx::Rect(0, 100, 375, 37));
    window->addSubview(control);
    control->setNumberOfPages(5);
    // Done before the action is added, and the starting page is in the middle so that there is
    // room to step both ways.
    control->setCurrentPage(2);
    int changes = 0;
    control->addAction([&](Control&) { ++changes; }, ControlEvents::valueChanged);
    // The control covers y 100 to 137, so 118 is about its middle, and only x decides the
    // direction.
    auto tap = [&](double x) {
        window->sendTouch(TouchPhase::began, 1, {x, 118});
        window->sendTouch(TouchPhase::ended, 1, {x, 118});
    };
    tap(300);
    EXPECT_EQ(control->currentPage(), 3);
    tap(20);
    tap(20);
    EXPECT_EQ(control->currentPage(), 1);
    // One step to the right and two to the left: 2 to 3, then 3 to 1, each telling the target
    // once.
    EXPECT_EQ(changes, 3);
    // Setting from code, and past the ends, tells nothing and clamps.
    control->setCurrentPage(9);
    // Five pages are numbered 0 to 4, so 9 becomes 4.
    EXPECT_EQ(control->currentPage(), 4);
    // Already on the last page, the tap changes nothing, so no event may be sent.
    tap(360);
    EXPECT_EQ(changes, 3);
    // Five dots of 7 and four gaps of 9 give a width of 71.
    EXPECT_EQ(PageControl::sizeForNumberOfPages(5), (gfx::Size{5 * 7 + 4 * 9, 37}));
}

TEST_F(PageControlTest, DrawsTheCurrentDotInItsColourAndHidesAlone) {
    auto control = make<PageControl>(gfx::Rect(0, 0, 100, 37));
    control->setNumberOfPages(3);
    control->setCurrentPage(1);
    control->setPageIndicatorTintColor(gfx::Color(0, 0, 1, 1));
    control->setCurrentPageIndicatorTintColor(gfx::Color(1, 0, 0, 1));
    const auto image = control->renderToImage(1);
    // Asks the control for the dots' places, so the check does not depend on its spacing.
    const gfx::Point first = control->dotRect(0).center();
    const gfx::Point current = control->dotRect(1).center();
    EXPECT_TRUE(uitest::colorIs(image, int(first.x), int(first.y), uitest::kBlue, 30));
    EXPECT_TRUE(uitest::colorIs(image, int(current.x), int(current.y), uitest::kRed, 30));
    control->setHidesForSinglePage(true);
    EXPECT_FALSE(control->isHidden());
    control->setNumberOfPages(1);
    // Changing the number of pages has to update the hidden state by itself, with the option
    // already on.
    EXPECT_TRUE(control->isHidden());
}

}  // namespace
}  // namespace ui
