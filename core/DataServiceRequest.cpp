#include "core/DataServiceRequest.h"

#include <algorithm>

#include "core/AppSettings.h"
#include "core/Base64Utils.h"
#include "core/DesUtils.h"
#include "core/DeviceIdentity.h"
#include "core/Reachability.h"
#include "core/ServiceHosts.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/DeviceInfo.h"

nlohmann::json DataServiceRequest::body() {
    return {{"phead",
             {
                 {"udid", DeviceIdentity::UUIDStr()},
                 {"idfa", DeviceIdentity::IDFAStr()},
                 {"cversion", appBuildNumber()},
                 {"country", SignedRequest::localeCountry()},
                 {"lang", SignedRequest::serviceLanguage()},
                 {"pkgName", ServiceSettings::storeIdentifier()},
                 {"platform", "IOS"},
                 {"model", DeviceIdentity::deviceTypeStr()},
                 {"system", foundation::DeviceInfo::current().systemVersion()},
                 {"net", Reachability::getNetType()},
             }}};
}

SignedRequest DataServiceRequest::make(std::string_view host,
                                       const nlohmann::json& body,
                                       const ServiceKeys& keys,
                                       std::int64_t timestampMilliseconds) {
    const std::string query = "requestTime=" + std::to_string(timestampMilliseconds);
    SignedRequest request;
    request.url = std::string(host) + std::string(kPath) + "?" + query;
    request.signedText = "POST\n" + std::string(kPath) + "\n" + query + "\n";
    request.body = std::string();
    const auto json =
        SignedRequest::isValidJSONObject(body) ? SignedRequest::compactJSON(body) : std::nullopt;
    if (json) {
        if (const auto cipher =
                DesUtils::encodePadding5(foundation::bytesFromString(*json), keys.dataBodyKey)) {
            request.body = Base64Utils::encodeWithWebSafe(*cipher);
            request.signedText += *json;
        }
    }
    request.headers = {
        {"Content-Type", "application/json"},
        {"X-Signature", SignedRequest::hmacSignature(request.signedText, keys.dataSigningKey)},
    };
    return request;
}

void DataServiceRequest::send(const nlohmann::json& body, NetWorkUtils::RawCompletion completion) {
    const SignedRequest request = make(ServiceHosts::dataServiceHost(), body, ServiceSettings::keys(),
                                       SignedRequest::timestampMilliseconds());
    printLog("body:" + body.dump());
    printLog("url: " + request.url);
    printLog("digest: " + request.signedText);
    NetWorkUtils::POST(request.url, request.headers, request.body, std::move(completion));
}

DataServiceRequest::Reply DataServiceRequest::decodeReply(const std::optional<Bytes>& data,
                                                          std::string_view bodyKey) {
    Reply reply;
    if (!data) {
        return reply;
    }
    std::string text = foundation::stringFromBytes(*data);
    if (!SignedRequest::isUTF8(text)) {
        return reply;
    }
    std::erase(text, '"');
    const Bytes cipher = foundation::base64Decode(text, foundation::Base64Alphabet::Standard).value_or(*data);
    const auto plain = DesUtils::decodePadding5(cipher, bodyKey);
    if (plain) {
        reply.plaintext = foundation::stringFromBytes(*plain);
        if (!SignedRequest::isUTF8(reply.plaintext)) {
            reply.plaintext.clear();
        }
    }
    const auto parsed = plain ? SignedRequest::parseJSON(*plain) : std::nullopt;
    if (!parsed) {
        reply.outcome = Reply::Outcome::NotJSON;
        return reply;
    }
    if (!parsed->is_object()) {
        reply.outcome = Reply::Outcome::NotDictionary;
        return reply;
    }
    reply.outcome = Reply::Outcome::Dictionary;
    reply.dictionary = *parsed;
    return reply;
}
