#include "analytics/LarkspurDataHelper.h"

#include <cmath>
#include <mutex>

#include "analytics/StatisticEditor.h"
#include "analytics/StatisticsAttribution.h"
#include "analytics/StatisticsManager.h"
#include "core/AppSettings.h"
#include "core/ServiceSettings.h"
#include "core/SignedRequest.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// The platform's wording for a reply that is not JSON.
constexpr std::string_view kNotJSONDescription =
    "The data couldn’t be read because it isn’t in the correct format.";
constexpr std::int64_t kMissingErrorCode = -999;

struct Slot {
    std::mutex mutex;
    std::shared_ptr<LarkspurDataHelper> helper;
};

// The helper sits in a slot of its own rather than directly in the environment, so a test can
// drop it and have the next use read the store again.
Slot& slot() {
    return foundation::Environment::current().shared<Slot>(+[] { return std::make_unique<Slot>(); });
}

// An integral JSON number as an integer; none for anything else.
std::optional<std::int64_t> integerValue(const nlohmann::json& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    if (it->is_number_integer()) {
        return it->get<std::int64_t>();
    }
    if (it->is_number_float()) {
        const double value = it->get<double>();
        if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e18) {
            return static_cast<std::int64_t>(value);
        }
    }
    return std::nullopt;
}

LarkspurError serviceError(std::string domain, std::int64_t code) {
    LarkspurError error{std::move(domain), code, {}};
    error.localizedDescription =
        "The operation couldn’t be completed. (" + error.domain + " error " + std::to_string(code) + ".)";
    return error;
}

std::optional<LarkspurError> transportError(const std::optional<RequestError>& error) {
    if (!error) {
        return std::nullopt;
    }
    LarkspurError converted;
    if (const auto* transport = std::get_if<net::Error>(&*error)) {
        converted.domain = "NSURLErrorDomain";
        converted.code = static_cast<std::int64_t>(transport->code());
    } else {
        converted.domain = "NetworkError";
        converted.code = std::get<NetworkError>(*error).errno_;
    }
    converted.localizedDescription = SignedRequest::errorDescription(*error);
    return converted;
}

}  // namespace

std::optional<LarkspurUserType> larkspurUserTypeFromRawValue(std::int64_t rawValue) {
    switch (rawValue) {
        case 1:
            return LarkspurUserType::BlackList;
        case 2:
            return LarkspurUserType::WhiteList;
        case 3:
            return LarkspurUserType::unknow;
        default:
            return std::nullopt;
    }
}

std::string_view statisticsTab(LarkspurUserType type) {
    switch (type) {
        case LarkspurUserType::WhiteList:
            return "white";
        case LarkspurUserType::BlackList:
            return "ban";
        case LarkspurUserType::unknow:
            return "none";
    }
    return "none";
}

void LarkspurDataHelper::resetSharedForTesting() {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    s.helper.reset();
}

LarkspurDataHelper& LarkspurDataHelper::shared() {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    if (!s.helper) {
        s.helper = std::shared_ptr<LarkspurDataHelper>(new LarkspurDataHelper());
        std::weak_ptr<LarkspurDataHelper> weak = s.helper;
        s.helper->userTypeChange_ = foundation::NotificationCenter::defaultCenter().addObserver(
            kATAFUserTypeChangeNotificationKey, [weak](const foundation::Notification&) {
                auto handle = [weak] {
                    if (auto helper = weak.lock()) {
                        helper->afTypeFetchSuccess();
                    }
                };
                if (foundation::RunLoop::isMainThread()) {
                    handle();
                } else {
                    foundation::dispatchToMain(handle);
                }
            });
    }
    return *s.helper;
}

LarkspurDataHelper::LarkspurDataHelper() : startDate_(foundation::nowSeconds()) {
    auto& defaults = foundation::UserDefaults::standard();
    const std::int64_t stored = defaults.integerForKey(userTypeKey);
    userType_ = stored == 1   ? LarkspurUserType::BlackList
                : stored == 2 ? LarkspurUserType::WhiteList
                              : LarkspurUserType::unknow;
    didRequestSuccess_ = defaults.boolForKey(requestSuccessKey);
}

nlohmann::json LarkspurDataHelper::requestBody() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    nlohmann::json body = DataServiceRequest::body();
    body["phead"]["country"] = foundation::DeviceInfo::current().regionCode().value_or("");
    return body;
}

std::int64_t LarkspurDataHelper::millisecondsSinceStart() const {
    return static_cast<std::int64_t>((foundation::nowSeconds() - startDate_) * 1000.0);
}

