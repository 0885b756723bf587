/*
 * Asks the domestic service for a user's buy type: it enciphers and signs a JSON body, posts it,
 * retries transport errors with growing delays, and deciphers the reply. An Attempt carries one
 * request through requestBuyType, send and answered, looping back to send through a delayed main
 * run loop task, and ends in finish, which reports the outcome. The list of active attempts lets
 * the move to the background end pending retries. URL and keys come from the shared settings, so
 * these must be filled in before a request is made.
 */
#include "statistics/ATSelfBuyNetworkTool.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTrim.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATDictionaryReading.h"
#include "statistics/ATLog.h"
#include "statistics/ATNetInterface.h"
#include "statistics/ATStatisticSdk.h"
#include "statistics/ATStringOperations.h"
#include "statistics/ATStringUtil.h"
#include "statistics/ATTimeUtil.h"

// The state of one request across its retries. It is shared by the active list, the network
// callback and the delayed retry, so it survives leaving the list while an answer is still on its
// way.
struct ATSelfBuyNetworkTool::Attempt {
    explicit Attempt(net::URLRequest ready) : request(std::move(ready)) {}

    net::URLRequest request;
    // May be empty; finish() checks before calling it.
    Completion complete;
    // Counts down from the budget, while retriesMade counts up and selects the delay.
    int retriesLeft = 0;
    int retriesMade = 0;
    // The main run loop entry of the pending retry, while waiting.
    foundation::TaskHandle waiting;
    // Set once the outcome is settled; a late answer or retry checks it and does nothing.
    bool finished = false;
};

namespace {

// The error for an attempt whose retries are used up or were cut short by the move to the
// background.
ATError retryFail() {
    return ATError::library(101, {{std::string(ATError::kLocalizedDescriptionKey), "retry fail"}});
}

std::string trimmedControls(std::string_view text) {
    // The cast matters for UTF-8: as a signed char, byte 0xE4 would be -28, pass the < 0x20 test
    // and be taken for a control character. Space, 0x20, is not one.
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    return std::string(foundation::trimmed(text, isControl));
}

}  // namespace

ATSelfBuyNetworkTool& ATSelfBuyNetworkTool::share() {
    return foundation::Environment::current().shared<ATSelfBuyNetworkTool>(
        +[] { return std::unique_ptr<ATSelfBuyNetworkTool>(new ATSelfBuyNetworkTool()); });
}

ATSelfBuyNetworkTool::ATSelfBuyNetworkTool() {
    resetForTesting();
}

void ATSelfBuyNetworkTool::resetForTesting() {
    for (const auto& attempt : active_) {
        // Marks the attempts finished without calling their completions, so answers still in
        // flight are ignored when they arrive.
        attempt->finished = true;
        attempt->waiting.cancel();
    }
    active_.clear();
    background_.reset();
}

std::size_t ATSelfBuyNetworkTool::waitingCount() const {
    std::size_t count = 0;
    for (const auto& attempt : active_) {
        // The handle is set while a retry is pending, so attempts whose request is in flight are
        // not counted.
        count += attempt->waiting ? 1 : 0;
    }
    return count;
}

int ATSelfBuyNetworkTool::retryBudget() {
    const auto& settings = foundation::Bundle::main()->settings();
    const auto section = settings.find("statistics");
    if (section != settings.end() && section->is_object()) {
        const auto budget = section->find("domesticRetryBudget");
        // A missing, non-integer or negative setting falls back to the default. Zero is accepted
        // and means the first transport error is final.
        if (budget != section->end() && budget->is_number_integer() && budget->get<int>() >= 0) {
            return budget->get<int>();
        }
    }
    return kDefaultRetryBudget;
}

double ATSelfBuyNetworkTool::retryDelay(int attempt) {
    if (attempt <= 1) {
        return kFirstRetryDelay;
    }
    // Doubles per retry: the first waits kFirstRetryDelay, the second twice that, the fourth 2^3 =
    // 8 times, up to kLongestRetryDelay. The exponent stops at 30 so that a large count cannot
    // blow up the power.
    return std::min(kLongestRetryDelay, kFirstRetryDelay * std::pow(2.0, std::min(attempt - 1, 30)));
}

// Describes the device and app for the service. Missing optional values become empty texts, so the
// ten keys are present in any case.
ATDictionary ATSelfBuyNetworkTool::pheadDict() {
    const auto& settings = ATBasicDataModel::sharedManager();
    ATDictionary head = ATDictionary::object();
    head["udid"] = ATDeviceInfo::UUIDStr();
    head["idfa"] = ATDeviceInfo::IDFAStr();
    head["cversion"] = ATDeviceInfo::versionCode().value_or("");
    head["country"] = ATDeviceInfo::countryCode().value_or("");
    head["lang"] = ATDeviceInfo::language().value_or("");
    head["pkgName"] = settings.chineseAppleId.value_or("");
    head["platform"] = "IOS";
    head["model"] = ATDeviceInfo::deviceTypeStr();
    head["system"] = ATDeviceInfo::systemVersion();
    head["ua"] = ATDeviceInfo::userAgent();
    return head;
}

