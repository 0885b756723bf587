#include "core/QuestionNetworkHelper.h"

#include <algorithm>

#include "core/AppSettings.h"
#include "core/Base64Utils.h"
#include "core/DesUtils.h"
#include "core/DeviceIdentity.h"
#include "core/ServiceHosts.h"
#include "core/ServiceSettings.h"

namespace {

std::string describeHeaders(const NetWorkUtils::HeaderMap& headers) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, value] : headers) {
        object[name] = value;
    }
    return object.dump();
}

}  // namespace

QuestionNetworkHelper::QuestionNetworkHelper() : QuestionNetworkHelper(quizDevice()) {}

QuestionNetworkHelper::QuestionNetworkHelper(nlohmann::json devicesDict)
    : devicesDict(std::move(devicesDict)) {}

nlohmann::json QuestionNetworkHelper::quizDevice() {
    return {
        {"pkgname", ServiceSettings::storeIdentifier()},
        {"did", DeviceIdentity::UUIDStr()},
        {"lang", SignedRequest::serviceLanguage()},
        {"country", SignedRequest::localeCountry()},
        {"zone_id", "UTC+08:00"},
        {"cversion", appBuildNumber()},
        {"platform", 2},
    };
}

std::string QuestionNetworkHelper::host() const {
    return ServiceHosts::quizHost();
}

std::string QuestionNetworkHelper::signingKey() const {
    return ServiceSettings::keys().quizSigningKey;
}

std::string QuestionNetworkHelper::cipherKey() const {
    return ServiceSettings::keys().quizBodyKey;
}

std::string QuestionNetworkHelper::signature(std::string_view text) const {
    return SignedRequest::hmacSignature(text, signingKey());
}

SignedRequest QuestionNetworkHelper::makeRequest(std::string_view url, std::string_view path) const {
    SignedRequest request;
    request.url = std::string(url);
    const auto [resource, query] = SignedRequest::splitPathAndQuery(path);
    request.signedText = "POST\n" + resource + "\n" + query + "\n";
    request.body = std::string();
    if (body && SignedRequest::isValidJSONObject(*body)) {
        if (const auto json = SignedRequest::compactJSON(*body)) {
            const auto cipher = DesUtils::encodePadding5(foundation::bytesFromString(*json), cipherKey());
            if (cipher) {
                request.body = Base64Utils::encodeWithWebSafe(*cipher);
                request.signedText += *json;
            }
        }
    }
    request.headers = {
        {"Content-Type", "application/json"},
        {"X-Signature", signature(request.signedText)},
        {"X-Source", ServiceSettings::storeIdentifier()},
    };
    return request;
}

void QuestionNetworkHelper::send(std::string_view path, MessageCompletion completion) {
    post(host() + std::string(path), path, std::move(completion));
}

void QuestionNetworkHelper::transmit(std::string_view url,
                                     std::string_view path,
                                     std::function<void(Reply)> completion) {
    const SignedRequest request = makeRequest(url, path);
    printLog("url: " + request.url);
    printLog(request.signedText);
    printLog("head: " + describeHeaders(request.headers));
    printLog("body: " + *request.body);
    NetWorkUtils::RawCompletion handler = [key = cipherKey(), completion = std::move(completion)](
                                              const net::HTTPURLResponse&, std::optional<Bytes> data,
                                              std::optional<RequestError> error) {
        completion(decodeReply(data, error, key));
    };
    NetWorkUtils::POST(request.url, request.headers, request.body, std::move(handler));
}

namespace {

std::function<void(QuestionNetworkHelper::Reply)> withMessage(
    QuestionNetworkHelper::MessageCompletion completion) {
    return [completion = std::move(completion)](QuestionNetworkHelper::Reply reply) {
        completion(std::move(reply.dictionary), std::move(reply.message));
    };
}

std::function<void(QuestionNetworkHelper::Reply)> plain(QuestionNetworkHelper::FetchCompletion completion) {
    return [completion = std::move(completion)](QuestionNetworkHelper::Reply reply) {
        completion(std::move(reply.dictionary));
    };
}

}  // namespace

void QuestionNetworkHelper::post(std::string_view url, std::string_view path, MessageCompletion completion) {
    transmit(url, path, withMessage(std::move(completion)));
}

void QuestionNetworkHelper::postWithResult(std::string_view url,
                                           std::string_view path,
                                           MessageCompletion completion) {
    transmit(url, path, withMessage(std::move(completion)));
}

void QuestionNetworkHelper::postSigned(std::string_view path, FetchCompletion completion) {
    transmit(host() + std::string(path), path, plain(std::move(completion)));
}

void QuestionNetworkHelper::postForAnswer(std::string_view path, FetchCompletion completion) {
    transmit(host() + std::string(path), path, plain(std::move(completion)));
}

void QuestionNetworkHelper::requestList(std::string_view path, FetchCompletion completion) {
    transmit(host() + std::string(path), path, plain(std::move(completion)));
}

void QuestionNetworkHelper::request(std::string_view path, FetchCompletion completion) {
    transmit(host() + std::string(path), path, plain(std::move(completion)));
}

void QuestionNetworkHelper::postForArticles(std::string_view path,
                                            long long articleId,
                                            ArticleCompletion completion) {
    transmit(host() + std::string(path), path, [articleId, completion = std::move(completion)](Reply reply) {
        completion(std::move(reply.dictionary), articleId);
    });
}

void QuestionNetworkHelper::requestForSubmit(std::string_view path, FetchCompletion completion) {
    transmit(host() + std::string(path), path, plain(std::move(completion)));
}

void QuestionNetworkHelper::requestForSubmit(std::string_view path, ObjectCompletion completion) {
    transmit(host() + std::string(path), path, [call = std::move(completion.call)](Reply reply) {
        call(reply.dictionary ? *reply.dictionary : nlohmann::json::object());
    });
}

QuestionNetworkHelper::Reply QuestionNetworkHelper::decodeReply(const std::optional<Bytes>& data,
                                                                const std::optional<RequestError>& error,
                                                                std::string_view cipherKey) {
    if (!data) {
        return {};
    }
    std::string text = foundation::stringFromBytes(*data);
    if (!SignedRequest::isUTF8(text)) {
        return {};
    }
    std::erase(text, '"');
    const auto cipher = Base64Utils::decodeWithWebSafe(text);
    const auto plain = cipher ? DesUtils::decodePadding5(*cipher, cipherKey) : std::nullopt;
    const auto parsed = plain ? SignedRequest::parseJSON(*plain) : std::nullopt;
    if (!parsed) {
        return {};
    }
    const bool hasStatusResult = parsed->is_object() && !parsed->empty() &&
                                 parsed->contains("status_result") && (*parsed)["status_result"].is_object();
    if (!hasStatusResult) {
        return {std::nullopt, error ? SignedRequest::errorDescription(*error) : std::string()};
    }
    printLog(parsed->dump());
    const auto& status = (*parsed)["status_result"];
    const auto code = status.find("status_code");
    if (code == status.end() || !code->is_string()) {
        return {};
    }
    if (code->get<std::string>() != "SUCCESS") {
        return {std::nullopt, code->get<std::string>()};
    }
    return {*parsed, std::string()};
}
