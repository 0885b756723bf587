#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/NetWorkUtils.h"
#include "core/ServiceSettings.h"
#include "core/SignedRequest.h"

// The data service's request form (the user classification builds on it).
//
// A POST to <host>/ISO1819001?requestTime=<milliseconds> whose body is the compact JSON of the body
// object, DES-enciphered under the data-service body key and carried in padded web-safe Base64;
// "X-Signature" is the URL-safe HMAC-SHA256, under the data-service signing key, of "POST",
// "/ISO1819001", the query and the plain JSON, one per line. No "X-Source", no "X-Crypto". The reply
// is the same cipher written in standard Base64, possibly wrapped in double quotes. Stateless; the
// completion runs on the URL session's queue.
class DataServiceRequest {
public:
    static constexpr std::string_view kPath = "/ISO1819001";

    struct Reply {
        enum class Outcome {
            // No bytes, or bytes that are not UTF-8 text.
            NoText,
            // The plaintext did not parse as JSON (or did not decipher at all).
            NotJSON,
            // JSON, but not an object.
            NotDictionary,
            Dictionary,
        };
        Outcome outcome = Outcome::NoText;
        std::optional<nlohmann::json> dictionary;
        // The deciphered text as UTF-8 (empty when it is not), for the diagnostic log.
        std::string plaintext;
    };

    DataServiceRequest() = delete;

    // {"phead": {"udid", "idfa", "cversion", "country", "lang", "pkgName", "platform", "model",
    // "system", "net"}}.
    [[nodiscard]] static nlohmann::json body();

    [[nodiscard]] static SignedRequest make(std::string_view host,
                                            const nlohmann::json& body,
                                            const ServiceKeys& keys,
                                            std::int64_t timestampMilliseconds);

    // Builds the request on the data-service host (chosen afresh) with the settings' keys and the
    // current time, and posts it with the executor's raw form.
    static void send(const nlohmann::json& body, NetWorkUtils::RawCompletion completion);

    // Double quotes removed, standard Base64 decoded (the bytes as they came when that fails),
    // deciphered and parsed, fragments allowed.
    [[nodiscard]] static Reply decodeReply(const std::optional<Bytes>& data, std::string_view bodyKey);
};
