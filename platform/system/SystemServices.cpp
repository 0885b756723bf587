/*
 * Splits "mailto" addresses into their fields and opens a mail composer filled with them.
 * installSystemServices() registers a handler with the application; for each address that handler
 * calls parseMailto(), checks that a composer can be presented, and presents it on the top view
 * controller. Text is cut at its separators first and percent-decoded afterwards, so an escaped
 * separator stays part of its value.
 */
#include "platform/system/SystemServices.h"

#include <cctype>
#include <memory>

#include "platform/system/MailComposer.h"
#include "platform/ui/Application.h"

namespace sys {

namespace {

// Decodes "a%20b" to "a b". A percent sign without two hex digits after it is kept as it stands,
// so "50%" comes through unchanged, and "+" stays a plus.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at commas before decoding: "ann%2Cbob,cy" gives "ann,bob" and "cy". Empty entries, as
// from ",," or a trailing comma, are dropped.
std::vector<std::string> addresses(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        std::string one = percentDecoded(
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (!one.empty()) {
            out.push_back(one);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return out;
}

// Dismisses the composer it was given to, whatever the result.
class SelfDismissing final : public MailComposeDelegate {
public:
    void mailComposeControllerDidFinish(MailComposeViewController& controller,
                                        MailComposeResult,
                                        const std::optional<std::string>&) override {
        controller.dismissViewController(true);
    }
};

}  // namespace

// The scheme matches in any letter case. An address with nothing after the scheme is still valid
// and gives empty fields.
std::optional<MailtoAddress> parseMailto(std::string_view url) {
    constexpr std::string_view kScheme = "mailto:";
    if (url.size() < kScheme.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return std::nullopt;
        }
    }
    std::string_view rest = url.substr(kScheme.size());
    while (rest.substr(0, 1) == "/") {
        rest.remove_prefix(1);
    }
    MailtoAddress m;
    const std::size_t q = rest.find('?');
    m.to = addresses(rest.substr(0, q));
    if (q != std::string_view::npos) {
        std::string_view query = rest.substr(q + 1);
        // Takes one pair per round: "subject=Hi&cc=ann" yields "subject=Hi", then "cc=ann". When
        // no "&" or "=" is found, substr() with npos takes all that is left, so a pair without "="
        // is a key with an empty value.
        while (!query.empty()) {
            const std::size_t amp = query.find('&');
            const std::string_view pair = query.substr(0, amp);
            const std::size_t eq = pair.find('=');
            std::string key = std::string(pair.substr(0, eq));
            for (char& c : key) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            const std::string_view value =
                eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
            // A repeated subject, body or cc replaces the earlier one, while "to" adds to the
            // recipients before the "?". Other keys are skipped.
            if (key == "subject") {
                m.subject = percentDecoded(value);
            } else if (key == "body") {
                m.body = percentDecoded(value);
            } else if (key == "cc") {
                m.cc = addresses(value);
            } else if (key == "to") {
                for (auto& a : addresses(value)) {
                    m.to.push_back(a);
                }
            }
            if (amp == std::string_view::npos) {
                break;
            }
            query.remove_prefix(amp + 1);
        }
    }
    return m;
}

void installSystemServices() {
    ui::Application::shared().registerSchemeHandler("mailto", [](const std::string& url) {
        auto address = parseMailto(url);
        auto top = ui::Application::shared().topViewController();
        // False means that nothing was presented: not a mailto address, no controller to present
        // on, or no way to send mail.
        if (!address || !top || !MailComposeViewController::canSendMail()) {
            return false;
        }
        // One delegate serves every composer: it has no state and acts on the controller passed to
        // it. The static keeps it alive between calls.
        static auto dismisser = std::make_shared<SelfDismissing>();
        auto composer = ui::make<MailComposeViewController>();
        composer->setToRecipients(address->to);
        composer->setCcRecipients(address->cc);
        composer->setSubject(address->subject);
        composer->setMessageBody(address->body, false);
        composer->setMailComposeDelegate(dismisser);
        composer->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
        top->presentViewController(composer, true);
        return true;
    });
}

}  // namespace sys
