#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/NetWorkUtils.h"
#include "platform/foundation/Bytes.h"

// The signed sender of the store-module service: a GET (or POST) whose "X-Signature" header is the
// lowercase MD5 of the method, the path, the query and the body's pretty JSON text, one per line,
// answered with plain JSON. The request goes out with a 10-second time-out through the executor's
// send step.
//
// One sender belongs to one module loader, which creates it with no body, GET and no headers.
// request() stores the signature in `httpHeads` before sending, so a sender is used from one thread
// at a time. The completion runs on the URL session's queue (at once, on the caller's thread, for a
// URL that does not parse).
class ShopNetworkHelper {
public:
    // (status, the reply's "data" object or none, a message or none); see decodeReply().
    using Completion = std::function<
        void(int status, std::optional<nlohmann::json> data, std::optional<std::string> message)>;

    struct Reply {
        int status = 0;
        std::optional<nlohmann::json> data;
        std::optional<std::string> message;
    };

    static constexpr double kTimeout = 10.0;
    static constexpr int kFailureStatus = -200;

    explicit ShopNetworkHelper(std::optional<Bytes> httpBody = std::nullopt,
                               HttpMethod method = HttpMethod::GET,
                               NetWorkUtils::HeaderMap httpHeads = {});

    // Sends the request for `path` (which carries its query) on the store-module host.
    void request(std::string_view path, Completion completion);

    // The request as it leaves for `url` (host + path), signed; none when the URL does not parse.
    // Stores the signature in `httpHeads`.
    [[nodiscard]] std::optional<net::URLRequest> makeRequest(std::string_view url, std::string_view path);

    // "GET\n<path>\n<query>\n<pretty JSON of the body, or empty>".
    [[nodiscard]] std::string signedText(std::string_view path) const;
    [[nodiscard]] static std::string signature(std::string_view signedText);

    // The device description of the store module (the "phead" query value): its pretty JSON in
    // web-safe Base64 with padding; the empty text when it cannot be serialised.
    [[nodiscard]] static nlohmann::json deviceInfo();
    [[nodiscard]] static std::string deviceInfoParameter();
    // The service language as the store writes it: "zh_TW", "es_es", "pt_br", "th_th".
    [[nodiscard]] static std::string storeLanguage();

    // Judges a reply: a status other than 200 gives (status, none, the error's description or
    // none); 200 without bytes (-200, none, "data = nil"); an "errorResult" whose "errorCode" is
    // "SUCCESS" gives (status, the "data" object or none, none); another "errorCode" text (-200, none,
    // the "errorMsg" text or none); anything else (-200, none, "parse error").
    [[nodiscard]] static Reply decodeReply(const net::HTTPURLResponse& response,
                                           const std::optional<Bytes>& data,
                                           const std::optional<RequestError>& error);

    std::optional<Bytes> httpBody;
    HttpMethod method;
    NetWorkUtils::HeaderMap httpHeads;
};
