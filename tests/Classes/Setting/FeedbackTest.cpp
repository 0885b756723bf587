// The feedback screen from its interface file: the hint over the field, the return key, a
// pre-filled message, the mail it composes and where each of the composer's results leads, and the
// alert on a device without a mail account.

#include "Classes/Setting/UI/ViewController/Feedback.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Classes/Setting/Helper/FeedbackMail.h"
#include "core/AppSettings.h"
#include "platform/ui/AlertController.h"
#include "tests/Classes/Setting/SettingTest.h"

namespace {

using settingtest::ChangedBundle;
using settingtest::SettingScreensTest;

// Drives the feedback screen as a user would, through its field, its send button and whatever it
// presents. The fixture opens the screen on top of home and keeps a pointer to it, which the
// helpers use, so a test must open it before sending. Sending presents either a mail composer or,
// without a mail account, an alert. The tests then finish the composer or choose an action and
// check which screen is left on top.
constexpr const char* kDeviceLines =
    "SystemVersion:16.4\nPhoneModel:Apple#iPhone "
    "XS\nAppVersionName:1.0.0\nAppVersionCode:100\nCountry:en_GB\n";

class FeedbackTest : public SettingScreensTest {
protected:
    // Gives up the keyboard before the base class tears down. Both checks are needed: one test
    // never opens a screen, and the field is null until the view is loaded.
    void TearDown() override {
        if (screen && screen->textView()) {
            (void)screen->textView()->resignFirstResponder();
        }
        SettingScreensTest::TearDown();
    }
    std::shared_ptr<Feedback> open(std::string emailContent = {}) {
        screen = Feedback::fromInterfaceFile();
        // Has to be set before the push, since the message is taken over when the view loads.
        screen->emailContent = std::move(emailContent);
        return push(screen);
    }
    void tapSend() {
        // A failed assertion leaves only this helper, not the calling test, so callers check for
        // themselves what was presented. The second that follows lets the presentation finish.
        ASSERT_TRUE(host->tap(*screen->nav()->otherButton()));
        host->advance(1);
    }
    [[nodiscard]] bool hintShown() const { return !screen->inputTip()->isHidden(); }

