#include "Classes/Facial/BabyPrediction/Logic/AIBabyRequestHelper.h"

#include <memory>

#include "core/AppSettings.h"
#include "core/ServiceHosts.h"
#include "core/SignedRequest.h"

std::optional<nlohmann::json> jsonDictionaryFromData(const Bytes& data) {
    nlohmann::json value = nlohmann::json::parse(data.begin(), data.end());
    if (!value.is_object()) {
        return std::nullopt;
    }
    return value;
}

AIBabyRequestHelper::AIBabyRequestHelper()
    : url(ServiceHosts::faceServiceHost()), credentials(FaceServiceRequest::Credentials::fromSettings()) {}

nlohmann::json AIBabyRequestHelper::body() const {
    std::lock_guard lock(mutex_);
    return body_;
}

std::string AIBabyRequestHelper::deviceParameter() const {
    return FaceServiceRequest::deviceParameter(credentials);
}

std::string AIBabyRequestHelper::signature(std::string_view text) const {
    return FaceServiceRequest::signature(text, credentials);
}

void AIBabyRequestHelper::sendRequest(nlohmann::json body, std::string_view path, Completion completion) {
    SignedRequest request;
    std::string apiKeyFreeURL;
    {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
        request = FaceServiceRequest::make(url, path, body_, credentials, SignedRequest::timestampSeconds());
    }
    // The log line names the address without the credential.
    apiKeyFreeURL = request.url;
    if (const auto at = apiKeyFreeURL.find("api_key=" + credentials.apiKey); at != std::string::npos) {
        apiKeyFreeURL.erase(at + 8, credentials.apiKey.size());
    }
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) {
        headers[name] = value;
    }
    printLog("url: " + apiKeyFreeURL);
    printLog("body: " + request.body.value_or(""));
    printLog("head: " + headers.dump());
    auto shared = std::make_shared<Completion>(std::move(completion));
    NetWorkUtils::POST(
        request.url, request.headers, request.body,
        NetWorkUtils::RawCompletion(
            [shared](const net::HTTPURLResponse&, std::optional<Bytes> data,
                     std::optional<RequestError> error) { handleResponse(data, error, *shared); }));
}

void AIBabyRequestHelper::handleResponse(const std::optional<Bytes>& data,
                                         const std::optional<RequestError>& error,
                                         const Completion& completion) {
    nlohmann::json dictionary = nlohmann::json::object();
    if (data) {
        try {
            if (auto parsed = jsonDictionaryFromData(*data)) {
                dictionary = std::move(*parsed);
            }
        } catch (const nlohmann::json::exception&) {
            // A reply that is not JSON reads as an empty one.
        }
    }
    printLog(dictionary.dump());
    if (completion) {
        completion(dictionary, error);
    }
}
