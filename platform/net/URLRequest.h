#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/net/HTTPHeaders.h"
#include "platform/net/URL.h"

namespace net {

// How a request may use cached replies. The session keeps no cache of its own, so every policy loads
// from the network; the value is carried so callers can state (and tests can read) what they asked.
enum class URLRequestCachePolicy {
    UseProtocolCachePolicy,
    ReloadIgnoringLocalCacheData,
    ReturnCacheDataElseLoad,
    ReturnCacheDataDontLoad,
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

private:
    URL url_;
    std::string method_ = "GET";
    HTTPHeaders headers_;
    std::optional<Bytes> body_;
    URLRequestCachePolicy cachePolicy_;
    double timeoutInterval_;
};

}  // namespace net
