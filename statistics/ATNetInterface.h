#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bytes.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "statistics/ATError.h"

// The HTTP layer under the statistics transport: one enciphered JSON POST, repeated after transport
// errors, and a retrying sender for a ready-made request. Class operations only, no state.
//
// The enciphered body: the body object as compact JSON (ATJSONWriter), DES-ECB with PKCS#7 padding
// under the upload key (the "statistics" "uploadKey" setting; its first 8 bytes are the DES key),
// then padded standard Base64 in lines of 64 characters separated by CR LF. A body that cannot be
// enciphered (no key, a cipher error) is not sent at all: the call completes with a library error
// (code 101, {"msg": "body not enciphered"}) and is not retried, so a service answer can never
// count a batch that was never delivered.
//
// Retries: only a transport error is retried, at once, with the same request; a reply of any
// status, whatever its body, is handed over as it is. The POST with a count n reports the last
// transport error after n + 1 sends; the ready-request sender reports "retry fail" instead.
//
// Every request goes out through the shared URL session (TLS verified, http and https only) with a
// time-out of kTimeoutInterval seconds for the POST. Completions run on the session's delegate
// queue, never on the caller's thread; nothing here is logged.
class ATNetInterface {
public:
    static constexpr double kTimeoutInterval = 5.0;
    static constexpr int kBase64LineLength = 64;

    using Headers = std::map<std::string, std::string>;
    // data: the reply body when a reply arrived (any status); error: the transport error.
    using Completion = std::function<void(std::optional<Bytes> data, std::optional<ATError> error)>;

    ATNetInterface() = delete;

    static void postWithUrl(std::string_view url,
                            const nlohmann::ordered_json& bodyDict,
                            const Headers& headerField,
                            Completion complete);
    static void postWithUrl(std::string_view url,
                            const nlohmann::ordered_json& bodyDict,
                            const Headers& headerField,
                            int maxRetryCount,
                            Completion complete);

    // `requestWithRequest:complate:`: the request as it is, once.
    static void requestWithRequest(net::URLRequest request, Completion complate);
    // A count below 0 completes with "retry fail" without sending; otherwise a transport error sends
    // again with the count less one.
    static void requestWithRequest(net::URLRequest request, int maxRetryCount, Completion complate);

    // DES-ECB, PKCS#7, under the first 8 bytes of `key`; none on a cipher error or a short key.
    [[nodiscard]] static std::optional<Bytes> encodePadding5(std::span<const std::uint8_t> data,
                                                             std::string_view key);
    // Padded standard Base64 broken into lines of 64 characters joined by CR LF (none at the end).
    [[nodiscard]] static std::string base64Wrapped(std::span<const std::uint8_t> data);
    // The enciphered HTTP body of a JSON text; none when it cannot be enciphered.
    [[nodiscard]] static std::optional<std::string> encipheredBody(std::string_view jsonText);
    // The upload key of the bundle's settings; none when missing.
    [[nodiscard]] static std::optional<std::string> uploadKey();

    // Test seam, reset between cases: replaces kTimeoutInterval.
    static void setTimeoutIntervalForTesting(std::optional<double> seconds);
    [[nodiscard]] static double timeoutInterval();
};
