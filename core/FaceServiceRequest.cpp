#include "core/FaceServiceRequest.h"

#include "core/AppSettings.h"
#include "core/Base64Utils.h"
#include "core/DesUtils.h"
#include "core/DeviceIdentity.h"
#include "core/Reachability.h"
#include "core/ServiceHosts.h"
#include "core/ServiceSettings.h"

FaceServiceRequest::Credentials FaceServiceRequest::Credentials::fromSettings() {
    const ServiceKeys keys = ServiceSettings::keys();
    return {keys.faceApiKey, keys.faceApiSecret, keys.faceSecretKey};
}

nlohmann::json FaceServiceRequest::deviceInfo() {
    std::string netType = Reachability::getNetType();
    if (netType.empty()) {
        netType = "UNKNOWN";
    }
    return {
        {"pkgname", ServiceSettings::storeIdentifier()},
        {"version_number", appBuildNumber()},
        {"type", 2},
        {"phone_model", DeviceIdentity::deviceTypeStr()},
        {"net_type", netType},
        {"device_id", DeviceIdentity::IDFAStr()},
    };
}

std::string FaceServiceRequest::deviceParameter(const Credentials& credentials) {
    const auto json = SignedRequest::compactJSON(deviceInfo());
    if (!json) {
        return {};
    }
    printLog("device: " + *json);
    const auto key = Base64Utils::decodeWithWebSafe(credentials.secretKey);
    if (!key) {
        return {};
    }
    const auto cipher = DesUtils::encodePadding5(foundation::bytesFromString(*json), *key);
    if (!cipher) {
        return {};
    }
    return Base64Utils::base64UrlEncodedStringFromBase64String(Base64Utils::encode(*cipher));
}

std::string FaceServiceRequest::signature(std::string_view text, const Credentials& credentials) {
    return SignedRequest::hmacSignature(text, credentials.apiSecret);
}

SignedRequest FaceServiceRequest::make(std::string_view url,
                                       std::string_view path,
                                       const nlohmann::json& body,
                                       const Credentials& credentials,
                                       std::int64_t timestampSeconds) {
    const std::string query = "api_key=" + credentials.apiKey + "&device=" + deviceParameter(credentials) +
                              "&timestamp=" + std::to_string(timestampSeconds);
    SignedRequest request;
    request.signedText = "POST\n" + std::string(path) + "\n" + query + "\n";
    if (SignedRequest::isValidJSONObject(body)) {
        request.body = SignedRequest::compactJSON(body);
        if (request.body) {
            request.signedText += *request.body;
        }
    }
    request.headers = {
        {"Content-Type", "application/json"},
        {"X-Signature", signature(request.signedText, credentials)},
        {"X-Crypto", "des"},
    };
    request.url = std::string(url) + std::string(path) + "?" + query;
    return request;
}

void FaceServiceRequest::send(std::string_view path,
                              const nlohmann::json& body,
                              NetWorkUtils::DictionaryCompletion completion) {
    const SignedRequest request = make(ServiceHosts::faceServiceHost(), path, body,
                                       Credentials::fromSettings(), SignedRequest::timestampSeconds());
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) {
        headers[name] = value;
    }
    printLog("url: " + request.url);
    printLog("body: " + request.body.value_or(""));
    printLog("head: " + headers.dump());
    NetWorkUtils::POST(request.url, request.headers, request.body, std::move(completion));
}

FaceServiceRequest::Outcome FaceServiceRequest::judge(const nlohmann::json& dictionary) {
    Outcome outcome;
    if (!dictionary.is_object()) {
        return outcome;
    }
    if (const auto data = dictionary.find("data"); data != dictionary.end() && data->is_object()) {
        outcome.data = *data;
        return outcome;
    }
    if (const auto code = dictionary.find("error_code");
        code != dictionary.end() && code->is_number_integer()) {
        outcome.errorCode = code->get<std::int64_t>();
        printLog("请求失败 error_code:" + std::to_string(*outcome.errorCode));
    }
    return outcome;
}
