#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace sys {

class MailComposeViewController;

enum class MailComposeResult { cancelled = 0, saved = 1, sent = 2, failed = 3 };

// Told how the composer ended; it is the delegate's part to dismiss the composer. Held weakly.
class MailComposeDelegate {
public:
    virtual ~MailComposeDelegate() = default;
    virtual void mailComposeControllerDidFinish(MailComposeViewController& controller,
                                                MailComposeResult result,
                                                const std::optional<std::string>& error) = 0;
};

// The system's mail composer, standing in for the person's mail account.
//
// It shows the message as a form (to, cc, subject and body) with Cancel, Save Draft and Send.
// Send records the message in the outbox and reports sent; Save Draft records it and reports
// saved; Cancel reports cancelled. When sending is made to fail, Send reports failed with an
// error. The delegate hears the result and dismisses the composer; without a delegate the
// composer dismisses itself. canSendMail() is whether a mail account is set up (on by default;
// "system": {"mail": {"canSendMail": false}} in the settings turns it off).
//
// Scripting: setScriptedResult() makes the next composer answer itself after a delay on the
// clock ("mail": {"result": "sent", "delay": seconds} in the settings). Main thread only.
class MailComposeViewController : public ui::ViewController {
public:
    struct Message {
        std::vector<std::string> to;
        std::vector<std::string> cc;
        std::vector<std::string> bcc;
        std::string subject;
        std::string body;
        bool isHTML = false;
        MailComposeResult result = MailComposeResult::cancelled;
    };

    MailComposeViewController();

    [[nodiscard]] static bool canSendMail();
    static void setCanSendMail(bool can);
    static void setSendingFails(bool fails);
    static void setScriptedResult(std::optional<MailComposeResult> result, double delaySeconds = 0);
    // Messages sent or saved, oldest first.
    [[nodiscard]] static const std::vector<Message>& outbox();
    static void resetForTesting();

    void setToRecipients(std::vector<std::string> recipients);
    void setCcRecipients(std::vector<std::string> recipients);
    void setBccRecipients(std::vector<std::string> recipients);
    void setSubject(std::string subject);
    void setMessageBody(std::string body, bool isHTML);
    [[nodiscard]] const Message& message() const { return message_; }
    [[nodiscard]] std::shared_ptr<MailComposeDelegate> mailComposeDelegate() const {
        return delegate_.lock();
    }
    void setMailComposeDelegate(std::weak_ptr<MailComposeDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Ends the composer as its buttons do.
    void finish(MailComposeResult result);
    [[nodiscard]] std::shared_ptr<ui::Button> cancelButton() const { return cancel_; }
    [[nodiscard]] std::shared_ptr<ui::Button> saveButton() const { return save_; }
    [[nodiscard]] std::shared_ptr<ui::Button> sendButton() const { return send_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    class FormView;
    void layoutForm();
    void refresh();

    Message message_;
    std::weak_ptr<MailComposeDelegate> delegate_;
    bool finished_ = false;
    foundation::TaskHandle scriptEntry_;
    std::shared_ptr<ui::View> bar_;
    std::shared_ptr<ui::Button> cancel_;
    std::shared_ptr<ui::Button> save_;
    std::shared_ptr<ui::Button> send_;
    std::shared_ptr<ui::Label> heading_;
    std::shared_ptr<ui::Label> fields_;
    std::shared_ptr<ui::Label> body_;
};

}  // namespace sys
