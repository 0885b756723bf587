#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HTTPHeaders.h"
#include "platform/net/URL.h"

namespace net {

// The head of an HTTP reply: status, protocol version, header fields and the URL it came from (after
// redirects). The status is whatever the server sent; transport failures are net::Error, never a
// status. A default-made response has status 0, no URL and no fields, like an empty platform
// response. A value type.
class HTTPURLResponse {
public:
    HTTPURLResponse() = default;
    HTTPURLResponse(std::optional<URL> url,
                    int statusCode,
                    std::optional<std::string> httpVersion = std::nullopt,
                    HTTPHeaders headerFields = {})
        : url_(std::move(url)),
          statusCode_(statusCode),
          httpVersion_(std::move(httpVersion)),
          headers_(std::move(headerFields)) {}

    [[nodiscard]] const std::optional<URL>& url() const { return url_; }
    [[nodiscard]] int statusCode() const { return statusCode_; }
    // "HTTP/1.1", "HTTP/2"; none when no reply was received.
    [[nodiscard]] const std::optional<std::string>& httpVersion() const { return httpVersion_; }
    [[nodiscard]] const HTTPHeaders& allHeaderFields() const { return headers_; }
    // Case-insensitive, as HTTP names compare.
    [[nodiscard]] std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const {
        return headers_.value(name);
    }
    // The Content-Length the server announced, or -1 when it gave none.
    [[nodiscard]] long long expectedContentLength() const;

private:
    std::optional<URL> url_;
    int statusCode_ = 0;
    std::optional<std::string> httpVersion_;
    HTTPHeaders headers_;
};

}  // namespace net
