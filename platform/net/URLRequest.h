#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/net/HTTPHeaders.h"
#include "platform/net/URL.h"

namespace net {

// AWS Signature Version 4 for a request to an S3-compatible store. libcurl computes the signature
// (CURLOPT_AWS_SIGV4) over the method, the path, the query, every header field the request carries
// and the payload hash; the session adds the fields libcurl 7.88 leaves to its caller:
// "x-amz-content-sha256" (the hex SHA-256 of the body, unless the request already names one, such
// as "UNSIGNED-PAYLOAD") and, with a session token, "x-amz-security-token". Both are signed.
//
// The secret and the token are handed to libcurl only; they never reach a log. The region and the
// service must be plain names (letters, digits and "-").
struct AWSSigV4Signing {
    std::string region;
    std::string service = "s3";
    std::string accessKeyId;
    std::string secretAccessKey;
    std::optional<std::string> sessionToken;
};

// How a request may use cached replies. The session keeps no cache of its own, so every policy loads
// from the network; the value is carried so callers can state (and tests can read) what they asked.
enum class URLRequestCachePolicy {
    UseProtocolCachePolicy,
    ReloadIgnoringLocalCacheData,
    ReturnCacheDataElseLoad,
    ReturnCacheDataDontLoad,
};

// Whether the session follows a redirect (301, 302, 303, 307 or 308 with a Location) the server
// answers a request with.
enum class URLRequestRedirectPolicy {
    // The redirect reply is the request's outcome, status, headers and body as they came. The rule for
    // every request that carries a signature, a key or a body meant for one service: the maker's
    // services and the object stores.
    FollowNone,
    // Follows up to the session's maximumRedirects, each hop to http or https only and never from
    // https to plain http (that fails with appTransportSecurityRequiresSecureConnection). A hop to
    // another origin keeps none of the request's own header fields but Accept, Accept-Language and
    // User-Agent, and a request that would carry its body to another origin (307, 308) is not
    // followed. For fetches of public resources: remote images, downloads, web pages.
    FollowSecurely,
};

// One HTTP request as the URL session sends it: URL, method, header fields in order, an optional body
// and a time-out. A value type; build it on any thread and hand it to URLSession.
class URLRequest {
public:
    static constexpr double kDefaultTimeoutInterval = 60.0;

    explicit URLRequest(URL url,
                        URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy,
                        double timeoutInterval = kDefaultTimeoutInterval)
        : url_(std::move(url)), cachePolicy_(cachePolicy), timeoutInterval_(timeoutInterval) {}

    [[nodiscard]] const URL& url() const { return url_; }
    void setURL(URL url) { url_ = std::move(url); }

    // "GET" unless set; sent as given, so use upper case.
    [[nodiscard]] const std::string& httpMethod() const { return method_; }
    void setHTTPMethod(std::string_view method) { method_ = std::string(method); }

    [[nodiscard]] const HTTPHeaders& allHTTPHeaderFields() const { return headers_; }
    void setAllHTTPHeaderFields(HTTPHeaders fields) { headers_ = std::move(fields); }
    [[nodiscard]] std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const {
        return headers_.value(name);
    }
    void setValueForHTTPHeaderField(std::string_view value, std::string_view name) {
        headers_.set(name, value);
    }
    // Appends to an existing field of that name with ", " (HTTP's rule for repeated fields).
    void addValueForHTTPHeaderField(std::string_view value, std::string_view name) {
        headers_.add(name, value);
    }

    // None sends no body; an empty buffer sends an empty one. GET and HEAD never carry a body.
    [[nodiscard]] const std::optional<Bytes>& httpBody() const { return body_; }
    void setHTTPBody(std::optional<Bytes> body) { body_ = std::move(body); }

    // Seconds the whole exchange may take, from sending to the last byte of the reply. Zero or less
    // means "the session's default".
    [[nodiscard]] double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }

    [[nodiscard]] URLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(URLRequestCachePolicy policy) { cachePolicy_ = policy; }

    // FollowNone unless set, so a request follows a redirect only when its maker asked for it.
    [[nodiscard]] URLRequestRedirectPolicy redirectPolicy() const { return redirectPolicy_; }
    void setRedirectPolicy(URLRequestRedirectPolicy policy) { redirectPolicy_ = policy; }

    // None sends the request unsigned. A signed request is never redirected, whatever its redirect
    // policy (a store that answers with a redirect gets the reply back as it is), and may not carry
    // its own "Authorization" field or a field with an empty value (libcurl 7.88 signs such a field
    // wrongly); the session refuses both without sending anything.
    [[nodiscard]] const std::optional<AWSSigV4Signing>& awsSigV4() const { return awsSigV4_; }
    void setAWSSigV4(std::optional<AWSSigV4Signing> signing) { awsSigV4_ = std::move(signing); }

private:
    URL url_;
    std::string method_ = "GET";
    HTTPHeaders headers_;
    std::optional<Bytes> body_;
    URLRequestCachePolicy cachePolicy_;
    double timeoutInterval_;
    URLRequestRedirectPolicy redirectPolicy_ = URLRequestRedirectPolicy::FollowNone;
    std::optional<AWSSigV4Signing> awsSigV4_;
};

}  // namespace net
