#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

namespace web {

// Reference resolution (RFC 3986, section 5) as browsers apply it to links, image sources and
// <base href>: the reference is stripped of surrounding white space and of tabs and line breaks
// inside it, resolved against the base, dot segments are removed, and characters a URL cannot carry
// (spaces, non-ASCII bytes, quotes, brackets) are percent-encoded so the result parses as net::URL.
// An absolute reference ignores the base. None when the reference is relative and the base is empty
// or cannot have relative references ("about:blank", "data:..."), when the reference is empty and
// there is no base, and when the result would not be a URL because its authority is broken (an
// unclosed or stray bracket, a port that is not a number up to 65535): a link or picture with such
// an address goes nowhere. Every result parses as net::URL.
//
// Written out rather than left to libcurl's URL API: curl (7.88) resolves "#s" and "" against
// "http://a/b/c/d;p?q" to "http://a/b/c/#s" and "http://a/b/c/" (RFC 3986: the base's own path and
// query), turns "//g" into "http://g/", and leaves quotes, brackets and a second "#" unescaped.
[[nodiscard]] std::optional<std::string> resolveURL(std::string_view base, std::string_view reference);

// The scheme of an absolute URL, lower-cased; empty for a relative one.
[[nodiscard]] std::string urlScheme(std::string_view url);

// The schemes the web view loads itself: http and https (through the URL session), data (inline
// documents and pictures) and about (about:blank). Every other scheme (mailto:, tel:, custom app
// schemes) is for the navigation delegate to handle; the view never opens it.
[[nodiscard]] bool isLoadableURL(std::string_view url);

// The URL without its fragment, which is how two URLs are compared to tell a jump inside the same
// document from a navigation to another one.
[[nodiscard]] std::string_view withoutFragment(std::string_view url);

// The body of a "data:" URL (RFC 2397): the media type as written (lower-cased, parameters other than
// ";base64" kept; "text/plain;charset=US-ASCII" when empty) and the decoded bytes. Base64 bodies may
// carry white space, which is skipped; others are percent-decoded. None for another scheme, a missing
// comma or a damaged body.
struct DataURL {
    std::string mediaType;
    Bytes data;
};
[[nodiscard]] std::optional<DataURL> parseDataURL(std::string_view url);

}  // namespace web
