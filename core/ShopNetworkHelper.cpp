#include "core/ShopNetworkHelper.h"

#include "core/AppSettings.h"
#include "core/Base64Utils.h"
#include "core/DeviceIdentity.h"
#include "core/MD5Utils.h"
#include "core/ServiceHosts.h"
#include "core/ServiceSettings.h"
#include "core/SignedRequest.h"

namespace {

std::string describeHeaders(const NetWorkUtils::HeaderMap& headers) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, value] : headers) {
        object[name] = value;
    }
    return object.dump();
}

}  // namespace

ShopNetworkHelper::ShopNetworkHelper(std::optional<Bytes> httpBody,
                                     HttpMethod method,
                                     NetWorkUtils::HeaderMap httpHeads)
    : httpBody(std::move(httpBody)), method(method), httpHeads(std::move(httpHeads)) {}

std::string ShopNetworkHelper::signedText(std::string_view path) const {
    const auto [resource, query] = SignedRequest::splitPathAndQuery(path);
    std::string bodyText;
    if (httpBody) {
        // The app sends no body; a sender that does signs its pretty JSON, or its text when it is not
        // JSON.
        const auto parsed = SignedRequest::parseJSON(*httpBody);
        const auto pretty = parsed ? SignedRequest::prettyJSON(*parsed) : std::nullopt;
        bodyText = pretty ? *pretty : foundation::stringFromBytes(*httpBody);
    }
    return std::string(rawValue(method)) + "\n" + resource + "\n" + query + "\n" + bodyText;
}

std::string ShopNetworkHelper::signature(std::string_view signedText) {
    return MD5Utils::md5(signedText).value_or("");
}

std::optional<net::URLRequest> ShopNetworkHelper::makeRequest(std::string_view url, std::string_view path) {
    auto parsed = net::URL::parse(url);
    if (!parsed) {
        return std::nullopt;
    }
    net::URLRequest request(std::move(*parsed), net::URLRequestCachePolicy::UseProtocolCachePolicy,
                            NetWorkUtils::kInitialTimeout);
    // The store service answers quickly or not at all; its loaders show the cached copy meanwhile.
    request.setTimeoutInterval(kTimeout);
    request.setHTTPMethod(rawValue(method));
    if (httpBody) {
        request.setHTTPBody(*httpBody);
    }
    httpHeads["X-Signature"] = signature(signedText(path));
    for (const auto& [name, value] : httpHeads) {
        request.addValueForHTTPHeaderField(value, name);
    }
    return request;
}

void ShopNetworkHelper::request(std::string_view path, Completion completion) {
    const std::string url = ServiceHosts::storeModuleHost() + std::string(path);
    auto request = makeRequest(url, path);
    if (!request) {
        const Reply reply = decodeReply(net::HTTPURLResponse(), std::nullopt, RequestError(NetworkError{0}));
        completion(reply.status, reply.data, reply.message);
        return;
    }
    printLog("url : " + url + " \n header : " + describeHeaders(httpHeads));
    NetWorkUtils::send(*request, [completion = std::move(completion)](const net::HTTPURLResponse& response,
                                                                      std::optional<Bytes> data,
                                                                      std::optional<RequestError> error) {
        Reply reply = decodeReply(response, data, error);
        completion(reply.status, std::move(reply.data), std::move(reply.message));
    });
}

std::string ShopNetworkHelper::storeLanguage() {
    const std::string language = SignedRequest::serviceLanguage();
    if (language == "zh-TW") {
        return "zh_TW";
    }
    if (language == "es") {
        return "es_es";
    }
    if (language == "pt") {
        return "pt_br";
    }
    if (language == "th") {
        return "th_th";
    }
    return language;
}

nlohmann::json ShopNetworkHelper::deviceInfo() {
    return {
        {"pversion", 1},
        {"cid", 83},
        {"aid", DeviceIdentity::UUIDStr()},
        {"gadid", "ios"},
        {"pname", ServiceSettings::storeIdentifier()},
        {"cversion", appBuildNumber()},
        {"cversionname", appShortVersion()},
        {"channel", 200},
        {"lang", storeLanguage()},
        {"local", SignedRequest::serviceLanguage()},
        {"entranceId", 1},
        {"official", 0},
        {"hasmarket", 1},
    };
}

std::string ShopNetworkHelper::deviceInfoParameter() {
    const auto pretty = SignedRequest::prettyJSON(deviceInfo());
    if (!pretty) {
        return {};
    }
    return Base64Utils::encodeWithWebSafe(foundation::bytesFromString(*pretty));
}

ShopNetworkHelper::Reply ShopNetworkHelper::decodeReply(const net::HTTPURLResponse& response,
                                                        const std::optional<Bytes>& data,
                                                        const std::optional<RequestError>& error) {
    if (response.statusCode() != 200) {
        Reply reply{response.statusCode(), std::nullopt, std::nullopt};
        if (error) {
            reply.message = SignedRequest::errorDescription(*error);
        }
        return reply;
    }
    if (!data) {
        return {kFailureStatus, std::nullopt, "data = nil"};
    }
    const auto parsed = SignedRequest::parseJSON(*data);
    if (parsed && parsed->is_object()) {
        const auto result = parsed->find("errorResult");
        if (result != parsed->end() && result->is_object()) {
            const auto code = result->find("errorCode");
            if (code != result->end() && code->is_string()) {
                if (code->get<std::string>() == "SUCCESS") {
                    Reply reply{response.statusCode(), std::nullopt, std::nullopt};
                    const auto payload = parsed->find("data");
                    if (payload != parsed->end() && payload->is_object()) {
                        reply.data = *payload;
                    }
                    return reply;
                }
                Reply reply{kFailureStatus, std::nullopt, std::nullopt};
                const auto message = result->find("errorMsg");
                if (message != result->end() && message->is_string()) {
                    reply.message = message->get<std::string>();
                }
                return reply;
            }
        }
    }
    return {kFailureStatus, std::nullopt, "parse error"};
}