void LarkspurDataHelper::requestUserType(Completion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const LarkspurUserType current = userType();
    if (current != LarkspurUserType::unknow) {
        printLog("已经拿到结果不再请求:" + std::to_string(static_cast<int>(current)));
        return;
    }
    if (isRequesting_) {
        printLog("请求中");
        return;
    }
    const nlohmann::json body = requestBody();
    printLog("body:" + body.dump());
    startDate_ = foundation::nowSeconds();
    printLog("start:" + std::to_string(millisecondsSinceStart()));
    isRequesting_ = true;
    std::weak_ptr<LarkspurDataHelper> weak = weak_from_this();
    DataServiceRequest::send(body, [weak, completion = std::move(completion)](
                                       const net::HTTPURLResponse& response, std::optional<Bytes> data,
                                       std::optional<RequestError> error) {
        // The URL session completes on its own queue; every field of the helper lives on the main one.
        foundation::dispatchToMain(
            [weak, completion, response, data = std::move(data), error = std::move(error)] {
                if (auto helper = weak.lock()) {
                    helper->handleReply(response, data, error, completion);
                }
            });
    });
}

void LarkspurDataHelper::handleReply(const net::HTTPURLResponse& response,
                                     const std::optional<Bytes>& data,
                                     const std::optional<RequestError>& error,
                                     const Completion& completion) {
    isRequesting_ = false;
    didRequestSuccess_ = true;
    foundation::UserDefaults::standard().set(requestSuccessKey, true);
    isRequest_ = true;
    requestTime_ = millisecondsSinceStart();

    const auto reply = DataServiceRequest::decodeReply(data, ServiceSettings::keys().dataBodyKey);
    if (reply.outcome == DataServiceRequest::Reply::Outcome::NoText) {
        fail(transportError(error), completion);
        return;
    }
    printLog("result:---" + reply.plaintext);
    if (reply.outcome == DataServiceRequest::Reply::Outcome::NotJSON) {
        fail(LarkspurError{"NSCocoaErrorDomain", 3840, std::string(kNotJSONDescription)}, completion);
        return;
    }
    if (reply.outcome != DataServiceRequest::Reply::Outcome::Dictionary || !reply.dictionary) {
        fail(transportError(error), completion);
        return;
    }
    const nlohmann::json& dictionary = *reply.dictionary;
    const auto errorCode = integerValue(dictionary, "errorCode");
    if (errorCode && *errorCode == 0) {
        if (completion) {
            completion(dictionary, std::nullopt);
        }
        const auto value = integerValue(dictionary, "data");
        const LarkspurUserType type = value == 1   ? LarkspurUserType::BlackList
                                      : value == 2 ? LarkspurUserType::WhiteList
                                                   : LarkspurUserType::unknow;
        userType_ = type;
        foundation::UserDefaults::standard().set(userTypeKey, static_cast<std::int64_t>(type));
        StatisticsAttribution::setIsIpWhite(type == LarkspurUserType::WhiteList);
        enter_ = "suc";
        checkUpload({});
        return;
    }
    const auto message = dictionary.find("message");
    std::string domain =
        message != dictionary.end() && message->is_string() ? message->get<std::string>() : "";
    fail(serviceError(std::move(domain), errorCode.value_or(kMissingErrorCode)), completion);
}

void LarkspurDataHelper::fail(std::optional<LarkspurError> error, const Completion& completion) {
    printLog(error ? error->localizedDescription : std::string("error: none"));
    if (completion) {
        completion(std::nullopt, error);
    }
    enter_ = "fail";
    checkUpload(error ? error->localizedDescription : std::string());
}

void LarkspurDataHelper::afTypeFetchSuccess() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    isafFetch_ = true;
    checkUpload({});
}

void LarkspurDataHelper::checkUpload(std::string errorText) {
    if (isupload_ || !isRequest_) {
        return;
    }
    if (StatisticsManager::channelUserType() == -2) {
        return;
    }
    isupload_ = true;
    std::weak_ptr<LarkspurDataHelper> weak = weak_from_this();
    foundation::dispatchToMain([weak, errorText = std::move(errorText)] {
        auto helper = weak.lock();
        if (!helper) {
            return;
        }
        foundation::NotificationCenter::defaultCenter().post(kLarkspurUserTypeSuccessKey);
        const std::string elapsed = std::to_string(helper->millisecondsSinceStart());
        printLog("larkspur----end:" + elapsed);
        StatisticEditor editor;
        editor.userAction.operateCode("a000_ip_result")
            .enter(helper->enter_)
            .tab(std::string(statisticsTab(helper->userType())))
            .position(std::to_string(StatisticsManager::channelUserType()))
            .associate(elapsed)
            .object(errorText)
            .upload104();
    });
}
