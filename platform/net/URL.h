#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// An absolute URL, split into its parts (RFC 3986) and kept exactly as written.
//
// parse() accepts a scheme followed by ":" and the rest of a URI; it refuses an empty text, a text
// without a scheme (there is no base URL to resolve a relative one against), characters a URL cannot
// hold (controls, space, non-ASCII, `"<>\^{|}` and the back quote), a "%" not followed by two hex
// digits, a second "#", brackets outside an IPv6 host and a port that is not a number up to 65535.
// Nothing is normalised or decoded: path, query and fragment are the written text, so a signature
// computed over query() matches the bytes that go on the wire. Only the scheme is lower-cased.
//
// A value type; safe to copy between threads.
class URL {
public:
    [[nodiscard]] static std::optional<URL> parse(std::string_view text);

    // The whole text as given to parse().
    [[nodiscard]] const std::string& absoluteString() const { return text_; }
    // Lower case: "https".
    [[nodiscard]] const std::string& scheme() const { return scheme_; }
    [[nodiscard]] const std::optional<std::string>& user() const { return user_; }
    [[nodiscard]] const std::optional<std::string>& password() const { return password_; }
    // As written, without the brackets of an IPv6 literal; empty when the URL has no authority.
    [[nodiscard]] const std::string& host() const { return host_; }
    [[nodiscard]] std::optional<int> port() const { return port_; }
    // The written port, else 80 for http and 443 for https; none for other schemes without one.
    [[nodiscard]] std::optional<int> effectivePort() const;
    // As written; empty when the URL has none ("http://a.example").
    [[nodiscard]] const std::string& path() const { return path_; }
    // The text between "?" and "#", exactly as written; none without a "?", empty for a bare "?".
    [[nodiscard]] const std::optional<std::string>& query() const { return query_; }
    [[nodiscard]] const std::optional<std::string>& fragment() const { return fragment_; }

    // True for the schemes the URL session loads: http and https.
    [[nodiscard]] bool isHTTPFamily() const { return scheme_ == "http" || scheme_ == "https"; }
    // Path ("/" when empty) and, when there is one, "?" and the query: the request target.
    [[nodiscard]] std::string requestTarget() const;
    // Same scheme, host (compared ignoring case) and effective port: what may see one another's
    // credentials.
    [[nodiscard]] bool isSameOrigin(const URL& other) const;

    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    URL() = default;

    std::string text_;
    std::string scheme_;
    std::optional<std::string> user_;
    std::optional<std::string> password_;
    std::string host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

// True for a host that names this machine's loopback interface: an IPv4 address in 127.0.0.0/8 in
// dotted-quad form, "::1", "localhost" and names under ".localhost" (which resolve to loopback).
// Case-insensitive; a trailing "." of a fully qualified name is ignored.
[[nodiscard]] bool isLoopbackHost(std::string_view host);

// The characters each part of a URL may carry without escaping, as the platform's URL character
// sets define them. Letters, digits and "-._~" belong to every set.
enum class URLCharacterSet {
    Unreserved,  // nothing else: the set for a value inside a query ("a=b&c" escaped whole)
    User,        // + !$&'()*+,;=
    Password,    // + !$&'()*+,;=
    Host,        // + !$&'()*+,;=:[]
    Path,        // + !$&'()*+,=:@/   (no ";")
    Query,       // + !$&'()*+,;=:@/?
    Fragment,    // + !$&'()*+,;=:@/?
};

// Escapes every byte outside `allowed` as "%XX" (upper-case hex), UTF-8 bytes one by one.
[[nodiscard]] std::string percentEncode(std::string_view text, URLCharacterSet allowed);
// Turns every "%XX" back into its byte; "+" stays "+". None when a "%" is not followed by two hex
// digits.
[[nodiscard]] std::optional<std::string> percentDecode(std::string_view text);

}  // namespace net
