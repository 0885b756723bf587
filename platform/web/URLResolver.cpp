/*
 * Turns a reference and a base into one absolute URL, and answers the related questions of scheme,
 * loadability and "data:" contents. resolveURL strips both texts, splits them into Parts, picks
 * each part from the reference or the base, joins the result, escapes it and lets net::URL have
 * the last word. The helpers depend on that order: splitting needs the delimiters still raw, and
 * escaping needs the joined text to find the authority. Nothing is kept between calls.
 */
#include "platform/web/URLResolver.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/foundation/Base64.h"
#include "platform/net/URL.h"

namespace web {

namespace {

struct Parts {
    std::string scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

bool isSchemeChar(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
        return true;
    }
    return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

// The length of the scheme at the start of text (without the ":"), or 0 when it has none.
std::size_t schemeLength(std::string_view text) {
    // The scan ends at the first character that cannot be in a scheme, so "a/b:c" has none.
    // Neither has ":x", whose colon is at index 0, nor "1a:b", which starts with a digit.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':') {
            return i;
        }
        if (!isSchemeChar(text[i], i == 0)) {
            return 0;
        }
    }
    return 0;
}

Parts split(std::string_view text) {
    Parts parts;
    if (const std::size_t length = schemeLength(text); length > 0) {
        parts.scheme = std::string(text.substr(0, length));
        std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        text.remove_prefix(length + 1);
    }
    // The fragment goes before the query because a fragment may hold a "?", and both go before the
    // authority so that a "/" inside them is not taken for the start of the path.
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(text.substr(hash + 1));
        text = text.substr(0, hash);
    }
    if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
        parts.query = std::string(text.substr(question + 1));
        text = text.substr(0, question);
    }
    if (text.starts_with("//")) {
        text.remove_prefix(2);
        const std::size_t slash = text.find('/');
        // Without a slash the position is npos, so the whole rest is the authority and the path
        // stays empty.
        parts.authority = std::string(text.substr(0, slash));
        text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash);
    }
    parts.path = std::string(text);
    return parts;
}

// RFC 3986, 5.2.4.
std::string removeDotSegments(std::string_view input) {
    // Works as a stack: "/a/b/../c/." pushes a and b, pops b, pushes c, and the final "." leaves a
    // trailing slash, giving "/a/c/".
    std::vector<std::string_view> segments;
    const bool absolute = input.starts_with('/');
    if (absolute) {
        input.remove_prefix(1);
    }
    bool trailingSlash = false;
    while (true) {
        const std::size_t slash = input.find('/');
        const std::string_view segment = input.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        if (segment == ".") {
            trailingSlash = last;
        } else if (segment == "..") {
            // A ".." with nothing left to pop is dropped, so "/../x" becomes "/x".
            if (!segments.empty()) {
                segments.pop_back();
            }
            trailingSlash = last;
        } else {
            // Empty segments are pushed too. They keep "/a//b" as it is, and the empty one after
            // the last slash of "/a/" is what brings that slash back when the segments are joined.
            segments.push_back(segment);
            trailingSlash = false;
        }
        if (last) {
            break;
        }
        input.remove_prefix(slash + 1);
    }
    std::string output = absolute ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) {
            output += '/';
        }
        output += segments[i];
    }
    // A path that ended in "." or ".." names a directory and needs its slash. "/a/.." has already
    // come down to "/", which must not get a second one.
    if (trailingSlash && !output.empty() && output.back() != '/') {
        output += '/';
    }
    return output;
}

std::string merge(const Parts& base, std::string_view reference) {
    if (base.authority && base.path.empty()) {
        return "/" + std::string(reference);
    }
    const std::size_t slash = base.path.rfind('/');
    if (slash == std::string::npos) {
        return std::string(reference);
    }
    return base.path.substr(0, slash + 1) + std::string(reference);
}

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Escapes what net::URL refuses, leaving valid escapes and the URL's own delimiters alone.
std::string encodeUnsafe(std::string_view text) {
    // Works byte by byte, so a two-byte UTF-8 character becomes two escapes: "é" is written
    // "%C3%A9".
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Brackets are kept only inside the authority, around an IPv6 host ("http://[::1]:8080/").
    std::size_t authorityBegin = std::string_view::npos;
    std::size_t authorityEnd = std::string_view::npos;
    if (const std::size_t colon = text.find(':');
        colon != std::string_view::npos && text.substr(colon + 1).starts_with("//")) {
        // The colon and two slashes are three characters. The authority then runs to the first
        // "/", "?" or "#", or to the end of the text when none follows.
        authorityBegin = colon + 3;
        authorityEnd = std::min(text.find_first_of("/?#", authorityBegin), text.size());
    }
    std::string out;
    out.reserve(text.size());
    bool seenHash = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        bool escape = u <= 0x20 || u >= 0x7F;
        switch (c) {
            case '"':
            case '<':
            case '>':
            case '\\':
            case '^':
            case '`':
            case '{':
            case '|':
            case '}':
                escape = true;
                break;
            case '[':
            case ']':
                escape = authorityBegin == std::string_view::npos || i < authorityBegin || i >= authorityEnd;
                break;
            case '#':
                // The first "#" starts the fragment and stays; later ones are escaped, so "#a#b"
                // becomes "#a%23b".
                escape = seenHash;
                seenHash = true;
                break;
            case '%':
                // A "%" with two hex digits after it is an escape already and must not be escaped
                // twice. Otherwise it stands for itself: "100%" becomes "100%25".
                escape = !(i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]));
                break;
            default:
                break;
        }
        if (escape) {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

// The reverse of split: a delimiter is written exactly when its part is present, even if that part
// is empty.
std::string join(const Parts& parts) {
    std::string out = parts.scheme;
    out += ':';
    if (parts.authority) {
        out += "//";
        out += *parts.authority;
    }
    out += parts.path;
    if (parts.query) {
        out += '?';
        out += *parts.query;
    }
    if (parts.fragment) {
        out += '#';
        out += *parts.fragment;
    }
    return out;
}

// Trims spaces and control bytes at both ends, but inside the text drops only tabs and line
// breaks. An inner space survives here and becomes "%20" in encodeUnsafe.
std::string cleanReference(std::string_view reference) {
    auto isEdge = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!reference.empty() && isEdge(reference.front())) {
        reference.remove_prefix(1);
    }
    while (!reference.empty() && isEdge(reference.back())) {
        reference.remove_suffix(1);
    }
    std::string cleaned;
    cleaned.reserve(reference.size());
    for (char c : reference) {
        if (c != '\t' && c != '\n' && c != '\r') {
            cleaned += c;
        }
    }
    return cleaned;
}

