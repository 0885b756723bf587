/*
 * Exercises the mail composer with taps on its buttons, with a sending failure, with a result
 * scheduled for later, and through mailto addresses opened by the application. Composers made by
 * compose() report to a Recorder, which stores the outcome and dismisses the composer, so that the
 * screen is free for the next one. Sent and saved messages are looked up in an outbox that belongs
 * to the class and is shared by the composers.
 */
#include "platform/system/MailComposer.h"

#include <gtest/gtest.h>

#include "platform/system/SystemServices.h"
#include "platform/ui/Application.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace sys {
namespace {

// Adds one entry to both lists for each finished composer, so an index means the same composer in
// either. A result without an error is stored as an empty optional.
class Recorder : public MailComposeDelegate {
public:
    void mailComposeControllerDidFinish(MailComposeViewController& controller,
                                        MailComposeResult result,
                                        const std::optional<std::string>& error) override {
        results.push_back(result);
        errors.push_back(error);
        controller.dismissViewController(true);
    }
    std::vector<MailComposeResult> results;
    std::vector<std::optional<std::string>> errors;
};

class MailComposerTest : public systemtest::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        screen = ui::make<ui::ViewController>();
        host->window().setRootViewController(screen);
        host->pump();
        recorder = std::make_shared<Recorder>();
    }
    std::shared_ptr<MailComposeViewController> compose() {
        auto c = ui::make<MailComposeViewController>();
        c->setToRecipients({"support@example.com"});
        c->setSubject("Feedback");
        c->setMessageBody("SystemVersion:17.0\nSubject:", false);
        c->setMailComposeDelegate(recorder);
        c->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
        return c;
    }

    std::shared_ptr<ui::ViewController> screen;
    // Held here so that the recorder lives through the whole test, whatever kind of reference the
    // composer keeps to its delegate.
    std::shared_ptr<Recorder> recorder;
};

TEST_F(MailComposerTest, EachButtonEndsWithItsResult) {
    struct Case {
        const char* button;
        MailComposeResult result;
        bool inOutbox;
    };
    const Case cases[] = {
        {"Send", MailComposeResult::sent, true},
        {"Save Draft", MailComposeResult::saved, true},
        {"Cancel", MailComposeResult::cancelled, false},
    };
    // Runs on across the rows, because the composers share one outbox: 1 after "Send", 2 after
    // "Save Draft" and still 2 after "Cancel".
    std::size_t outbox = 0;
    for (const auto& c : cases) {
        auto composer = compose();
        screen->presentViewController(composer, false);
        host->pump();
        auto button = std::string(c.button) == "Send"     ? composer->sendButton()
                      : std::string(c.button) == "Cancel" ? composer->cancelButton()
                                                          : composer->saveButton();
        ASSERT_TRUE(host->tap(*button)) << c.button;
        // The recorder starts an animated dismissal. It needs time on the clock to end, and only
        // then does the screen present nothing.
        host->advance(0.5);
        EXPECT_EQ(recorder->results.back(), c.result) << c.button;
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        outbox += c.inOutbox ? 1 : 0;
        EXPECT_EQ(MailComposeViewController::outbox().size(), outbox);
    }
    EXPECT_EQ(MailComposeViewController::outbox().front().to,
              std::vector<std::string>{"support@example.com"});
    EXPECT_EQ(MailComposeViewController::outbox().front().subject, "Feedback");
}

TEST_F(MailComposerTest, FailingAndScriptedResults) {
    MailComposeViewController::setSendingFails(true);
    auto composer = compose();
    screen->presentViewController(composer, false);
    // Ends the composer directly, without a tap. It asks for "sent", but with sending set to fail
    // the delegate gets "failed" and an error, and nothing enters the outbox.
    composer->finish(MailComposeResult::sent);
    EXPECT_EQ(recorder->results.back(), MailComposeResult::failed);
    EXPECT_TRUE(recorder->errors.back().has_value());
    EXPECT_TRUE(MailComposeViewController::outbox().empty());
    host->advance(0.5);

    MailComposeViewController::setSendingFails(false);
    // The 2 is a delay in seconds on the test's clock. After 1 s the recorder still has only the
    // failure from above; after 2.5 s the scripted result has come.
    MailComposeViewController::setScriptedResult(MailComposeResult::saved, 2);
    screen->presentViewController(compose(), true);
    host->advance(1);
    EXPECT_EQ(recorder->results.size(), 1u);
    host->advance(1.5);
    EXPECT_EQ(recorder->results.back(), MailComposeResult::saved);
    EXPECT_TRUE(MailComposeViewController::canSendMail());
    MailComposeViewController::setCanSendMail(false);
    EXPECT_FALSE(MailComposeViewController::canSendMail());
}

TEST_F(MailComposerTest, MailtoAddressesOpenTheComposer) {
    // Commas separate the recipients and the query gives the other fields. Percent escapes are
    // decoded, so %20 becomes a space and %0A a line break.
    auto parsed = parseMailto(
        "mailto:a@example.com,b@example.com?subject=Hello%20there&body=Line%0A2&cc=c@example.com");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->to, (std::vector<std::string>{"a@example.com", "b@example.com"}));
    EXPECT_EQ(parsed->cc, std::vector<std::string>{"c@example.com"});
    EXPECT_EQ(parsed->subject, "Hello there");
    EXPECT_EQ(parsed->body, "Line\n2");
    EXPECT_FALSE(parseMailto("https://example.com"));

    auto& app = ui::Application::shared();
    // Nothing opens mailto addresses until installSystemServices has run, so this check has to
    // come before that call.
    EXPECT_FALSE(app.canOpenURL("mailto://"));
    installSystemServices();
    EXPECT_TRUE(app.canOpenURL("mailto://"));
    bool opened = false;
    app.openURL("mailto://", [&](bool ok) { opened = ok; });
    host->advance(0.5);
    EXPECT_TRUE(opened);
    // This composer was not made by compose(), so the recorder is not its delegate; Cancel has to
    // close it all the same.
    auto composer = std::dynamic_pointer_cast<MailComposeViewController>(screen->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_TRUE(composer->message().to.empty());
    host->tap(*composer->cancelButton());
    host->advance(0.5);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace sys
