#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bytes.h"
#include "platform/net/Error.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLRequest.h"

// The request method of the executor. Equality and hashing go by the raw value, which the enum's
// identity already gives.
enum class HttpMethod { GET, POST };

// "GET" or "POST".
[[nodiscard]] std::string_view rawValue(HttpMethod method);

// The executor's own error, raised when a URL text does not parse. Its one field is the platform
// record's `errno`; that name is a macro of the C library, so the field carries a trailing underscore.
struct NetworkError {
    int errno_ = 0;
};

// What a completion reports as its error: the session's transport error, or the executor's
// NetworkError for a URL that could not be parsed.
using RequestError = std::variant<net::Error, NetworkError>;

// The one executor through which requests to the maker's services leave the app.
//
// It turns a URL text, a header map and an optional body text into a request with a 40-second
// time-out and the protocol's own cache policy, sends it on the process-wide shared URL session and
// hands the outcome to the caller. It knows nothing of signing, enciphering or reply formats.
// Transport failures are normalised into a synthetic response with status -200, so every completion
// carries a status code. Only the configuration GET is sent again (at most five attempts in all,
// back to back); POSTs never are.
//
// Threads: any caller thread may send. Completions run on the shared session's delegate queue, a
// background queue, never on the main queue; callers that touch screens hop to main themselves.
// An unparsable URL is reported at once, on the calling thread, without any traffic. No state is
// kept between calls, so nothing here takes a lock.
class NetWorkUtils {
public:
    // Header fields, name to value. Iteration order carries no meaning.
    using HeaderMap = std::map<std::string, std::string>;
    // (response, reply bytes or none, error or none). The response is never missing: a transport
    // failure arrives as status -200.
    using RawCompletion = std::function<void(const net::HTTPURLResponse& response,
                                             std::optional<Bytes> data,
                                             std::optional<RequestError> error)>;
    // (reply dictionary, error or none). The dictionary is the reply's JSON object, or empty.
    using DictionaryCompletion =
        std::function<void(const nlohmann::json& dictionary, std::optional<RequestError> error)>;

    // Judges the replies of the GET with attempt depth. `attempt` runs for every attempt that was
    // sent and answers whether the reply was a success (the handler has then used it); a false
    // answer has the executor send the same request again while the failed attempt's depth is 3 or
    // less. `failure` runs once when the attempt at depth 4 failed too, with that attempt's status
    // code (0 when the URL text could not be parsed, -200 after a transport failure).
    struct GetReplyHandler {
        std::function<bool(const net::HTTPURLResponse& response,
                           const std::optional<Bytes>& data,
                           const std::optional<RequestError>& error)>
            attempt;
        std::function<void(int statusCode)> failure;
    };

    static constexpr double kRequestTimeout = 40.0;
    // The time-out the request is first made with; replaced by kRequestTimeout before it is sent.
    static constexpr double kInitialTimeout = 60.0;
    // Status of the response made up for a transfer that got no HTTP reply at all.
    static constexpr int kTransportFailureStatus = -200;
    // Depth of the last GET attempt (depths 0 to 4: five attempts).
    static constexpr int kLastGetDepth = 4;

    NetWorkUtils() = delete;

    // Sends a finished request on the shared session and normalises its outcome.
    static void send(const net::URLRequest& request, RawCompletion completion);

    // POST, raw form.
    static void POST(std::string_view url,
                     const std::optional<HeaderMap>& headers,
                     const std::optional<std::string>& body,
                     RawCompletion completion);
    // POST, dictionary form (the face service): the reply parsed as a JSON object, status ignored.
    static void POST(std::string_view url,
                     const std::optional<HeaderMap>& headers,
                     const std::optional<std::string>& body,
                     DictionaryCompletion completion);
    // GET with attempt depth (the configuration request): depth is 0 on the first call.
    static void GET(std::string_view url,
                    const std::optional<HeaderMap>& headers,
                    int depth,
                    GetReplyHandler handler);

    // The dictionary form's reading of reply bytes: their JSON object (fragments allowed), or an empty
    // object for no bytes, a failed parse or any other top-level value.
    [[nodiscard]] static nlohmann::json dictionaryFromReply(const std::optional<Bytes>& data);

    // Builds the request as it leaves: none when the URL text does not parse. A body is only set for
    // POST (its UTF-8 bytes unchanged; an empty text gives an empty body).
    [[nodiscard]] static std::optional<net::URLRequest> makeRequest(std::string_view url,
                                                                    HttpMethod method,
                                                                    const std::optional<HeaderMap>& headers,
                                                                    const std::optional<std::string>& body);
};
