/*
 * Drives a Control inside a Window with synthetic touches and compares the events it reports, in
 * order. The fixture hooks one closure to each event bit, and each closure appends the event's
 * name to a shared log, with a star when the control was highlighted at that moment, so a single
 * comparison covers both the sequence and the highlight. Touches enter through the window, not the
 * control, so finding the control under the finger is tested as well. Targets, action counts and
 * state flags are checked by calling the control directly.
 */
#include "platform/ui/Control.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

// Expects a single event bit, not a mask. An event without a name of its own becomes "other", so
// it still shows in the log and breaks an exact comparison.
const char* nameOf(ControlEvents e) {
    switch (e) {
        case ControlEvents::touchDown:
            return "down";
        case ControlEvents::touchDownRepeat:
            return "repeat";
        case ControlEvents::touchDragInside:
            return "dragInside";
        case ControlEvents::touchDragOutside:
            return "dragOutside";
        case ControlEvents::touchDragEnter:
            return "enter";
        case ControlEvents::touchDragExit:
            return "exit";
        case ControlEvents::touchUpInside:
            return "upInside";
        case ControlEvents::touchUpOutside:
            return "upOutside";
        case ControlEvents::touchCancel:
            return "cancel";
        default:
            return "other";
    }
}

// A screen-like receiver of control actions.
class Receiver {
public:
    std::vector<std::string> got;
    void tapped(Control&) { got.push_back("tapped"); }
    void pressed() { got.push_back("pressed"); }
};

class ControlTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = make<Window>();
        control = make<Control>(gfx::Rect{100, 100, 100, 50});
        window->addSubview(control);
        // Bits 0 to 8 get a closure each, instead of one closure for the whole mask, because the
        // callback receives only the control and not the event that fired. Capturing event by
        // value gives each closure its own bit.
        for (unsigned bit = 0; bit <= 8; ++bit) {
            const auto event = static_cast<ControlEvents>(1u << bit);
            control->addAction(
                [this, event](Control& c) {
                    // The highlight is read while the event is being sent. That is why a release
                    // logs "upInside" without a star: the highlight is gone before the event goes
                    // out.
                    log.push_back(std::string(nameOf(event)) + (c.isHighlighted() ? "*" : ""));
                },
                event);
        }
    }
    // Touch id 1 is used throughout, so successive calls move the same finger. A negative time
    // means none was given, and the window then gets nullopt.
    void touch(TouchPhase phase, gfx::Point p, double at = -1) {
        window->sendTouch(phase, 1, p, at >= 0 ? std::optional<double>(at) : std::nullopt);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Control> control;
    std::vector<std::string> log;
};

TEST_F(ControlTest, APressSendsDownThenUpInside) {
    touch(TouchPhase::began, {150, 125});
    EXPECT_TRUE(control->isHighlighted());
    EXPECT_TRUE(control->isTracking());
    touch(TouchPhase::ended, {150, 125});
    EXPECT_EQ(log, (std::vector<std::string>{"down*", "upInside"}));
    EXPECT_FALSE(control->isHighlighted());
}

TEST_F(ControlTest, DraggingOutAndBackCrossesTheForgivingEdge) {
    touch(TouchPhase::began, {150, 125});
    touch(TouchPhase::moved, {260, 125});  // 60 points out: still inside the tracking area
    touch(TouchPhase::moved, {300, 125});  // beyond it
    touch(TouchPhase::moved, {310, 125});
    touch(TouchPhase::moved, {160, 125});  // back
    touch(TouchPhase::ended, {160, 125});
    // The control ends at x 200. A move that crosses the edge logs two entries, first the crossing
    // and then the drag: 300 gives "exit" and "dragOutside", 310 only "dragOutside", and 160
    // "enter" and "dragInside". The star is already gone at "exit" and already back at "enter".
    EXPECT_EQ(log, (std::vector<std::string>{"down*", "dragInside*", "exit", "dragOutside", "dragOutside",
                                             "enter*", "dragInside*", "upInside"}));
}

