#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// Connects the stand-ins to the application: "mailto" addresses opened by the app go to the mail
// composer (presented over the screen on top, dismissing itself when done). The app calls it once
// at start-up, before it opens addresses; calling it again does no harm.
void installSystemServices();

// A "mailto:" address taken apart: recipients, subject, body (percent-escapes decoded). None for
// another scheme.
struct MailtoAddress {
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject;
    std::string body;
};
[[nodiscard]] std::optional<MailtoAddress> parseMailto(std::string_view url);

}  // namespace sys
