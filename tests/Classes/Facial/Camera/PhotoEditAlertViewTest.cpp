// The face flows' alert from its interface file: the layouts by style, the texts by key, the taps
// reported to the delegate, the title's line height by screen width, and how styles 1 and 2 look.

#include "Classes/Facial/Camera/PhotoEditAlertView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/ViewController.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

// All three callbacks write to one list, so a test can check the order of taps across buttons as
// well as their number.
class RecordingDelegate : public PhotoEditAlertDelegate {
public:
    void onAlertConfirm() override { calls.push_back("confirm"); }
    void onAlertNegative() override { calls.push_back("negative"); }
    void onAlertPositive() override { calls.push_back("positive"); }
    std::vector<std::string> calls;
};

// Puts a freshly loaded alert on a plain screen for each test. Tests call configure() with a style
// and four text keys, then read the buttons and title, tap them through the host, or compare a
// rendered picture.
class PhotoEditAlertViewTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        open();
    }
    void TearDown() override {
        // Gives timed work a second to finish while the alert and host are still there.
        host->advance(1);
        alert.reset();
        host.reset();
        ScreenTest::TearDown();
    }
    // A host screen with the alert over the whole window, as the photo edit screen shows it.
    void open() {
        host = std::make_unique<shell::HeadlessHost>();
        screen = ui::make<ui::ViewController>();
        host->window().setRootViewController(screen);
        host->window().makeKeyAndVisible();
        host->pump();
        alert = PhotoEditAlertView::loadFromNib();
        // A failed load stops here, before the null alert is used.
        ASSERT_TRUE(alert);
        // The host was pumped once before this, so the screen's bounds are ready to be taken as
        // the alert's frame.
        alert->setFrame(screen->view()->bounds());
        alert->del = delegate;
        screen->view()->addSubview(alert);
        host->pump();
    }
    void settle() {
        host->advance(0.1);
        host->pump();
    }
    // Looks at the view's own hidden flag, not its parents', and counts a null view as not shown.
    static bool shown(const std::shared_ptr<ui::View>& view) { return view && !view->isHidden(); }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<PhotoEditAlertView> alert;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(PhotoEditAlertViewTest, TheStyleChoosesTheButtons) {
    struct Case {
        // Styles are plain numbers, which lets the table include 7, a value without a layout of
        // its own.
        PhotoEditAlertStyle style;
        bool confirm, twoButtons, close;
        gfx::TextAlignment alignment;
    };
    // The close button, once shown by style 2, stays as it is for styles 0 and 1.
    const Case cases[] = {
        {0, true, false, false, gfx::TextAlignment::left},  {1, false, true, false, gfx::TextAlignment::left},
        {2, true, false, true, gfx::TextAlignment::center}, {7, false, true, true, gfx::TextAlignment::left},
        {0, true, false, true, gfx::TextAlignment::left},
    };
    // One alert goes through all rows, so their order is part of the test. Style 7 gets the
    // two-button layout and still has the close button that style 2 turned on; the last row
    // repeats style 0 and differs from the first in just that button.
    for (const auto& c : cases) {
        alert->configure(c.style, "Request_photo_permission", "", "", "");
        EXPECT_EQ(shown(alert->confirmButton()), c.confirm) << int(c.style);
        EXPECT_EQ(shown(alert->twoButtonLayout()), c.twoButtons) << int(c.style);
        EXPECT_EQ(shown(alert->closeButton()), c.close) << int(c.style);
        EXPECT_EQ(alert->titleL()->attributedText().paragraphStyle().alignment, c.alignment) << int(c.style);
    }
}