// The result only when it is a URL. Everything outside the authority is escaped into shape, but an
// authority is not something to repair: a bracket left open ("[::1"), a stray "]" or a port that is
// not a number up to 65535 make a reference that names no place, so it resolves to nothing.
std::optional<std::string> checked(std::string url) {
    if (!net::URL::parse(url)) {
        return std::nullopt;
    }
    return url;
}

std::optional<std::string> resolveReference(std::string_view base, std::string_view reference) {
    const std::string cleaned = cleanReference(reference);
    const Parts ref = split(cleaned);
    if (!ref.scheme.empty()) {
        Parts target = ref;
        // A path without an authority or leading slash, as in "mailto:a@b", is opaque, so its dots
        // are left alone.
        if (target.authority || target.path.starts_with('/')) {
            target.path = removeDotSegments(target.path);
        }
        return encodeUnsafe(join(target));
    }
    const std::string cleanedBase = cleanReference(base);
    const Parts baseParts = split(cleanedBase);
    if (baseParts.scheme.empty()) {
        return std::nullopt;
    }
    const bool hierarchical = baseParts.authority || baseParts.path.starts_with('/');
    const bool fragmentOnly = !cleaned.empty() && cleaned.front() == '#';
    // Against a base such as "about:blank" only "#x" or an empty reference can be resolved: "#x"
    // gives "about:blank#x".
    if (!hierarchical && !fragmentOnly && !cleaned.empty()) {
        return std::nullopt;
    }

    Parts target;
    target.scheme = baseParts.scheme;
    if (ref.authority) {
        target.authority = ref.authority;
        target.path = removeDotSegments(ref.path);
        target.query = ref.query;
    } else {
        target.authority = baseParts.authority;
        if (ref.path.empty()) {
            target.path = baseParts.path;
            target.query = ref.query ? ref.query : baseParts.query;
        } else {
            target.path =
                removeDotSegments(ref.path.starts_with('/') ? ref.path : merge(baseParts, ref.path));
            target.query = ref.query;
        }
    }
    // The base's fragment is never inherited, so an empty reference yields the base without it.
    target.fragment = ref.fragment;
    return encodeUnsafe(join(target));
}

}  // namespace

std::optional<std::string> resolveURL(std::string_view base, std::string_view reference) {
    std::optional<std::string> resolved = resolveReference(base, reference);
    return resolved ? checked(std::move(*resolved)) : std::nullopt;
}

std::string urlScheme(std::string_view url) {
    const std::size_t length = schemeLength(url);
    std::string scheme(url.substr(0, length));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

// "data" and "about" are accepted by scheme alone, without looking at the rest; http and https
// must also parse and name a host.
bool isLoadableURL(std::string_view url) {
    const std::string scheme = urlScheme(url);
    if (scheme == "data" || scheme == "about") {
        return true;
    }
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    const std::optional<net::URL> parsed = net::URL::parse(url);
    return parsed && !parsed->host().empty();
}

// The result points into the caller's text and is valid only as long as that text is.
std::string_view withoutFragment(std::string_view url) {
    return url.substr(0, url.find('#'));
}

std::optional<DataURL> parseDataURL(std::string_view url) {
    if (urlScheme(url) != "data") {
        return std::nullopt;
    }
    // The scheme check has proved that the text starts with "data:" in some letter case, which is
    // these five characters.
    url.remove_prefix(5);
    const std::size_t comma = url.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    std::string header(url.substr(0, comma));
    std::transform(header.begin(), header.end(), header.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view body = url.substr(comma + 1);
    // The fragment is cut before decoding, so an escaped "%23" in the body remains data.
    body = withoutFragment(body);

    bool base64 = false;
    // The marker counts only at the very end of the header; its seven characters are removed so
    // that they do not end up in the media type.
    if (header.ends_with(";base64")) {
        base64 = true;
        header.resize(header.size() - 7);
    }
    while (!header.empty() && header.front() == ' ') {
        header.erase(header.begin());
    }
    DataURL result;
    result.mediaType =
        header.empty() || header.front() == ';' ? "text/plain;charset=US-ASCII" + header : header;

    // Percent-decoding comes first for base64 too, because its padding may be written "%3D" and
    // its white space "%20".
    std::optional<std::string> decoded = net::percentDecode(body);
    if (!decoded) {
        return std::nullopt;
    }
    if (base64) {
        std::string compact;
        compact.reserve(decoded->size());
        for (char c : *decoded) {
            if (!std::isspace(static_cast<unsigned char>(c))) {
                compact += c;
            }
        }
        std::optional<Bytes> bytes = foundation::base64Decode(compact);
        if (!bytes) {
            return std::nullopt;
        }
        result.data = std::move(*bytes);
    } else {
        result.data.assign(decoded->begin(), decoded->end());
    }
    return result;
}

}  // namespace web
