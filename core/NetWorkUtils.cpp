#include "core/NetWorkUtils.h"

#include "core/AppSettings.h"
#include "platform/net/URLSession.h"

std::string_view rawValue(HttpMethod method) {
    switch (method) {
        case HttpMethod::GET:
            return "GET";
        case HttpMethod::POST:
            return "POST";
    }
    return "GET";
}

nlohmann::json NetWorkUtils::dictionaryFromReply(const std::optional<Bytes>& data) {
    if (!data || data->empty()) {
        return nlohmann::json::object();
    }
    nlohmann::json parsed =
        nlohmann::json::parse(data->begin(), data->end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return nlohmann::json::object();
    }
    return parsed;
}

std::optional<net::URLRequest> NetWorkUtils::makeRequest(std::string_view url,
                                                         HttpMethod method,
                                                         const std::optional<HeaderMap>& headers,
                                                         const std::optional<std::string>& body) {
    auto parsed = net::URL::parse(url);
    if (!parsed) {
        return std::nullopt;
    }
    net::URLRequest request(std::move(*parsed), net::URLRequestCachePolicy::UseProtocolCachePolicy,
                            kInitialTimeout);
    request.setHTTPMethod(rawValue(method));
    if (headers) {
        for (const auto& [name, value] : *headers) {
            request.addValueForHTTPHeaderField(value, name);
        }
    }
    if (method == HttpMethod::POST && body) {
        request.setHTTPBody(foundation::bytesFromString(*body));
    }
    request.setTimeoutInterval(kRequestTimeout);
    return request;
}

void NetWorkUtils::send(const net::URLRequest& request, RawCompletion completion) {
    // Every request here carries the services' signatures and keys, which a redirect would hand to
    // whatever host it names: a 3xx is the request's status.
    net::URLRequest sent = request;
    sent.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowNone);
    auto task = net::URLSession::shared().dataTask(
        std::move(sent), [url = request.url(), completion = std::move(completion)](
                             std::optional<Bytes> data, std::optional<net::HTTPURLResponse> response,
                             std::optional<net::Error> error) {
            std::optional<RequestError> failure;
            if (error) {
                failure = std::move(*error);
            }
            if (response) {
                completion(*response, std::move(data), std::move(failure));
                return;
            }
            // No reply at all (lost connection, time-out): a response the callers can read a status
            // from, one that no server sends.
            const net::HTTPURLResponse synthetic(url, kTransportFailureStatus);
            completion(synthetic, std::nullopt, std::move(failure));
        });
    task->resume();
}

void NetWorkUtils::POST(std::string_view url,
                        const std::optional<HeaderMap>& headers,
                        const std::optional<std::string>& body,
                        RawCompletion completion) {
    auto request = makeRequest(url, HttpMethod::POST, headers, body);
    if (!request) {
        completion(net::HTTPURLResponse(), std::nullopt, RequestError(NetworkError{0}));
        return;
    }
    send(*request, std::move(completion));
}

void NetWorkUtils::POST(std::string_view url,
                        const std::optional<HeaderMap>& headers,
                        const std::optional<std::string>& body,
                        DictionaryCompletion completion) {
    auto request = makeRequest(url, HttpMethod::POST, headers, body);
    if (!request) {
        const nlohmann::json empty = nlohmann::json::object();
        printLog(empty.dump());
        completion(empty, RequestError(NetworkError{0}));
        return;
    }
    send(*request,
         [completion = std::move(completion)](const net::HTTPURLResponse&, std::optional<Bytes> data,
                                              std::optional<RequestError> error) {
             const nlohmann::json dictionary = dictionaryFromReply(data);
             printLog(dictionary.dump());
             completion(dictionary, std::move(error));
         });
}

void NetWorkUtils::GET(std::string_view url,
                       const std::optional<HeaderMap>& headers,
                       int depth,
                       GetReplyHandler handler) {
    auto request = makeRequest(url, HttpMethod::GET, headers, std::nullopt);
    if (!request) {
        if (depth < kLastGetDepth) {
            GET(url, headers, depth + 1, std::move(handler));
        } else if (handler.failure) {
            handler.failure(net::HTTPURLResponse().statusCode());
        }
        return;
    }
    send(*request, [url = std::string(url), headers, depth, handler = std::move(handler)](
                       const net::HTTPURLResponse& response, std::optional<Bytes> data,
                       std::optional<RequestError> error) mutable {
        if (handler.attempt && handler.attempt(response, data, error)) {
            return;
        }
        // Sent again at once, from this completion on the session's queue: no pause, no back-off.
        if (depth < kLastGetDepth) {
            GET(url, headers, depth + 1, std::move(handler));
        } else if (handler.failure) {
            handler.failure(response.statusCode());
        }
    });
}
