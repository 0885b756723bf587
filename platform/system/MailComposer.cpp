/*
 * Shows a message as a form and ends it once through finish(), which a button, a scripted timer or
 * a direct call can reach. The setters store into message_ and refresh() copies that into the
 * labels once the view is loaded; FormView sends layout back to the controller. Sending settings,
 * the scripted result and the outbox sit in one MailState per Environment, shared by the composers
 * that run in it. finish() files the message there first and then tells the delegate, so the
 * delegate finds it in the outbox.
 */
#include "platform/system/MailComposer.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace sys {

namespace {

constexpr gfx::Color kBlue{0, 122.0 / 255, 1, 1};
constexpr gfx::Color kBar{0.97, 0.97, 0.97, 1};
constexpr gfx::Color kGrey{0.45, 0.45, 0.47, 1};

// Shared by the composers of one Environment. scripted holds at most one pending answer, and delay
// is the number of seconds to wait before giving it.
struct MailState {
    bool settingsRead = false;
    bool canSend = true;
    bool fails = false;
    std::optional<MailComposeResult> scripted;
    double delay = 1;
    std::vector<MailComposeViewController::Message> outbox;
};

// Matches the exact, case-sensitive name. Another spelling gives nullopt, which leaves the
// composer unscripted.
std::optional<MailComposeResult> resultFromName(const std::string& name) {
    if (name == "cancelled") {
        return MailComposeResult::cancelled;
    }
    if (name == "saved") {
        return MailComposeResult::saved;
    }
    if (name == "sent") {
        return MailComposeResult::sent;
    }
    if (name == "failed") {
        return MailComposeResult::failed;
    }
    return std::nullopt;
}

MailState& state() {
    auto& s =
        foundation::Environment::current().shared<MailState>(+[] { return std::make_unique<MailState>(); });
    // The settings are read once, on first use. Without the flag a later call would overwrite what
    // setCanSendMail() or setScriptedResult() had stored.
    if (!s.settingsRead) {
        s.settingsRead = true;
        const auto& settings = foundation::Bundle::main()->settings();
        if (settings.contains("system") && settings["system"].contains("mail") &&
            settings["system"]["mail"].is_object()) {
            const auto& m = settings["system"]["mail"];
            s.canSend = m.value("canSendMail", true);
            s.delay = m.value("delay", 1.0);
            if (m.contains("result") && m["result"].is_string()) {
                s.scripted = resultFromName(m["result"].get<std::string>());
            }
        }
    }
    return s;
}

// {"a", "b"} becomes "a, b"; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& item : list) {
        out += (out.empty() ? "" : ", ") + item;
    }
    return out;
}

}  // namespace

// Passes layout on to the controller, which knows where the parts go. The owner is held weakly
// because the controller holds its view, and a strong pointer back would keep both alive. Once the
// controller is gone, layout does nothing.
class MailComposeViewController::FormView final : public ui::View {
public:
    explicit FormView(MailComposeViewController* owner)
        : ui::View(ui::Screen::bounds()), owner_(owner->weak_from_this()) {}
    void layoutSubviews() override {
        if (auto c = std::static_pointer_cast<MailComposeViewController>(owner_.lock())) {
            c->layoutForm();
        }
    }

private:
    std::weak_ptr<ui::Responder> owner_;
};

MailComposeViewController::MailComposeViewController() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    setModalPresentationStyle(ui::ModalPresentationStyle::pageSheet);
}

bool MailComposeViewController::canSendMail() {
    return state().canSend;
}

void MailComposeViewController::setCanSendMail(bool can) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    state().canSend = can;
}

void MailComposeViewController::setSendingFails(bool fails) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    state().fails = fails;
}

void MailComposeViewController::setScriptedResult(std::optional<MailComposeResult> result,
                                                  double delaySeconds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    state().scripted = result;
    // A negative delay counts as 0.
    state().delay = std::max(0.0, delaySeconds);
}

const std::vector<MailComposeViewController::Message>& MailComposeViewController::outbox() {
    return state().outbox;
}

void MailComposeViewController::resetForTesting() {
    // A fresh MailState also clears settingsRead, so the next use reads the settings again and a
    // result scripted there is armed once more.
    state() = MailState{};
}

void MailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    message_.to = std::move(recipients);
    refresh();
}

void MailComposeViewController::setCcRecipients(std::vector<std::string> recipients) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    message_.cc = std::move(recipients);
    refresh();
}

void MailComposeViewController::setBccRecipients(std::vector<std::string> recipients) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    message_.bcc = std::move(recipients);
    refresh();
}

void MailComposeViewController::setSubject(std::string subject) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    message_.subject = std::move(subject);
    refresh();
}

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    message_.body = std::move(body);
    message_.isHTML = isHTML;
    refresh();
}

