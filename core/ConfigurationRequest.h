#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/NetWorkUtils.h"
#include "core/ServiceSettings.h"
#include "core/SignedRequest.h"

// The configuration service's request form (the configuration request builds on it).
//
// A GET of <host>/api/v6/configurations?app_key=<key>&config_names=<a,b>&device=<device>&timestamp=
// <milliseconds>, nothing in the query escaped: the device field is standard, padded Base64, so it
// may carry "+", "/" and "=" as they are, and the service reads and signs the query as sent.
// "X-Auth-Token" is the URL-safe HMAC-SHA256, under the configuration signing key, of "GET",
// "/api/v6/configurations" and the query, each followed by a line feed (the body is empty). The
// reply is raw DES bytes (no Base64) under the first 8 bytes of the reply key. Stateless; the
// completion runs on the URL session's queue.
class ConfigurationRequest {
public:
    static constexpr std::string_view kPath = "/api/v6/configurations";

    // (status, the reply's object or none).
    using Completion = std::function<void(int status, std::optional<nlohmann::json> reply)>;

    struct Reply {
        // The deciphered reply when it is an object; none for any other JSON value.
        std::optional<nlohmann::json> dictionary;
    };

    ConfigurationRequest() = delete;

    // The names joined with "," in the given order; empty for none.
    [[nodiscard]] static std::string configNames(const std::vector<std::string>& names);
    // The pretty JSON of {"lang", "country" (the currency code!), "channel", "aid", "cversion_number"}
    // in standard Base64; the empty text when it cannot be serialised.
    [[nodiscard]] static nlohmann::json deviceInfo();
    [[nodiscard]] static std::string deviceParameter();

    [[nodiscard]] static SignedRequest make(std::string_view host,
                                            const std::vector<std::string>& names,
                                            const ServiceKeys& keys,
                                            std::int64_t timestampMilliseconds);

    // Success needs status 200 and reply bytes that decipher and parse (fragments allowed); none
    // otherwise.
    [[nodiscard]] static std::optional<Reply> decodeReply(const net::HTTPURLResponse& response,
                                                          const std::optional<Bytes>& data,
                                                          std::string_view replyKey);

    // Builds the request on the configuration host with the settings' keys and the current time and
    // sends it with the executor's GET, which sends it again after each failed attempt (five attempts
    // at most). The completion runs once: (200, the object or none) on success, (the last status,
    // none) after the last failure.
    static void send(const std::vector<std::string>& names, Completion completion);
};
