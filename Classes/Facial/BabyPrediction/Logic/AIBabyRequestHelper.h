#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/FaceServiceRequest.h"
#include "core/NetWorkUtils.h"
#include "platform/foundation/Bytes.h"

// Reply bytes parsed as JSON (top-level fragments allowed): the object they hold, none for any other
// value. Malformed bytes throw the parser's error (nlohmann::json::parse_error).
[[nodiscard]] std::optional<nlohmann::json> jsonDictionaryFromData(const Bytes& data);

// The baby features' face-service sender: one signed JSON POST on the face service's request form
// (FaceServiceRequest) through the executor, the reply handed back as a dictionary.
//
// The reply is not judged here: reply bytes that are not a JSON object (an array, a bare value,
// malformed text, no bytes at all) become an empty dictionary, and an HTTP error page with a JSON
// object reaches the caller like any other reply. Never retried; a transport failure (the executor's
// 40-second time-out included) arrives as the error beside an empty dictionary.
//
// Threads: sendRequest may be called from any thread. The body is set and turned into the signed
// request in one step under the sender's lock, so two callers on one sender cannot sign one body and
// send another. The completion runs exactly once, on the URL session's queue, or at once on the
// calling thread when the address does not parse (error NetworkError 0, nothing sent).
class AIBabyRequestHelper {
public:
    using Completion =
        std::function<void(const nlohmann::json& dictionary, const std::optional<RequestError>& error)>;

    AIBabyRequestHelper();

    // Makes `body` the request body and sends it to `path` (beginning with "/"). A body that is not
    // a valid JSON object sends no HTTP body and signs nothing after the third line break.
    void sendRequest(nlohmann::json body, std::string_view path, Completion completion);

    // The body of the last request.
    [[nodiscard]] nlohmann::json body() const;

    [[nodiscard]] std::string deviceParameter() const;
    [[nodiscard]] std::string signature(std::string_view text) const;
    // The transport's reply turned into the caller's dictionary.
    static void handleResponse(const std::optional<Bytes>& data,
                               const std::optional<RequestError>& error,
                               const Completion& completion);

    // The face-service base address, chosen once per process by the country code.
    std::string url;
    const FaceServiceRequest::Credentials credentials;

private:
    mutable std::mutex mutex_;
    nlohmann::json body_ = nlohmann::json::object();
};
