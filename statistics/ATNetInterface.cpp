/*
 * Enciphers a JSON body, wraps it as Base64 text and posts it, sending again after transport
 * errors; a second path sends ready-made requests. Both paths end in one single-send helper, which
 * reduces the session's answer to a body or an error. The retry loops are chains of completions:
 * each failed send starts the next from its own callback, so no thread waits. Failures found
 * before sending are queued on the session's delegate queue, so the caller sees its completion run
 * the same way in either case. The time-out override is the one piece of shared state, guarded by
 * its mutex.
 */
#include "statistics/ATNetInterface.h"

#include <memory>
#include <mutex>

#include "core/DesUtils.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/net/URL.h"
#include "statistics/ATJSONWriter.h"

namespace {

struct Seams {
    std::mutex mutex;
    std::optional<double> timeout;
};

Seams& seams() {
    return foundation::Environment::current().shared<Seams>(
        +[] { return std::unique_ptr<Seams>(new Seams()); });
}

// Sends once; the completion gets the reply body or the transport error, never the response head.
void sendOnce(const net::URLRequest& request, ATNetInterface::Completion complete) {
    auto done = [complete = std::move(complete)](std::optional<Bytes> data,
                                                 std::optional<net::HTTPURLResponse>,
                                                 std::optional<net::Error> error) {
        // The error is looked at first, so a body that came along with an error is dropped.
        if (error) {
            complete(std::nullopt, ATError::fromNetError(*error));
        } else {
            // A reply without a body becomes empty bytes, so receivers can rely on exactly one of
            // the two arguments being set.
            complete(data ? std::move(data) : Bytes{}, std::nullopt);
        }
    };
    // The statistics endpoints get enciphered records and keys: a redirect is never followed.
    net::URLRequest sent = request;
    // Set on a copy, because the caller's request is const and is shared by later retries.
    sent.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowNone);
    net::URLSession::shared().dataTask(std::move(sent), std::move(done))->resume();
}

// Completes on the session's delegate queue, as a sent request would.
void completeLater(ATNetInterface::Completion complete, ATError error) {
    net::URLSession::shared().delegateQueue()->async(
        [complete = std::move(complete), error = std::move(error)] { complete(std::nullopt, error); });
}

// With retries 3 and a transport error each time, the sends run with 3, 2, 1 and 0 left: four
// sends, and the fourth error reaches the caller. A negative count still sends once, unlike in
// requestWithRetries. The shared pointer keeps the request alive between sends.
void postWithRetries(std::shared_ptr<const net::URLRequest> request,
                     int retries,
                     ATNetInterface::Completion complete) {
    sendOnce(*request, [request, retries, complete = std::move(complete)](
                           std::optional<Bytes> data, std::optional<ATError> error) mutable {
        if (error && retries > 0) {
            postWithRetries(std::move(request), retries - 1, std::move(complete));
            return;
        }
        complete(std::move(data), std::move(error));
    });
}

// The count is tested before sending, not after a failure. Starting at 2, failing sends run at 2,
// 1 and 0, then the call at -1 reports "retry fail"; the transport errors themselves are not
// passed on.
void requestWithRetries(std::shared_ptr<const net::URLRequest> request,
                        int count,
                        ATNetInterface::Completion complete) {
    if (count < 0) {
        completeLater(
            std::move(complete),
            ATError::library(101, {{std::string(ATError::kLocalizedDescriptionKey), "retry fail"}}));
        return;
    }
    sendOnce(*request, [request, count, complete = std::move(complete)](
                           std::optional<Bytes> data, std::optional<ATError> error) mutable {
        if (error) {
            requestWithRetries(std::move(request), count - 1, std::move(complete));
            return;
        }
        complete(std::move(data), std::nullopt);
    });
}

}  // namespace

std::optional<Bytes> ATNetInterface::encodePadding5(std::span<const std::uint8_t> data,
                                                    std::string_view key) {
    return DesUtils::encodePadding5(data, key);
}