TEST_F(PhotoEditAlertViewTest, AnEmptyKeyKeepsTheButtonsTitle) {
    // The keys after the style are title, confirm, negative and positive.
    alert->configure(1, "Request_photo_permission", "", "Second_Alert_Left_Title",
                     "Second_Alert_Right_Title");
    EXPECT_EQ(alert->negtiveB()->title(ui::ControlState::normal), "Cancel");
    EXPECT_EQ(alert->positiveB()->title(ui::ControlState::normal), "Settings");
    EXPECT_EQ(alert->titleL()->attributedText().text(),
              "Please allow photo access in Settings so that you can choose or save photos.");
    alert->configure(0, "Request_camera_permission", "Second_Alert_Right_Title", "", "");
    // With every button key empty, confirm keeps the "Settings" set one call earlier, and negative
    // keeps the "Cancel" from the first call of the test.
    alert->configure(0, "Request_camera_permission", "", "", "");
    EXPECT_EQ(alert->confirmButton()->title(ui::ControlState::normal), "Settings");
    EXPECT_EQ(alert->negtiveB()->title(ui::ControlState::normal), "Cancel");
}

TEST_F(PhotoEditAlertViewTest, TapsReachTheDelegateAndLeaveTheViewUp) {
    // Style 2 shows close and confirm together. The negative and positive buttons need the switch
    // to style 1 below, and each switch is settled before the taps so that the buttons are laid
    // out.
    alert->configure(2, "Request_photo_permission", "Second_Alert_Right_Title", "", "");
    settle();
    ASSERT_TRUE(host->tap(*alert->closeButton()));
    ASSERT_TRUE(host->tap(*alert->confirmButton()));
    alert->configure(1, "Request_photo_permission", "", "Second_Alert_Left_Title",
                     "Second_Alert_Right_Title");
    settle();
    ASSERT_TRUE(host->tap(*alert->negtiveB()));
    ASSERT_TRUE(host->tap(*alert->positiveB()));
    // "confirm" appears twice because the close button reports the same callback as the confirm
    // button.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"confirm", "confirm", "negative", "positive"}));
    EXPECT_TRUE(alert->superview());
    EXPECT_FALSE(alert->isHidden());
    // A delegate that has gone hears nothing, and nothing breaks.
    delegate.reset();
    // The fixture's reference was the one keeping the recorder alive, so this tap reaches an alert
    // whose delegate is gone.
    ASSERT_TRUE(host->tap(*alert->positiveB()));
}

TEST_F(PhotoEditAlertViewTest, TheTitlesLineHeightFollowsTheScreenWidth) {
    struct Case {
        double width;
        double lineHeight;
    };
    // The line height is 21 at a width of 414 and scales with the width: 21 * 375 / 414 is about
    // 19.02.
    for (const Case c : {Case{414, 21}, Case{375, 21 * 375.0 / 414}}) {
        testsupport::TempHome fresh;
        // The width is set before the view is loaded and configured, because the paragraph style
        // is built from it. The shared alert was made for another screen, so each case loads its
        // own.
        setScreen(c.width, 812, 3);
        auto view = PhotoEditAlertView::loadFromNib();
        view->configure(0, "Request_photo_permission", "", "", "");
        EXPECT_NEAR(view->titleL()->attributedText().paragraphStyle().minimumLineHeight, c.lineHeight, 1e-9)
            << c.width;
    }
    // Checks the arithmetic of the expected value, not the view.
    EXPECT_NEAR(21 * 375.0 / 414, 19.02, 0.01);
}

TEST_F(PhotoEditAlertViewTest, LooksAsItShould) {
    struct Case {
        PhotoEditAlertStyle style;
        const char* golden;
    };
    // Style 1 is drawn before style 2, so the close button, which stays on once shown, is missing
    // from the first picture and present in the second.
    for (const Case c : {Case{1, "photo-edit-alert-two-buttons"}, Case{2, "photo-edit-alert-close"}}) {
        // Every button gets a text here, though each style shows just its own: "Cancel" and
        // "Settings" for style 1, a single "Settings" for style 2.
        alert->configure(c.style, "Request_photo_permission", "Second_Alert_Right_Title",
                         "Second_Alert_Left_Title", "Second_Alert_Right_Title");
        settle();
        settle();
        // An expectation rather than an assertion, so a mismatch in the first picture still lets
        // the second be compared.
        EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), c.golden));
    }
}

}  // namespace