void MailComposeViewController::loadView() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto root = ui::make<FormView>(this);
    root->setBackgroundColor(gfx::colors::white);
    bar_ = ui::make<ui::View>();
    bar_->setBackgroundColor(kBar);
    root->addSubview(bar_);
    // The button actions capture a weak pointer: the controller owns the buttons and they own
    // their actions, so a strong one would form a cycle.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    const auto button = [&](const char* title, MailComposeResult result, bool bold) {
        auto b = ui::make<ui::Button>();
        b->setTitle(title);
        b->setTitleColor(kBlue);
        b->titleLabel()->setFont(
            gfx::Font::system(17, bold ? gfx::Font::Weight::semibold : gfx::Font::Weight::regular));
        b->setAccessibilityIdentifier(std::string("mail.") + title);
        b->addAction(
            [weak, result](ui::Control&) {
                if (auto self = std::static_pointer_cast<MailComposeViewController>(weak.lock())) {
                    self->finish(result);
                }
            },
            ui::ControlEvents::touchUpInside);
        bar_->addSubview(b);
        return b;
    };
    cancel_ = button("Cancel", MailComposeResult::cancelled, false);
    save_ = button("Save Draft", MailComposeResult::saved, false);
    send_ = button("Send", MailComposeResult::sent, true);
    heading_ = ui::make<ui::Label>();
    heading_->setFont(gfx::Font::system(17, gfx::Font::Weight::semibold));
    heading_->setTextAlignment(gfx::TextAlignment::center);
    bar_->addSubview(heading_);
    fields_ = ui::make<ui::Label>();
    fields_->setFont(gfx::Font::system(15));
    fields_->setTextColor(kGrey);
    fields_->setNumberOfLines(0);
    root->addSubview(fields_);
    body_ = ui::make<ui::Label>();
    body_->setFont(gfx::Font::system(15));
    body_->setNumberOfLines(0);
    root->addSubview(body_);
    // The view has to be set before refresh(), which marks it for layout. refresh() then fills in
    // whatever the setters stored before the view was loaded.
    setView(root);
    refresh();
}

// Copies message_ into the labels. Before loadView() there are no labels, so the setters can be
// called on a composer that is not yet shown; the values wait in message_.
void MailComposeViewController::refresh() {
    if (!fields_) {
        return;
    }
    heading_->setText(message_.subject.empty() ? "New Message" : message_.subject);
    std::string text = "To: " + joined(message_.to);
    // The Cc line appears when there is someone on it, and Bcc recipients are not shown in the
    // form. To "a" with subject "Hi" reads "To: a", then "Subject: Hi".
    if (!message_.cc.empty()) {
        text += "\nCc: " + joined(message_.cc);
    }
    text += "\nSubject: " + message_.subject;
    fields_->setText(text);
    body_->setText(message_.body);
    viewIfLoaded()->setNeedsLayout();
}

// Places the bar's parts from both edges, with the heading in what is left. At a width of 390
// Cancel spans 8 to 78, the heading 80 to 220, Save Draft 224 to 320 and Send 324 to 384. At 250
// or less the heading's width is 0.
void MailComposeViewController::layoutForm() {
    const auto& root = viewIfLoaded();
    const gfx::Rect b = root->bounds();
    bar_->setFrame(gfx::Rect(0, 0, b.width(), 56));
    cancel_->setFrame(gfx::Rect(8, 6, 70, 44));
    send_->setFrame(gfx::Rect(b.width() - 66, 6, 60, 44));
    save_->setFrame(gfx::Rect(b.width() - 166, 6, 96, 44));
    heading_->setFrame(gfx::Rect(80, 6, std::max(0.0, b.width() - 250), 44));
    const double w = b.width() - 32;
    // The huge height lets the label report its full wrapped height for this width. The body
    // starts 16 below it: fields 54 high put top at 68 + 54 + 16 = 138, and in a view 600 high the
    // body gets at most 600 - 138 - 16 = 446.
    const double fh = fields_->sizeThatFits({w, 1e6}).height;
    fields_->setFrame(gfx::Rect(16, 68, w, fh));
    const double top = 68 + fh + 16;
    body_->setFrame(
        gfx::Rect(16, top, w, std::min(body_->sizeThatFits({w, 1e6}).height, b.height() - top - 16)));
}

void MailComposeViewController::viewDidAppear(bool) {
    auto& s = state();
    // The first unfinished composer to appear takes the scripted result and clears it, so later
    // composers wait for a person unless a new result is set.
    if (s.scripted && !finished_) {
        const MailComposeResult result = *s.scripted;
        s.scripted.reset();
        std::weak_ptr<ui::Responder> weak = weak_from_this();
        scriptEntry_ = foundation::RunLoop::main().postAfter(s.delay, [weak, result] {
            if (auto self = std::static_pointer_cast<MailComposeViewController>(weak.lock())) {
                // This task is already running, so its handle is let go before finish() calls
                // cancel() on it.
                self->scriptEntry_.detach();
                self->finish(result);
            }
        });
    }
}

// The first result wins: a second tap, or a script that fires after a button, returns at once.
// Cancelling the script entry keeps a pending timer from outliving the answer.
void MailComposeViewController::finish(MailComposeResult result) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (finished_) {
        return;
    }
    finished_ = true;
    scriptEntry_.cancel();
    auto& s = state();
    std::optional<std::string> error;
    // Turned into a failure before the outbox check below, so a message that fails to send is not
    // recorded. Saving a draft is unaffected by fails.
    if (result == MailComposeResult::sent && s.fails) {
        result = MailComposeResult::failed;
        error = "The message could not be sent.";
    }
    if (result == MailComposeResult::sent || result == MailComposeResult::saved) {
        Message m = message_;
        m.result = result;
        s.outbox.push_back(std::move(m));
    }
    // Keeps the controller alive to the end of this call, since the delegate may drop the last
    // other reference while dismissing it.
    auto keep = sharedController();
    // A delegate that has been destroyed counts as none, and the composer then dismisses itself.
    if (auto d = delegate_.lock()) {
        d->mailComposeControllerDidFinish(*this, result, error);
    } else {
        dismissViewController(true);
    }
}

}  // namespace sys