TEST_F(ControlTest, ReleasingOutsideAndCancellingEndWithoutUpInside) {
    touch(TouchPhase::began, {150, 125});
    // One jump from inside to far outside still reports the exit before the drag.
    touch(TouchPhase::moved, {400, 400});
    touch(TouchPhase::ended, {400, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"down*", "exit", "dragOutside", "upOutside"}));
    log.clear();
    touch(TouchPhase::began, {150, 125});
    window->cancelAllTouches();
    EXPECT_EQ(log, (std::vector<std::string>{"down*", "cancel"}));
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_FALSE(control->isTracking());
}

TEST_F(ControlTest, ASecondQuickTapRepeatsTheTouchDown) {
    touch(TouchPhase::began, {150, 125}, 100.0);
    touch(TouchPhase::ended, {150, 125}, 100.1);
    log.clear();
    // This touch comes 0.2 seconds after the last release and 2 points away, which is near enough
    // to count as a second tap. The plain touch down is still sent, ahead of the repeat.
    touch(TouchPhase::began, {152, 125}, 100.3);
    EXPECT_EQ(log, (std::vector<std::string>{"down*", "repeat*"}));
}

TEST_F(ControlTest, DisabledControlsKeepTheTouchButReportNothing) {
    auto under = make<Control>(gfx::Rect{0, 0, 375, 812});
    bool underHeard = false;
    under->addAction([&](Control&) { underHeard = true; }, ControlEvents::allTouchEvents);
    // Index 0 puts this control behind the disabled one, and it covers the touched point. It would
    // hear the touch if the disabled control let it through.
    window->insertSubview(under, 0);
    control->setEnabled(false);
    EXPECT_EQ(control->state(), ControlState::disabled);
    touch(TouchPhase::began, {150, 125});
    touch(TouchPhase::ended, {150, 125});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(underHeard);
}

TEST_F(ControlTest, TargetsAreHeldWeaklyAndRunInOrder) {
    auto first = std::make_shared<Receiver>();
    auto second = std::make_shared<Receiver>();
    std::vector<std::string> order;
    control->addTarget(first, &Receiver::tapped, ControlEvents::touchUpInside);
    control->addAction([&](Control&) { order.push_back("closure"); }, ControlEvents::touchUpInside);
    control->addTarget(second, &Receiver::pressed, ControlEvents::touchUpInside);
    // Four actions: the fixture's own closure for this event, the two targets and the closure
    // added here.
    EXPECT_EQ(control->actionCount(ControlEvents::touchUpInside), 4u);
    // This was the only strong reference, so the target's entry stops counting without a call to
    // removeTarget.
    second.reset();
    EXPECT_EQ(control->actionCount(ControlEvents::touchUpInside), 3u);
    control->sendActionsForControlEvents(ControlEvents::touchUpInside);
    EXPECT_EQ(first->got, std::vector<std::string>{"tapped"});
    EXPECT_EQ(order, std::vector<std::string>{"closure"});
    control->removeTarget(first.get(), ControlEvents::touchUpInside);
    // After the removal the second send reaches the closure again, making two entries in order,
    // while first keeps its single one.
    control->sendActionsForControlEvents(ControlEvents::touchUpInside);
    EXPECT_EQ(first->got.size(), 1u);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(ControlTest, StatesCombine) {
    control->setSelected(true);
    EXPECT_EQ(control->state(), ControlState::selected);
    touch(TouchPhase::began, {150, 125});
    // The highlight lasts only as long as the press and is added to the selected flag, which is
    // untouched by the release.
    EXPECT_EQ(control->state(), ControlState::selected | ControlState::highlighted);
    touch(TouchPhase::ended, {150, 125});
    EXPECT_EQ(control->state(), ControlState::selected);
}

}  // namespace
}  // namespace ui
