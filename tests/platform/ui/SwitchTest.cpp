/*
 * Drives one switch in a window with raw touches, a change from code and a tap while it is
 * disabled, and counts valueChanged actions along the way. The steps share the switch, so each one
 * starts from the state the step before left behind.
 */
#include "platform/ui/Switch.h"

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class SwitchTest : public uitest::UiTest {};

TEST_F(SwitchTest, ATapTurnsItOverAndTheThumbSlidesOnTheClock) {
    auto window = make<Window>();
    auto control = make<Switch>(gfx::Rect(10, 10, 200, 200));
    window->addSubview(control);
    // The requested 200 by 200 is not kept; only the origin is.
    EXPECT_EQ(control->frame(), gfx::Rect(10, 10, 51, 31));
    int changes = 0;
    control->addAction([&](Control&) { ++changes; }, ControlEvents::valueChanged);
    window->sendTouch(TouchPhase::began, 1, {30, 25});
    window->sendTouch(TouchPhase::ended, 1, {30, 25});
    EXPECT_TRUE(control->isOn());
    EXPECT_EQ(changes, 1);
    // The view's own frame is at its end position at once; the slide shows only in the
    // presentation layer read below.
    EXPECT_EQ(control->thumbView()->frame().maxX(), 49);
    time.advance(Switch::kAnimationDuration / 2);
    const double halfway = control->thumbView()->layer().presentationOrSelf()->frame().maxX();
    EXPECT_GT(halfway, 29);
    EXPECT_LT(halfway, 49);
    time.advance(Switch::kAnimationDuration);
    const auto image = window->renderImage(1);
    EXPECT_TRUE(uitest::colorIs(image, 14, 25, gfx::RGBA8{52, 199, 89, 255}, 4));

    // A drag towards the off end turns it off; setting from code tells nothing.
    window->sendTouch(TouchPhase::began, 1, {50, 25});
    window->sendTouch(TouchPhase::moved, 1, {15, 25});
    window->sendTouch(TouchPhase::ended, 1, {15, 25});
    EXPECT_FALSE(control->isOn());
    control->setOn(true);
    // The tap and the drag count, the call to setOn() does not.
    EXPECT_EQ(changes, 2);
    control->setEnabled(false);
    window->sendTouch(TouchPhase::began, 1, {30, 25});
    window->sendTouch(TouchPhase::ended, 1, {30, 25});
    // Still on from setOn(): the tap on the disabled switch changed nothing.
    EXPECT_TRUE(control->isOn());
}

}  // namespace
}  // namespace ui
