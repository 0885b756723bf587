/*
 * Shows alerts loaded from their nib in a key window and presses their buttons with touches sent
 * through that window, on the manual clock. A button's callback writes a word to the shared log,
 * so the log tells which callbacks ran and in what order. The remaining cases look at what closing
 * removes, how the panel is laid out around its message, and whether a removed alert is freed.
 */
#include "Classes/Common/UI/Widget/AlertView.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/Classes/Common/CommonTest.h"

namespace {

class AlertViewTest : public CommonTest {
protected:
    void SetUp() override {
        CommonTest::SetUp();
        window = ui::make<ui::Window>();
        // The close button clears the alerts of the key window, so the window under test has to be
        // that one.
        window->makeKeyAndVisible();
    }

    // Lays the window out at once: tap() aims at the middle of a button's frame, which has to be
    // final before the first touch.
    std::shared_ptr<AlertView> show() {
        auto alert = AlertView::loadFromNib();
        window->addSubview(alert);
        window->layoutIfNeeded();
        return alert;
    }
    // Taps the middle of a view and lets its release animation and the next turn run.
    void tap(const ui::View& view) {
        // Converting to a null view gives window coordinates, so the point is right for a button
        // nested inside the panel.
        const gfx::Point at = view.convertRect(view.bounds(), nullptr).center();
        window->sendTouch(ui::TouchPhase::began, 1, at);
        window->sendTouch(ui::TouchPhase::ended, 1, at);
        time.advance(0.3);
    }

    std::shared_ptr<ui::Window> window;
    std::vector<std::string> log;
};

TEST_F(AlertViewTest, ButtonsReportThroughTheirCallbacksAndLeaveTheAlertUp) {
    auto alert = show();
    alert->infoL()->setText("Leave this reading?");
    alert->noAction = [this] { log.push_back("no"); };
    alert->yesAction = [this] { log.push_back("yes"); };
    alert->positiveAction = [this] { log.push_back("positive"); };

    tap(*alert->yesBtn());
    tap(*alert->noBtn());
    EXPECT_EQ(log, (std::vector<std::string>{"yes", "no"}));

    // The positive button starts hidden, so the two-choice form is swapped for the one-button form
    // before it is tapped.
    alert->noBtn()->setHidden(true);
    alert->yesBtn()->setHidden(true);
    alert->positiveBtn()->setHidden(false);
    tap(*alert->positiveBtn());
    EXPECT_EQ(log, (std::vector<std::string>{"yes", "no", "positive"}));
    EXPECT_EQ(alert->superview(), window.get());

    // An unset callback is skipped.
    alert->positiveAction = nullptr;
    tap(*alert->positiveBtn());
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(AlertViewTest, CloseRemovesEveryAlertOfTheKeyWindow) {
    auto first = show();
    auto second = show();
    auto other = ui::make<ui::View>(gfx::Rect{0, 0, 10, 10});
    window->addSubview(other);
    first->noAction = [this] { log.push_back("no"); };

    // The second alert covers the first and takes the touch, yet both go. The plain view stays,
    // and the first alert's noAction is not run: closing does not count as a "No".
    tap(*second->closeBtn());
    EXPECT_FALSE(first->superview());
    EXPECT_FALSE(second->superview());
    EXPECT_EQ(other->superview(), window.get());
    EXPECT_TRUE(log.empty());
}

TEST_F(AlertViewTest, PanelHoldsItsOutletsWithTheirTexts) {
    auto alert = show();
    EXPECT_EQ(alert->frame(), (gfx::Rect{0, 0, 375, 812}));
    ASSERT_TRUE(alert->mainView() && alert->infoL() && alert->divider() && alert->closeBtn());
    EXPECT_EQ(alert->noBtn()->title(ui::ControlState::normal), "No");
    EXPECT_EQ(alert->yesBtn()->title(ui::ControlState::normal), "Yes");
    EXPECT_EQ(alert->positiveBtn()->title(ui::ControlState::normal), "OK");
    EXPECT_TRUE(alert->positiveBtn()->isHidden());
    EXPECT_TRUE(alert->closeBtn()->currentImage());

    const auto panel = alert->mainView()->frame();
    EXPECT_DOUBLE_EQ(panel.width(), AlertView::kPanelWidth);
    // Half of the 375 × 812 screen: the panel is centred both ways.
    EXPECT_DOUBLE_EQ(panel.midX(), 187.5);
    EXPECT_DOUBLE_EQ(panel.midY(), 406);
    const auto no = alert->noBtn()->frame();
    const auto yes = alert->yesBtn()->frame();
    EXPECT_DOUBLE_EQ(no.width(), yes.width());
    EXPECT_DOUBLE_EQ(no.y(), yes.y());
    EXPECT_GT(no.y(), alert->divider()->frame().maxY());
    EXPECT_DOUBLE_EQ(alert->infoLLeading().constant(), 24);
    EXPECT_DOUBLE_EQ(alert->infoLTrailing().constant(), -24);

    // A longer message grows the panel.
    alert->infoL()->setText(
        "This reading is not saved yet. If you leave now, it is gone for good. Leave anyway?");
    window->layoutIfNeeded();
    EXPECT_GT(alert->mainView()->frame().height(), panel.height());
}

TEST_F(AlertViewTest, ButtonsDoNotKeepTheAlertAlive) {
    std::weak_ptr<AlertView> weak;
    {
        auto alert = show();
        weak = alert;
        alert->removeFromSuperview();
    }
    // Removal drops the window's reference and the end of the block drops the local one, so a
    // button holding its alert strongly would show up here.
    EXPECT_TRUE(weak.expired());
}

}  // namespace
