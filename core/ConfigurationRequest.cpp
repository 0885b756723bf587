#include "core/ConfigurationRequest.h"

#include <memory>

#include "core/AppSettings.h"
#include "core/Base64Utils.h"
#include "core/DesUtils.h"
#include "core/ServiceHosts.h"

std::string ConfigurationRequest::configNames(const std::vector<std::string>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            joined += ",";
        }
        joined += names[i];
    }
    return joined;
}

nlohmann::json ConfigurationRequest::deviceInfo() {
    return {
        {"lang", SignedRequest::serviceLanguage()},
        {"country", SignedRequest::localeCurrency()},
        {"channel", "200"},
        {"aid", appShortVersion()},
        {"cversion_number", appBuildNumber()},
    };
}

std::string ConfigurationRequest::deviceParameter() {
    const auto pretty = SignedRequest::prettyJSON(deviceInfo());
    if (!pretty) {
        return {};
    }
    return Base64Utils::encode(foundation::bytesFromString(*pretty));
}

SignedRequest ConfigurationRequest::make(std::string_view host,
                                         const std::vector<std::string>& names,
                                         const ServiceKeys& keys,
                                         std::int64_t timestampMilliseconds) {
    const std::string query = "app_key=" + keys.configurationAppKey + "&config_names=" + configNames(names) +
                              "&device=" + deviceParameter() +
                              "&timestamp=" + std::to_string(timestampMilliseconds);
    SignedRequest request;
    request.url = std::string(host) + std::string(kPath) + "?" + query;
    request.signedText = "GET\n" + std::string(kPath) + "\n" + query + "\n";
    request.headers = {
        {"Content-Type", "application/json"},
        {"X-Auth-Token", SignedRequest::hmacSignature(request.signedText, keys.configurationSigningKey)},
    };
    return request;
}

std::optional<ConfigurationRequest::Reply> ConfigurationRequest::decodeReply(
    const net::HTTPURLResponse& response,
    const std::optional<Bytes>& data,
    std::string_view replyKey) {
    if (response.statusCode() != 200 || !data) {
        return std::nullopt;
    }
    const auto plain = DesUtils::decodePadding5(*data, replyKey);
    const auto parsed = plain ? SignedRequest::parseJSON(*plain) : std::nullopt;
    if (!parsed) {
        return std::nullopt;
    }
    Reply reply;
    if (parsed->is_object()) {
        reply.dictionary = *parsed;
    }
    return reply;
}

void ConfigurationRequest::send(const std::vector<std::string>& names, Completion completion) {
    const ServiceKeys keys = ServiceSettings::keys();
    const SignedRequest request =
        make(ServiceHosts::configurationHost(), names, keys, SignedRequest::timestampMilliseconds());
    auto shared = std::make_shared<Completion>(std::move(completion));
    NetWorkUtils::GetReplyHandler handler;
    handler.attempt = [shared, replyKey = keys.configurationReplyKey](const net::HTTPURLResponse& response,
                                                                      const std::optional<Bytes>& data,
                                                                      const std::optional<RequestError>&) {
        auto reply = decodeReply(response, data, replyKey);
        if (!reply) {
            return false;
        }
        (*shared)(response.statusCode(), std::move(reply->dictionary));
        return true;
    };
    handler.failure = [shared](int status) { (*shared)(status, std::nullopt); };
    NetWorkUtils::GET(request.url, request.headers, 0, std::move(handler));
}
