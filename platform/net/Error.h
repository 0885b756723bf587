#pragma once

#include <string>
#include <string_view>

namespace net {

// Why a transfer failed before a complete HTTP reply arrived. The numbers are the platform's URL
// error codes, so code that logs or reports them sees the values it expects (-1001 for a time-out).
enum class ErrorCode : int {
    unknown = -1,
    cancelled = -999,
    badURL = -1000,
    timedOut = -1001,
    unsupportedURL = -1002,
    cannotFindHost = -1003,
    cannotConnectToHost = -1004,
    networkConnectionLost = -1005,
    tooManyRedirects = -1007,
    notConnectedToInternet = -1009,
    badServerResponse = -1011,
    // A redirect from https to plain http, which the session never follows.
    appTransportSecurityRequiresSecureConnection = -1022,
    secureConnectionFailed = -1200,
    cannotWriteToFile = -3003,
};

// A transport error: the connection, name lookup, TLS or time-out went wrong, or the task was
// cancelled. An HTTP status (404, 500) is never an Error; it arrives in the HTTPURLResponse.
// libcurl's result codes are turned into these values in one place, fromCurlCode(). A value type.
class Error {
public:
    static constexpr std::string_view kDomain = "NSURLErrorDomain";

    explicit Error(ErrorCode code);
    Error(ErrorCode code, std::string message) : code_(code), message_(std::move(message)) {}

    // Maps a CURLcode (passed as int so this header needs no libcurl). With `offline` (the link
    // monitor sees no usable link), a failed name lookup or connection becomes
    // notConnectedToInternet, as the platform reports it.
    [[nodiscard]] static Error fromCurlCode(int curlCode, bool offline = false);

    [[nodiscard]] ErrorCode code() const { return code_; }
    // The platform-style negative number: -1001 for timedOut.
    [[nodiscard]] int numericCode() const { return static_cast<int>(code_); }
    [[nodiscard]] std::string_view domain() const { return kDomain; }
    // A sentence for diagnostics, in the platform's wording ("The request timed out."). It names no
    // URL, so it is safe to log.
    [[nodiscard]] const std::string& message() const { return message_; }

    bool operator==(const Error& other) const { return code_ == other.code_; }

private:
    ErrorCode code_;
    std::string message_;
};

[[nodiscard]] std::string_view defaultMessage(ErrorCode code);

}  // namespace net
