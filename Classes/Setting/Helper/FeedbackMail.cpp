/*
 * Builds the text of a feedback mail from app and device facts, presents it, and decides where the
 * person lands afterwards. A screen first asks for the body, then hands it over for presentation,
 * and passes the composer's result back through its own delegate method. Settings and version
 * texts are read from the main bundle at each call, and nothing is stored here between the steps.
 * Absent values turn into empty text, while an empty information dictionary yields no body at all.
 */
#include "Classes/Setting/Helper/FeedbackMail.h"

#include <nlohmann/json.hpp>

#include "Classes/Setting/Helper/EmailHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"

namespace feedbackmail {

namespace {

// Looks the key up inside the "setting" object. A missing section, a section that is not an
// object, a missing key and a value that is not text all give "", so callers have one case to
// test.
std::string settingText(const char* key) {
    const auto& settings = foundation::Bundle::main()->settings();
    const auto section = settings.find("setting");
    if (section == settings.end() || !section->is_object()) {
        return {};
    }
    const auto value = section->find(key);
    return value != section->end() && value->is_string() ? value->get<std::string>() : std::string();
}

// A value of the information file as the mail and the settings list write it: a text as it is, a
// number in its JSON form, anything else (or nothing) as "".
std::string infoText(const nlohmann::json& info, const char* key) {
    const auto value = info.find(key);
    if (value == info.end()) {
        return {};
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    // A version stored as the number 42 becomes "42". A version with several dots has to be stored
    // as text, since it is no JSON number.
    return value->is_number() ? value->dump() : std::string();
}

}  // namespace

std::string supportMailbox() {
    return settingText("supportMailbox");
}

std::string webHost() {
    return settingText("webHost");
}

std::string shortVersionString() {
    return infoText(foundation::Bundle::main()->infoDictionary(), "CFBundleShortVersionString");
}

std::optional<std::string> feedbackBody(std::string_view subject) {
    const auto& info = foundation::Bundle::main()->infoDictionary();
    // An empty dictionary counts as no information file; callers then open neither the composer
    // nor the alert.
    if (info.empty()) {
        return std::nullopt;
    }
    const auto& device = foundation::DeviceInfo::current();
    std::string body;
    body += "SystemVersion:" + device.systemVersion() + "\n";
    body += "PhoneModel:" + EmailHelper::deviceModelName() + "\n";
    body += "AppVersionName:" + infoText(info, "CFBundleShortVersionString") + "\n";
    body += "AppVersionCode:" + infoText(info, "CFBundleVersion") + "\n";
    body += "Country:" + device.localeIdentifier() + "\n";
    // The person's text comes last and is added unchanged, so line breaks in it cannot split the
    // labelled facts above. With an empty subject the body simply ends in "Subject:".
    body += "Subject:";
    body += subject;
    return body;
}

void presentFeedbackMail(const std::string& body,
                         ui::ViewController& presenter,
                         std::weak_ptr<sys::MailComposeDelegate> delegate) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Asked at each call, since the person can add or remove a mail account while the app runs.
    if (sys::MailComposeViewController::canSendMail()) {
        auto composer = ui::make<sys::MailComposeViewController>();
        composer->setMailComposeDelegate(std::move(delegate));
        composer->setSubject(kSubject);
        const std::string mailbox = supportMailbox();
        // Without a configured mailbox the list is empty rather than holding one blank address,
        // and the person can fill in the recipient.
        composer->setToRecipients(mailbox.empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{mailbox});
        // The false marks the body as plain text, so characters such as "<" in the message are not
        // read as markup.
        composer->setMessageBody(body, false);
        composer->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
        if (!composer->isBeingPresented()) {
            presenter.presentViewController(composer, true);
        }
        return;
    }
    auto alert = ui::AlertController::make(localizedString("FEEDBACK_PAGE_EMAIL_TITLE", ""),
                                           localizedString("FEEDBACK_PAGE_EMAIL_CONTENT", ""),
                                           ui::AlertControllerStyle::alert);
    alert->addAction(ui::AlertAction::make(localizedString("FEEDBACK_PAGE_EMAIL_POSITIVE", ""),
                                           ui::AlertActionStyle::defaultStyle, [](ui::AlertAction&) {
                                               auto& application = ui::Application::shared();
                                               // If the system cannot open the address, the action
                                               // ends here and the alert has no further effect.
                                               if (!application.canOpenURL(kMailAppAddress)) {
                                                   return;
                                               }
                                               application.openURL(kMailAppAddress, [](bool success) {
                                                   if (success) {
                                                       printLog("跳转成功");
                                                   }
                                               });
                                           }));
    alert->addAction(ui::AlertAction::make(localizedString("FEEDBACK_PAGE_EMAIL_NEGATIVE", ""),
                                           ui::AlertActionStyle::cancel));
    if (!alert->isBeingPresented()) {
        presenter.presentViewController(alert, true);
    }
}

void handleFeedbackMailResult(sys::MailComposeViewController& composer,
                              sys::MailComposeResult result,
                              ui::ViewController& screen) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    switch (result) {
        case sys::MailComposeResult::cancelled:
            printLog("邮件发送取消");
            // Returns before the shared ending below, because popping the stack would discard the
            // screen and the text typed on it.
            composer.dismissViewController(true);
            return;
        case sys::MailComposeResult::saved:
            printLog("邮件保存成功");
            break;
        case sys::MailComposeResult::sent:
            printLog("邮件发送成功");
            break;
        case sys::MailComposeResult::failed:
            printLog("邮件发送失败");
            break;
        // A result outside the four named ones still takes the shared ending, as if the mail had
        // been saved or sent.
        default:
            printLog("邮件未发送");
            break;
    }
    // A screen outside a navigation stack has nothing to pop; the composer is still closed below.
    if (auto* navigation = screen.navigationController()) {
        navigation->popToRootViewController(true);
    }
    composer.dismissViewController(true);
}

}  // namespace feedbackmail