std::string ATSelfBuyNetworkTool::signatureWithRequest(const net::URLRequest& request,
                                                       std::string_view bodyString) {
    // Signs four parts joined by newlines: method, path, query and body. A missing query still
    // leaves its empty line, keeping the parts in position.
    const std::string text = request.httpMethod() + "\n" + request.url().path() + "\n" +
                             request.url().query().value_or("") + "\n" + std::string(bodyString);
    const auto key = ATBasicDataModel::sharedManager().accesskey.value_or("");
    return ATStringOperations::UrlSafeStr(ATStringOperations::hmacSHA256StrAndBase64WithKey(text, key));
}

// Builds the signed, enciphered POST. Returns none when the body cannot be serialised or
// enciphered, when the URL or DES key setting is absent, or when the joined URL does not parse.
std::optional<net::URLRequest> ATSelfBuyNetworkTool::buyTypeRequestWithPath(std::string_view path,
                                                                            const ATDictionary& body) {
    const auto& settings = ATBasicDataModel::sharedManager();
    const auto bodyText = ATStringUtil::objectTOjsonString(body);
    if (!bodyText || !settings.chineseUrl || !settings.desKey) {
        return std::nullopt;
    }
    const auto enciphered = ATStringOperations::desStringAndBase64WithKey(*bodyText, *settings.desKey);
    // The slash is added here, so `path` comes without a leading one. The time is part of the
    // query and therefore of the signed text.
    auto url = net::URL::parse(*settings.chineseUrl + "/" + std::string(path) +
                               "?requesttime=" + ATTimeUtil::getNowTimeYimestampMS());
    if (!enciphered || !url) {
        return std::nullopt;
    }
    net::URLRequest request(std::move(*url), net::URLRequestCachePolicy::UseProtocolCachePolicy,
                            kTimeoutInterval);
    request.setHTTPMethod("POST");
    request.setHTTPBody(Bytes(enciphered->begin(), enciphered->end()));
    request.setValueForHTTPHeaderField("application/json", "content-Type");
    // Must follow setHTTPMethod, because the signature reads the method from the request. It
    // covers the plain JSON, not the enciphered text sent as the body.
    request.setValueForHTTPHeaderField(signatureWithRequest(request, *bodyText), "X-signature");
    return request;
}

// Undoes the encoding of a reply in order: URL-safe Base64, DES, then JSON. Returns none for empty
// data or as soon as a stage fails.
std::optional<ATDictionary> ATSelfBuyNetworkTool::jsonWithData(const Bytes& data, std::string_view key) {
    if (data.empty()) {
        return std::nullopt;
    }
    const auto cipher = ATStringOperations::safeUrlBase64Decode(std::string(data.begin(), data.end()));
    const auto plain = cipher ? ATStringOperations::decryptUseDES(*cipher, key, false) : std::nullopt;
    if (!plain) {
        ATLog::log("45统计:自研数据解析失败---the reply does not decipher");
        return std::nullopt;
    }
    // Control bytes left around the deciphered text would make the parse fail, hence the trim. The
    // last argument turns exceptions off; bad input comes back as a discarded value.
    auto parsed = ATDictionary::parse(trimmedControls(*plain), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        ATLog::log("45统计:自研数据解析失败---the reply is not a JSON object");
        return std::nullopt;
    }
    return parsed;
}

void ATSelfBuyNetworkTool::requestBuyType(Completion complete) {
    // Registered on the first request and kept for later ones, so the background handler is not
    // added twice.
    if (!background_.isRegistered()) {
        background_ = foundation::NotificationCenter::defaultCenter().addObserver(
            foundation::UIApplicationDidEnterBackgroundNotification,
            [this](const foundation::Notification&) { stopWaiting(); });
    }
    const auto& settings = ATBasicDataModel::sharedManager();
    ATDictionary body = ATDictionary::object();
    body["phead"] = pheadDict();
    body["prodKey"] = settings.prodKey.value_or("");
    auto request = buyTypeRequestWithPath(kPath, body);

    auto attempt =
        std::make_shared<Attempt>(request.value_or(net::URLRequest(*net::URL::parse("http://invalid/"))));
    attempt->complete = std::move(complete);
    attempt->retriesLeft = retryBudget();
    active_.push_back(attempt);
    if (!request) {
        // Here the completion runs before requestBuyType returns, so a caller must be ready for
        // that.
        finish(attempt, std::nullopt,
               ATError::library(-1, {{"msg", "the domestic service settings are missing"}}));
        return;
    }
    if (ATLog::isEnabled()) {
        // A copy, so that prodKey is left out of the log while `body` stays whole.
        ATDictionary shown = body;
        shown.erase("prodKey");
        ATLog::log("45统计:国内自研接口请求域名:" + request->url().absoluteString() +
                   "\n请求参数:" + ATStringUtil::objectTOjsonString(shown).value_or("(null)"));
    }
    send(attempt);
}

