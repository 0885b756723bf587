#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/MailComposer.h"
#include "platform/ui/ViewController.h"

// The feedback mail that the feedback screen, the help centre and the terms and privacy pages send
// from the person's own mail account, to the app's support mailbox.
//
// Body: five lines of facts ("SystemVersion:", "PhoneModel:", "AppVersionName:", "AppVersionCode:",
// "Country:", each label followed directly by its value) and a last line "Subject:" with the
// person's text, joined by line feeds with none after the last. A version key missing from the
// information file leaves its label with nothing after it, as the settings' version row does.
//
// Settings ("setting" section of the settings file): "supportMailbox", the one recipient of every
// feedback mail; "webHost", the web site of the terms and privacy pages. Main thread only.
namespace feedbackmail {

inline constexpr const char* kSubject = "Feedback";
inline constexpr const char* kMailAppAddress = "mailto://";

// The settings described above; empty when absent.
[[nodiscard]] std::string supportMailbox();
[[nodiscard]] std::string webHost();

// The short version text of the information file ("CFBundleShortVersionString"), or "" without it.
[[nodiscard]] std::string shortVersionString();

// The whole body with `subject` after "Subject:"; none when the app has no information file.
[[nodiscard]] std::optional<std::string> feedbackBody(std::string_view subject);

// With a mail account: a full-screen composer (subject "Feedback", the support mailbox, the body as
// plain text) that tells `delegate` how it ended, presented from `presenter`. Without one: an
// alert whose first action opens the mail app ("mailto://") when the system can open it and whose
// second only closes it.
void presentFeedbackMail(const std::string& body,
                         ui::ViewController& presenter,
                         std::weak_ptr<sys::MailComposeDelegate> delegate);

// How the feedback and help-centre screens end a composer: a cancel only closes it and leaves the
// person on `screen` with what they wrote; every other result (saved, sent, failed) takes the
// navigation stack back to its root, the home screen, and closes the composer.
void handleFeedbackMailResult(sys::MailComposeViewController& composer,
                              sys::MailComposeResult result,
                              ui::ViewController& screen);

}  // namespace feedbackmail
