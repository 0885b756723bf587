/*
 * Checks alerts and action sheets as a user meets them: layout, taps, keys and the order of
 * dismissal and handlers. Each test shows a screen in a navigation controller, and those that test
 * choices record the titles of the actions that ran. Input goes through the window, so hit testing
 * and key routing are covered too. Layout is forced before frames are read, and the clock is moved
 * on before handlers are expected.
 */
#include "platform/ui/AlertController.h"

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "tests/support/ui/ControllerTestSupport.h"

namespace ui {
namespace {

class AlertControllerTest : public uitest::ControllerTest {
protected:
    // A press and release at the middle of a view.
    void tapView(const View& view) {
        // Converting to nullptr gives window coordinates, which is what sendTouch is given here.
        // The view is not called directly, so whatever lies at that point receives the touch.
        const gfx::Point p = view.convertPoint(view.bounds().center(), nullptr);
        window->sendTouch(TouchPhase::began, 3, p);
        window->sendTouch(TouchPhase::ended, 3, p);
    }
};

TEST_F(AlertControllerTest, ATappedActionDismissesTheAlertThenRunsItsHandler) {
    auto a = screen("A");
    showNavigation(a);
    std::vector<std::string> handled;
    auto alert = AlertController::make("Title", "Message");
    alert->addAction(AlertAction::make("Cancel", AlertActionStyle::cancel,
                                       [&](AlertAction& act) { handled.push_back(act.title()); }));
    alert->addAction(AlertAction::make("Delete", AlertActionStyle::destructive,
                                       [&](AlertAction& act) { handled.push_back(act.title()); }));
    // A second cancel action is refused.
    alert->addAction(AlertAction::make("Never", AlertActionStyle::cancel));
    EXPECT_EQ(alert->actions().size(), 2u);
    // Drops the entries from showing the screen, so that the log below covers the presentation
    // alone.
    clearLog();
    a->presentViewController(alert, true);
    time.advance(0.25);
    // The presenting screen stays and hears nothing.
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(a->presentedViewController(), alert);
    window->layoutIfNeeded();

    // Two actions sit side by side, cancel on the left; the panel is centred.
    auto cancel = alert->buttonForAction(*alert->actions()[0]);
    auto destroy = alert->buttonForAction(*alert->actions()[1]);
    ASSERT_TRUE(cancel && destroy);
    EXPECT_LT(cancel->convertPoint({0, 0}, nullptr).x, destroy->convertPoint({0, 0}, nullptr).x);
    EXPECT_EQ(cancel->frame().y(), destroy->frame().y());
    // The window is 375 by 812, so its centre is at 187.5 and 406.
    EXPECT_NEAR(alert->panel()->frame().midX(), 187.5, 1e-9);
    EXPECT_NEAR(alert->panel()->frame().midY(), 406, 1e-9);
    EXPECT_EQ(destroy->titleColor(ControlState::normal), (gfx::Color{1, 59.0 / 255, 48.0 / 255, 1}));

    tapView(*destroy);
    // The handler waits for the alert to be gone.
    EXPECT_TRUE(handled.empty());
    time.advance(0.25);
    EXPECT_EQ(handled, std::vector<std::string>{"Delete"});
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(alert->view()->superview(), nullptr);
    // A second tap during the dismissal would not run anything twice.
    tapView(*destroy);
    // Enough time for a second dismissal to finish; the count must still be 1 after it.
    time.advance(0.3);
    EXPECT_EQ(handled.size(), 1u);
}

TEST_F(AlertControllerTest, ManyActionsStackWithCancelLastAndTheKeyboardChooses) {
    auto a = screen("A");
    showNavigation(a);
    std::vector<std::string> handled;
    auto record = [&](AlertAction& act) { handled.push_back(act.title()); };
    auto alert = AlertController::make("Rate us", std::nullopt);
    alert->addAction(AlertAction::make("Later", AlertActionStyle::cancel, record));
    alert->addAction(AlertAction::make("Love it", AlertActionStyle::defaultStyle, record));
    alert->addAction(AlertAction::make("Not really", AlertActionStyle::defaultStyle, record));
    // Index 1 is \"Love it\". Making it preferred is what Return acts on below.
    alert->setPreferredAction(alert->actions()[1]);
    a->presentViewController(alert, false);
    window->layoutIfNeeded();
    auto later = alert->buttonForAction(*alert->actions()[0]);
    auto love = alert->buttonForAction(*alert->actions()[1]);
    auto notReally = alert->buttonForAction(*alert->actions()[2]);
    // \"Later\" was added first but is drawn last: the cancel action goes to the bottom, while the
    // others keep the order they were added in.
    EXPECT_LT(love->frame().y(), notReally->frame().y());
    EXPECT_LT(notReally->frame().y(), later->frame().y());

    KeyEvent ret;
    ret.key = KeyEvent::kReturn;
    EXPECT_TRUE(window->sendKeyEvent(ret));
    time.advance(0.3);
    EXPECT_EQ(handled, std::vector<std::string>{"Love it"});

    auto second = AlertController::make("Again", "Sure?");
    second->addAction(AlertAction::make("No", AlertActionStyle::cancel, record));
    second->addAction(AlertAction::make("Yes", AlertActionStyle::defaultStyle, record));
    a->presentViewController(second, false);
    // Escape picks the cancel action, which needs no preferred action to be set.
    KeyEvent esc;
    esc.key = KeyEvent::kEscape;
    EXPECT_TRUE(window->sendKeyEvent(esc));
    time.advance(0.3);
    EXPECT_EQ(handled.back(), "No");
}

TEST_F(AlertControllerTest, AnActionSheetRisesFromTheBottomAndATapAboveCancels) {
    auto a = screen("A");
    showNavigation(a);
    std::vector<std::string> handled;
    auto record = [&](AlertAction& act) { handled.push_back(act.title()); };
    auto sheet = AlertController::make(std::nullopt, "Share the result", AlertControllerStyle::actionSheet);
    sheet->addAction(AlertAction::make("Save", AlertActionStyle::defaultStyle, record));
    sheet->addAction(AlertAction::make("Cancel", AlertActionStyle::cancel, record));
    // The action is kept in a variable so that its button can be found later. It is disabled
    // before being added.
    auto disabled = AlertAction::make("Print", AlertActionStyle::defaultStyle, record);
    disabled->setEnabled(false);
    sheet->addAction(disabled);
    a->presentViewController(sheet, true);
    time.advance(0.25);
    window->layoutIfNeeded();
    auto cancel = sheet->buttonForAction(*sheet->actions()[1]);
    const gfx::Rect cancelFrame = cancel->convertRect(cancel->bounds(), nullptr);
    // The cancel button ends 34 points above the bottom of the 812-point window, at 778. The panel
    // with the other actions ends above it, so the two are separate blocks.
    EXPECT_NEAR(cancelFrame.maxY(), 812 - 34, 1e-6);
    EXPECT_GT(sheet->panel()->frame().maxY(), 600);
    EXPECT_LT(sheet->panel()->frame().maxY(), cancelFrame.minY());

    // A tap on a disabled action neither runs its handler nor closes the sheet, which is still up
    // to take the next touch.
    tapView(*sheet->buttonForAction(*disabled));
    time.advance(0.3);
    EXPECT_TRUE(handled.empty());

    // The touch lands outside the sheet's buttons, near the top of the window, and counts as
    // choosing the cancel action: its handler runs and the sheet closes.
    window->sendTouch(TouchPhase::began, 4, {187, 100});
    window->sendTouch(TouchPhase::ended, 4, {187, 100});
    time.advance(0.3);
    EXPECT_EQ(handled, std::vector<std::string>{"Cancel"});
    EXPECT_EQ(a->presentedViewController(), nullptr);
}

TEST_F(AlertControllerTest, OnATabletASheetSitsBesideItsAnchor) {
    // The model is changed before the sheet is created and presented, so the tablet layout applies
    // from the start.
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& f) { f.model = "iPad"; });
    auto a = screen("A");
    showNavigation(a);
    auto anchor = make<View>(gfx::Rect(20, 300, 60, 40));
    a->view()->addSubview(anchor);
    auto sheet = AlertController::make(std::nullopt, std::nullopt, AlertControllerStyle::actionSheet);
    sheet->addAction(AlertAction::make("Save", AlertActionStyle::defaultStyle));
    sheet->addAction(AlertAction::make("Cancel", AlertActionStyle::cancel));
    sheet->setPopoverSourceView(anchor);
    a->presentViewController(sheet, false);
    window->layoutIfNeeded();
    // The anchor's frame is relative to the screen's view, so it is converted to window
    // coordinates before being compared with the panel, which starts 8 points below it.
    const gfx::Rect anchorInWindow = anchor->convertRect(anchor->bounds(), nullptr);
    EXPECT_NEAR(sheet->panel()->frame().minY(), anchorInWindow.maxY() + 8, 1e-6);
    // Beside an anchor the cancel action gets no button, though it remains in the list of actions.
    // Code that looks up a button must therefore allow for null.
    EXPECT_EQ(sheet->buttonForAction(*sheet->actions()[1]), nullptr);
}

}  // namespace
}  // namespace ui