    std::shared_ptr<Feedback> screen;
};

TEST_F(FeedbackTest, TheFileConnectsEveryOutletAndTheBarSitsInItsContainer) {
    open();
    EXPECT_TRUE(screen->txBGView() && screen->inputTip() && screen->navView() && screen->textView() &&
                screen->bgView() && screen->bottomLab());
    EXPECT_TRUE(screen->bgWidth() && screen->bgHeight());
    EXPECT_DOUBLE_EQ(screen->bgWidth().constant(), 375);
    EXPECT_EQ(screen->nav()->superview(), screen->navView().get());
    EXPECT_EQ(screen->nav()->title()->text(), "Feedback");
}

TEST_F(FeedbackTest, TheHintShowsExactlyWhileTheFieldIsEmpty) {
    open();
    auto field = screen->textView();
    struct Step {
        const char* name;
        std::function<void()> act;
        bool hint;
    };
    // The steps share one field and each starts from the text and focus the previous one left, so
    // their order matters. The first shows that focus alone does not hide the hint; only text
    // does.
    const Step steps[] = {
        {"begin with an empty field", [&] { ASSERT_TRUE(field->becomeFirstResponder()); }, true},
        {"type one character", [&] { field->insertText("a"); }, false},
        {"delete it", [&] { field->deleteBackward(); }, true},
        {"type and end",
         [&] {
             field->insertText("b");
             (void)field->resignFirstResponder();
         },
         false},
        {"begin with text", [&] { ASSERT_TRUE(field->becomeFirstResponder()); }, false},
        {"delete all and end",
         [&] {
             // One deletion empties the field, as only the "b" of the earlier step is left in it.
             field->deleteBackward();
             (void)field->resignFirstResponder();
         },
         true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(hintShown(), step.hint);
    }
}

TEST_F(FeedbackTest, ReturnClosesTheKeyboardButPastedLinesStay) {
    open();
    auto field = screen->textView();
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("first\nsecond");
    EXPECT_EQ(field->text(), "first\nsecond");
    // A newline that arrives alone is taken as the return key: it is not inserted and the keyboard
    // closes. The same character inside a longer text, as above, stays.
    field->insertText("\n");
    EXPECT_EQ(field->text(), "first\nsecond");
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(FeedbackTest, AMessageGivenBeforeLoadFillsTheFieldAndFocusesIt) {
    open("Too many ads; Crashes");
    EXPECT_EQ(screen->textView()->text(), "Too many ads; Crashes");
    EXPECT_TRUE(screen->textView()->isFirstResponder());
    EXPECT_FALSE(hintShown());
}

TEST_F(FeedbackTest, SendComposesTheMailToTheSupportMailbox) {
    struct Case {
        const char* typed;
        std::string body;
    };
    // An empty field is still sent; the body then ends with the bare "Subject:" label.
    const Case cases[] = {
        {"", std::string(kDeviceLines) + "Subject:"},
        {"Two\nlines", std::string(kDeviceLines) + "Subject:Two\nlines"},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        screen->textView()->setText(c.typed);
        tapSend();
        auto composer = presentedAs<sys::MailComposeViewController>();
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->message().subject, "Feedback");
        EXPECT_EQ(composer->message().to, (std::vector<std::string>{feedbackmail::supportMailbox()}));
        EXPECT_FALSE(feedbackmail::supportMailbox().empty());
        EXPECT_EQ(composer->message().body, c.body);
        EXPECT_FALSE(composer->message().isHTML);
        // Cancelling is the one result that stays on this screen, so the next case can send from
        // it again.
        composer->finish(sys::MailComposeResult::cancelled);
        host->advance(1);
        // Fatal, because a composer still on screen would spoil the next case.
        ASSERT_EQ(presented(), nullptr);
    }
}

TEST_F(FeedbackTest, AVersionMissingFromTheInformationFileLeavesItsLabelBare) {
    // The change applies while this object lives. "CFBundleVersion" feeds the AppVersionCode line,
    // whose label must remain, so the body keeps the same lines in the same order.
    ChangedBundle bundle([](nlohmann::json& info, nlohmann::json&) { info.erase("CFBundleVersion"); });
    EXPECT_EQ(feedbackmail::feedbackBody("x"),
              "SystemVersion:16.4\nPhoneModel:Apple#iPhone XS\nAppVersionName:1.0.0\nAppVersionCode:\n"
              "Country:en_GB\nSubject:x");
}

TEST_F(FeedbackTest, ACancelledMailStaysAndEveryOtherResultGoesHome) {
    struct Case {
        sys::MailComposeResult result;
        bool staysOnFeedback;
    };
    const Case cases[] = {
        {sys::MailComposeResult::cancelled, true},
        {sys::MailComposeResult::sent, false},
        {sys::MailComposeResult::saved, false},
        {sys::MailComposeResult::failed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        // The first round has no screen yet, and every result but cancelled has gone back to home,
        // so a new one is opened. After a cancelled mail the same screen is used again.
        if (top() != screen || !screen) {
            open();
        }
        screen->textView()->setText("Kept text");
        tapSend();
        auto composer = presentedAs<sys::MailComposeViewController>();
        ASSERT_TRUE(composer);
        composer->finish(c.result);
        host->advance(1);
        EXPECT_EQ(presented(), nullptr);
        if (c.staysOnFeedback) {
            EXPECT_EQ(top(), screen);
            EXPECT_EQ(screen->textView()->text(), "Kept text");
        } else {
            EXPECT_EQ(top(), home);
        }
    }
}

TEST_F(FeedbackTest, WithoutAMailAccountTheAlertOffersTheMailApp) {
    // Set before sending, because the send button decides between composer and alert.
    sys::MailComposeViewController::setCanSendMail(false);
    open();
    tapSend();
    auto alert = presentedAs<ui::AlertController>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), localizedString("FEEDBACK_PAGE_EMAIL_TITLE"));
    EXPECT_EQ(alert->message(), localizedString("FEEDBACK_PAGE_EMAIL_CONTENT"));
    // Fatal, since the lines below index both actions: the first opens the mail app, the second
    // cancels.
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[1]->style(), ui::AlertActionStyle::cancel);
    alert->chooseAction(alert->actions()[0]);
    host->advance(1);
    // The mail app is asked for; without an account it has nothing to open, and the screen stays.
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, "mailto://");
    // The request is recorded even though nothing could open it.
    EXPECT_FALSE(opened[0].opened);
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(top(), screen);
}

}  // namespace