void ATSelfBuyNetworkTool::send(const std::shared_ptr<Attempt>& attempt) {
    ATNetInterface::requestWithRequest(
        attempt->request,
        [weak = weakFactory_.getWeakPtr(), attempt](std::optional<Bytes> data, std::optional<ATError> error) {
            // Only on main can the tool be asked whether it still exists.
            foundation::dispatchToMain(
                [weak, attempt, data = std::move(data), error = std::move(error)]() mutable {
                    if (weak) {
                        weak->answered(attempt, std::move(data), std::move(error));
                    }
                });
        });
}

void ATSelfBuyNetworkTool::answered(const std::shared_ptr<Attempt>& attempt,
                                    std::optional<Bytes> data,
                                    std::optional<ATError> error) {
    if (attempt->finished) {
        return;
    }
    if (error) {
        // A budget of 2 allows three sends: the first two errors lower it to 1 and 0, and the
        // third ends with "retry fail".
        if (attempt->retriesLeft <= 0) {
            finish(attempt, std::nullopt, retryFail());
            return;
        }
        --attempt->retriesLeft;
        ++attempt->retriesMade;
        attempt->waiting = foundation::RunLoop::main().postAfter(retryDelay(attempt->retriesMade),
                                                                 weakFactory_.bind([this, attempt] {
                                                                     // Lets go of the handle before sending, so that
                                                                     // stopWaiting() and waitingCount() treat the attempt
                                                                     // as in flight rather than waiting.
                                                                     attempt->waiting.detach();
                                                                     if (!attempt->finished) {
                                                                         send(attempt);
                                                                     }
                                                                 }));
        return;
    }
    const auto reply =
        jsonWithData(data.value_or(Bytes{}), ATBasicDataModel::sharedManager().desKey.value_or(""));
    if (ATLog::isEnabled()) {
        ATLog::log("45统计自研请求结果:" +
                   (reply ? ATStringUtil::objectTOjsonString(*reply).value_or("(null)") : "(null)"));
    }
    // An unreadable reply or status 0 is final and is not retried; only transport errors are.
    // Without a readable reply the message is empty.
    if (!reply || atdict::integer(*reply, "status") == 0) {
        const auto msg = reply ? atdict::text(*reply, "msg") : std::nullopt;
        finish(attempt, std::nullopt, ATError::library(-1, {{"msg", msg.value_or("")}}));
        return;
    }
    std::optional<ATDictionary> userInfo;
    // A reply without a userInfo object still counts as success, so the completion can receive
    // neither user info nor an error.
    if (const auto found = reply->find("userInfo"); found != reply->end() && found->is_object()) {
        userInfo = *found;
    }
    finish(attempt, std::move(userInfo), std::nullopt);
}

void ATSelfBuyNetworkTool::finish(const std::shared_ptr<Attempt>& attempt,
                                  std::optional<ATDictionary> userInfo,
                                  std::optional<ATError> error) {
    // Marked and removed before anyone is told, so an observer or completion that starts a new
    // request finds the list already up to date.
    attempt->finished = true;
    active_.remove(attempt);
    if (error) {
        // The notification goes out before the completion, and the error is read here because it
        // is moved away below.
        foundation::NotificationCenter::defaultCenter().post(kGetBuyTypeFailedNotificationKey, nullptr,
                                                             {{"error", error->toJson()}});
        ATLog::log("45统计自研请求失败:" + error->description());
    }
    if (attempt->complete) {
        attempt->complete(std::move(userInfo), std::move(error));
    }
}

void ATSelfBuyNetworkTool::stopWaiting() {
    // Iterates over a copy, since finish() removes attempts from active_ during the loop.
    const auto waiting = active_;
    for (const auto& attempt : waiting) {
        if (attempt->waiting) {
            attempt->waiting.cancel();
            finish(attempt, std::nullopt, retryFail());
        } else {
            // In flight: its answer decides, but no further retry.
            attempt->retriesLeft = 0;
        }
    }
}
