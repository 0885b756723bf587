/*
 * Cuts a URL text into its parts, and escapes, unescapes and classifies pieces of such texts.
 * URL::parse() first refuses characters and escapes that no part may hold, then peels the text in
 * a fixed order: scheme, fragment, query, authority, with the path as what is left. Since the
 * whole text has passed those first checks, the later steps look mainly at structure. The
 * comparison and request-target methods work on the stored parts, and the free functions at the
 * end share the same character helpers.
 */
#include "platform/net/URL.h"

#include <algorithm>
#include <cstdint>

namespace net {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Precondition: isHexDigit(c). Any other character falls through to the last line and gives a
// meaningless number.
int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c - 'A' + 10;
}

bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelimiter(char c) {
    switch (c) {
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
            return true;
        default:
            return false;
    }
}

// Characters that may appear anywhere in a URL text (escapes are checked separately).
bool isURLCharacter(char c) {
    return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '/' || c == '?' || c == '#' || c == '[' ||
           c == ']' || c == '@' || c == '%';
}

bool escapesAreWellFormed(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // Both digits must lie inside the text: "%41" has size 3 and passes at i = 0, while
            // "%4" has size 2 and is refused before text[i + 2] is read.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            i += 2;
        }
    }
    return true;
}

bool isRegName(std::string_view host) {
    for (char c : host) {
        if (!isUnreserved(c) && !isSubDelimiter(c) && c != '%') {
            return false;
        }
    }
    return true;
}

bool isIPv6Literal(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    // The zone of a link-local address ("fe80::1%25eth0") may follow the address.
    std::string_view address = text.substr(0, text.find('%'));
    bool sawColon = false;
    for (char c : address) {
        if (c == ':') {
            sawColon = true;
        } else if (!isHexDigit(c) && c != '.') {
            return false;
        }
    }
    // At least one colon is required, so "[beef]" is refused although all its characters are hex
    // digits.
    return sawColon;
}

bool allowedIn(char c, URLCharacterSet set) {
    if (isUnreserved(c)) {
        return true;
    }
    // "%" is in none of these sets, so percentEncode() escapes it too.
    switch (set) {
        case URLCharacterSet::Unreserved:
            return false;
        case URLCharacterSet::User:
        case URLCharacterSet::Password:
            return isSubDelimiter(c);
        case URLCharacterSet::Host:
            return isSubDelimiter(c) || c == ':' || c == '[' || c == ']';
        case URLCharacterSet::Path:
            return (isSubDelimiter(c) && c != ';') || c == ':' || c == '@' || c == '/';
        case URLCharacterSet::Query:
        case URLCharacterSet::Fragment:
            return isSubDelimiter(c) || c == ':' || c == '@' || c == '/' || c == '?';
    }
    return false;
}

}  // namespace

