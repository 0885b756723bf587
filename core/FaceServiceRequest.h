#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/NetWorkUtils.h"
#include "core/SignedRequest.h"

// The face service's request form, which the face-ageing and baby senders build on.
//
// A POST of plain compact JSON whose query names the api key, the enciphered device description and
// the time in whole seconds:
//   <host><path>?api_key=<key>&device=<device>&timestamp=<seconds>
// "X-Signature" is the URL-safe HMAC-SHA256, under the api secret, of "POST", the path, the query
// and the body's JSON, one per line; "X-Crypto" is "des". The device field is DES under the first 8
// bytes of the web-safe-Base64-decoded secret key, in unpadded URL-safe Base64, so it never holds
// "=", "+" or "/". The reply is plain JSON: a "data" object is success, an integer "error_code" a
// failure. Stateless; the completion runs on the URL session's queue.
class FaceServiceRequest {
public:
    struct Credentials {
        std::string apiKey;
        std::string apiSecret;
        std::string secretKey;

        [[nodiscard]] static Credentials fromSettings();
    };

    struct Outcome {
        // The "data" object of a successful reply.
        std::optional<nlohmann::json> data;
        // The integer "error_code" of a failed one.
        std::optional<std::int64_t> errorCode;
    };

    FaceServiceRequest() = delete;

    [[nodiscard]] static nlohmann::json deviceInfo();
    // The enciphered device field; the empty text when it cannot be made.
    [[nodiscard]] static std::string deviceParameter(const Credentials& credentials);
    [[nodiscard]] static std::string signature(std::string_view text, const Credentials& credentials);

    // The request for `url` (the face-service host) + `path`; no body when `body` is not a JSON
    // object.
    [[nodiscard]] static SignedRequest make(std::string_view url,
                                            std::string_view path,
                                            const nlohmann::json& body,
                                            const Credentials& credentials,
                                            std::int64_t timestampSeconds);

    // Builds the request on the face-service host with the settings' credentials and the current
    // time, and posts it with the executor's dictionary form.
    static void send(std::string_view path,
                     const nlohmann::json& body,
                     NetWorkUtils::DictionaryCompletion completion);

    [[nodiscard]] static Outcome judge(const nlohmann::json& dictionary);
};