// Breaks go before every line but the first, so the text never ends in one. For 100 bytes, Base64
// gives 136 characters, written as lines of 64, 64 and 8 with two breaks: 140 in total. Empty
// input gives an empty text.
std::string ATNetInterface::base64Wrapped(std::span<const std::uint8_t> data) {
    const std::string flat = foundation::base64Encode(data);
    std::string wrapped;
    // An upper bound on the breaks, two characters each: exact for 136 characters, one break too
    // many for 128, where the length is a multiple of 64.
    wrapped.reserve(flat.size() + flat.size() / kBase64LineLength * 2);
    for (std::size_t at = 0; at < flat.size(); at += kBase64LineLength) {
        if (at > 0) {
            wrapped += "\r\n";
        }
        // append stops at the end of the text, so a short last line needs no length of its own.
        wrapped.append(flat, at, kBase64LineLength);
    }
    return wrapped;
}

std::optional<std::string> ATNetInterface::uploadKey() {
    const auto& settings = foundation::Bundle::main()->settings();
    const auto section = settings.find("statistics");
    // The types are checked before use: a section that is no object, or a key that is no string,
    // counts as missing instead of making the JSON library throw.
    if (section == settings.end() || !section->is_object()) {
        return std::nullopt;
    }
    const auto key = section->find("uploadKey");
    if (key == section->end() || !key->is_string()) {
        return std::nullopt;
    }
    return key->get<std::string>();
}

std::optional<std::string> ATNetInterface::encipheredBody(std::string_view jsonText) {
    const auto key = uploadKey();
    if (!key) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(jsonText.data());
    // The key's length is not checked here; a key the cipher refuses comes back as no result and
    // ends the call below.
    const auto enciphered = encodePadding5(std::span(bytes, jsonText.size()), *key);
    if (!enciphered) {
        return std::nullopt;
    }
    return base64Wrapped(*enciphered);
}

void ATNetInterface::postWithUrl(std::string_view url,
                                 const nlohmann::ordered_json& bodyDict,
                                 const Headers& headerField,
                                 Completion complete) {
    postWithUrl(url, bodyDict, headerField, 0, std::move(complete));
}

void ATNetInterface::postWithUrl(std::string_view url,
                                 const nlohmann::ordered_json& bodyDict,
                                 const Headers& headerField,
                                 int maxRetryCount,
                                 Completion complete) {
    if (!complete) {
        // Calling an empty std::function throws, so a do-nothing one takes its place and the steps
        // below can call it without a test.
        complete = [](std::optional<Bytes>, std::optional<ATError>) {};
    }
    const auto jsonText = ATJSONWriter::write(bodyDict);
    const auto body = jsonText ? encipheredBody(*jsonText) : std::nullopt;
    if (!body) {
        completeLater(std::move(complete), ATError::library(101, {{"msg", "body not enciphered"}}));
        return;
    }
    // A text that is no URL cannot be sent, and sending it again would not change that.
    auto parsed = net::URL::parse(url);
    if (!parsed) {
        completeLater(std::move(complete), ATError::fromNetError(net::Error(net::ErrorCode::badURL)));
        return;
    }
    // The time-out is read once, here, and retries reuse this request, so a changed override
    // affects only later posts.
    auto request = std::make_shared<net::URLRequest>(
        std::move(*parsed), net::URLRequestCachePolicy::UseProtocolCachePolicy, timeoutInterval());
    request->setHTTPMethod("POST");
    request->setHTTPBody(Bytes(body->begin(), body->end()));
    for (const auto& [name, value] : headerField) {
        request->setValueForHTTPHeaderField(value, name);
    }
    postWithRetries(std::move(request), maxRetryCount, std::move(complete));
}

void ATNetInterface::requestWithRequest(net::URLRequest request, Completion complate) {
    if (!complate) {
        complate = [](std::optional<Bytes>, std::optional<ATError>) {};
    }
    // With a single send the caller gets the transport error itself, not the "retry fail" of the
    // counted form.
    sendOnce(request, std::move(complate));
}

void ATNetInterface::requestWithRequest(net::URLRequest request, int maxRetryCount, Completion complate) {
    if (!complate) {
        complate = [](std::optional<Bytes>, std::optional<ATError>) {};
    }
    requestWithRetries(std::make_shared<const net::URLRequest>(std::move(request)), maxRetryCount,
                       std::move(complate));
}

void ATNetInterface::setTimeoutIntervalForTesting(std::optional<double> seconds) {
    auto& s = seams();
    std::lock_guard lock(s.mutex);
    s.timeout = seconds;
}

double ATNetInterface::timeoutInterval() {
    auto& s = seams();
    std::lock_guard lock(s.mutex);
    // Without an override, the default applies; setting none brings it back.
    return s.timeout.value_or(kTimeoutInterval);
}