std::optional<URL> URL::parse(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    for (char c : text) {
        if (!isURLCharacter(c)) {
            return std::nullopt;
        }
    }
    if (!escapesAreWellFormed(text)) {
        return std::nullopt;
    }

    URL url;
    url.text_ = std::string(text);

    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(text[0])) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
            return std::nullopt;
        }
        url.scheme_.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    std::string_view rest = text.substr(colon + 1);

    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        const std::string_view fragment = rest.substr(hash + 1);
        if (fragment.find('#') != std::string_view::npos) {
            return std::nullopt;
        }
        url.fragment_ = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    // Only the first "?" separates; later ones stay in the query, so "p?b?c" gives the path "p"
    // and the query "b?c".
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        url.query_ = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }

    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        // The slash stays with the path. With no slash the path is empty, not "/"; requestTarget()
        // supplies that one.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);

        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            const std::string_view userInfo = authority.substr(0, at);
            authority = authority.substr(at + 1);
            if (userInfo.find_first_of("[]@") != std::string_view::npos) {
                return std::nullopt;
            }
            // The first colon separates, so "u:p:q" gives the user "u" and the password "p:q".
            // "u:" gives an empty password, "u" none at all.
            const std::size_t separator = userInfo.find(':');
            url.user_ = std::string(userInfo.substr(0, separator));
            if (separator != std::string_view::npos) {
                url.password_ = std::string(userInfo.substr(separator + 1));
            }
        }

        std::string_view portText;
        bool hasPort = false;
        if (!authority.empty() && authority.front() == '[') {
            const std::size_t close = authority.find(']');
            if (close == std::string_view::npos || !isIPv6Literal(authority.substr(1, close - 1))) {
                return std::nullopt;
            }
            url.host_ = std::string(authority.substr(1, close - 1));
            const std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') {
                    return std::nullopt;
                }
                portText = after.substr(1);
                hasPort = true;
            }
        } else {
            // The first colon ends the name, so in "a:b:80" the port text is "b:80", which the
            // digit check below refuses.
            const std::size_t portColon = authority.find(':');
            const std::string_view host = authority.substr(0, portColon);
            if (!isRegName(host)) {
                return std::nullopt;
            }
            url.host_ = std::string(host);
            if (portColon != std::string_view::npos) {
                portText = authority.substr(portColon + 1);
                hasPort = true;
            }
        }
        if (hasPort && !portText.empty()) {
            // Five characters keep the sum at 99999 or less, so it cannot overflow an int before
            // the range check. Leading zeros count towards the five: "00080" is port 80, "000080"
            // is refused.
            if (portText.size() > 5) {
                return std::nullopt;
            }
            int port = 0;
            for (char c : portText) {
                if (!isDigit(c)) {
                    return std::nullopt;
                }
                port = port * 10 + (c - '0');
            }
            if (port > 65535) {
                return std::nullopt;
            }
            url.port_ = port;
        }
    }

    // Brackets belong to an IPv6 host only; the query and fragment may not carry them either.
    if (rest.find_first_of("[]") != std::string_view::npos) {
        return std::nullopt;
    }
    if ((url.query_ && url.query_->find_first_of("[]") != std::string::npos) ||
        (url.fragment_ && url.fragment_->find_first_of("[]") != std::string::npos)) {
        return std::nullopt;
    }
    url.path_ = std::string(rest);
    return url;
}

std::optional<int> URL::effectivePort() const {
    if (port_) {
        return port_;
    }
    if (scheme_ == "http") {
        return 80;
    }
    if (scheme_ == "https") {
        return 443;
    }
    return std::nullopt;
}

bool URL::isSameOrigin(const URL& other) const {
    if (scheme_ != other.scheme_ || host_.size() != other.host_.size() ||
        effectivePort() != other.effectivePort()) {
        return false;
    }
    for (std::size_t i = 0; i < host_.size(); ++i) {
        if (asciiLower(host_[i]) != asciiLower(other.host_[i])) {
            return false;
        }
    }
    return true;
}

std::string URL::requestTarget() const {
    std::string target = path_.empty() ? std::string("/") : path_;
    if (query_) {
        target += '?';
        target += *query_;
    }
    return target;
}

std::string percentEncode(std::string_view text, URLCharacterSet allowed) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (allowedIn(c, allowed)) {
            out.push_back(c);
        } else {
            // A plain char may be negative, and shifting it would then index outside kHex. As an
            // unsigned byte, 0xC3 gives the digits at 12 and 3: "%C3".
            const auto byte = static_cast<std::uint8_t>(c);
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
            return std::nullopt;
        }
        // For "%2F" this is 2 * 16 + 15 = 47, the slash. The result can hold any byte, zero
        // included, so it need not be valid text.
        out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
        i += 2;
    }
    return out;
}

bool isLoopbackHost(std::string_view host) {
    if (host.ends_with('.')) {
        host.remove_suffix(1);
    }
    std::string lower;
    lower.reserve(host.size());
    for (const char c : host) {
        lower.push_back(asciiLower(c));
    }
    if (lower == "localhost" || lower.ends_with(".localhost") || lower == "::1") {
        // A bare ".localhost" matches the suffix test but has an empty first label, so it is not
        // taken as a name.
        return lower != ".localhost";
    }
    // Four decimal parts of 0..255, the first 127: "127.1" or "0x7f.0.0.1" are not accepted, so no
    // resolver's reading of a short or hexadecimal form can make an outside host pass.
    int parts = 0;
    std::size_t at = 0;
    while (at <= lower.size()) {
        const std::size_t end = std::min(lower.find('.', at), lower.size());
        const std::string_view part = std::string_view(lower).substr(at, end - at);
        // A leading zero is refused because some resolvers read such a part as octal; "0" alone is
        // fine. Three digits at most also keep the value at 999 or less.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) {
            return false;
        }
        int value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') {
                return false;
            }
            value = value * 10 + (c - '0');
        }
        if (value > 255 || (parts == 0 && value != 127)) {
            return false;
        }
        ++parts;
        at = end + 1;
    }
    return parts == 4;
}

}  // namespace net
