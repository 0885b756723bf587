#include "statistics/ATAppFlyerManager.h"

#include <cctype>
#include <cstdio>

#include "core/EndpointSetting.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTrim.h"
#include "platform/net/URLSession.h"
#include "statistics/AT45Tool.h"
#include "statistics/ATAFUserManager.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATDictionaryReading.h"
#include "statistics/ATLog.h"
#include "statistics/ATReachabilityManager.h"
#include "statistics/ATSelfBuyNetworkTool.h"
#include "statistics/ATStatisticSdk.h"
#include "statistics/ATStringUtil.h"
#include "statistics/ATUserActionCreator.h"

namespace {

// The ticks of every acquisition-type loop of the process run, shared by all of them.
std::uint64_t gLoopTicks = 0;

std::string formatSeconds(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", seconds);
    return text;
}

std::string trimmed(std::string_view text) {
    return std::string(foundation::trimmed(text));
}

// A value as the campaign text shows it: a text as it is, a number or Boolean in its JSON form.
std::string valueText(const ATDictionary& dict, std::string_view key) {
    const auto found = dict.find(key);
    if (found == dict.end() || found->is_null()) {
        return {};
    }
    if (found->is_string()) {
        return found->get<std::string>();
    }
    if (found->is_number() || found->is_boolean()) {
        return found->dump();
    }
    return {};
}

std::string logText(const ATDictionary& dict) {
    return ATStringUtil::objectTOjsonString(dict).value_or("(null)");
}

}  // namespace

std::shared_ptr<ATAppFlyerManager> ATAppFlyerManager::shareManager() {
    return foundation::Environment::current().sharedPointer<ATAppFlyerManager>(
        +[] { return std::shared_ptr<ATAppFlyerManager>(new ATAppFlyerManager()); });
}

void ATAppFlyerManager::resetForTesting() {
    startTime_ = 0;
    isCanTrack_ = false;
    isIpWhite_ = false;
    isRequest_ = false;
    gcdRequestCount_ = 0;
    gcdMaxCount_ = kGcdMaxCount;
    gcdIsRequesting_ = false;
    installDataRead_ = false;
    gcdTestDataStr_.reset();
    loopTimers_.clear();
    gcdScheduled_.cancel();
    gLoopTicks = 0;
}

std::optional<std::string> ATAppFlyerManager::installDataHost() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& settings = foundation::Bundle::main()->settings();
    const auto section = settings.find("statistics");
    if (section == settings.end() || !section->is_object()) {
        return std::nullopt;
    }
    const auto attribution = section->find("attribution");
    if (attribution == section->end() || !attribution->is_object()) {
        return std::nullopt;
    }
    const auto host = attribution->find("installDataHost");
    if (host == attribution->end() || !host->is_string()) {
        return std::nullopt;
    }
    // The request carries the developer key: https, or plain http only to the local stand-in.
    if (const auto refused = EndpointSetting::refusal("statistics.attribution.installDataHost",
                                                      host->get_ref<const std::string&>())) {
        ATLog::log(*refused);
        return std::nullopt;
    }
    return host->get<std::string>();
}

// Event texts -----------------------------------------------------------------------------------

std::string ATAppFlyerManager::getTime() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return formatSeconds(foundation::nowSeconds() - startTime_);
}

std::string ATAppFlyerManager::getUserType() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return std::to_string(ATAFUserManager::shareManager().channelUserType());
}

std::string ATAppFlyerManager::getCampaign() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return ATAFUserManager::shareManager().campaign().value_or("");
}

std::string ATAppFlyerManager::getAfCUserType() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& manager = ATAFUserManager::shareManager();
    const bool reachable =
        ATReachabilityManager::sharedManager().networkStatus() != NetworkStatus::NotReachable;
    return std::to_string(manager.afChannelUserType()) + "_" +
           std::to_string(manager.chineseChannelUserType()) + "_" + (reachable ? "1" : "0");
}

std::string ATAppFlyerManager::channelAndIpUserType() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::int64_t code = ATAFUserManager::shareManager().channelUserType();
    if (isIpWhite_ && (code == -1 || code == -2)) {
        return "8";
    }
    return std::to_string(code);
}

std::string ATAppFlyerManager::ipOrUserType() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::int64_t code = ATAFUserManager::shareManager().channelUserType();
    if (isIpWhite_ && (code == -1 || code == -2)) {
        return "8";
    }
    return code < 0 ? "-1" : "0";
}

void ATAppFlyerManager::sendResultEvent(std::string_view code, std::string_view outcome) {
    ATStatisticSdk::sharedInstance()
        .creator()
        .operateCode(std::string(code))
        .enter(getTime())
        .tab(getUserType())
        .position(getCampaign())
        .object(std::string(outcome))
        .associate(getAfCUserType())
        .upload104();
}

// Starting ---------------------------------------------------------------------------------------

void ATAppFlyerManager::setupWithAppID(std::string_view appID, std::string_view devKey) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& sdk = sdk::AttributionSdk::shared();
    sdk.setAppsFlyerDevKey(std::string(devKey));
    sdk.setAppleAppID(std::string(appID));
    sdk.setDelegate(weak_from_this());
    sdk.setMinTimeBetweenSessions(3);
    ATLog::log("45统计:appsFlyer init");
}

void ATAppFlyerManager::startFirstAppLaunch() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ATStatisticSdk::sharedInstance().creator().operateCode("a000_start_request").upload104();
    isCanTrack_ = true;
    startTime_ = foundation::nowSeconds();
    if (ATDeviceInfo::isChinesePhone() && ATBasicDataModel::sharedManager().isZYOpen) {
        requestChineseData();
    } else {
        startAFAppLaunch();
    }
}

void ATAppFlyerManager::startAFAppLaunch() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (ATDeviceInfo::isChinesePhone() && ATAFUserManager::shareManager().userType() == -1) {
        loopGetUserType();
    } else {
        trackAppLaunch();
    }
}

void ATAppFlyerManager::loopGetUserType() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::int64_t loopCount = ATBasicDataModel::sharedManager().loopCount;
    ATLog::log("开启循环获取买量类型逻辑, time:" + std::to_string(loopCount));
    // The timer finds itself through its slot: the manager owns it, so the slot outlives every fire.
    const std::size_t slot = loopTimers_.size();
    auto owned = foundation::Timer::scheduled(
        1.0, foundation::Repeats::Yes, [weak = weak_from_this(), slot, loopCount] {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            foundation::Timer& timer = *self->loopTimers_[slot];
            ++gLoopTicks;
            if (gLoopTicks > static_cast<std::uint64_t>(loopCount)) {
                timer.invalidate();
            }
            const std::int64_t userType = ATAFUserManager::shareManager().userType();
            if (userType != -1) {
                timer.invalidate();
            } else {
                self->trackAppLaunch();
            }
            ATLog::log("用户类型:" + std::to_string(ATAFUserManager::shareManager().userType()));
        });
    loopTimers_.push_back(std::move(owned));
}

void ATAppFlyerManager::trackAppLaunch() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!isCanTrack_) {
        ATLog::log("45统计:当前不可请求，等待att弹窗");
        return;
    }
    ATStatisticSdk::sharedInstance().creator().operateCode("a000_af_request").upload104();
    ATLog::log("45统计:af发起请求");
    sdk::AttributionSdk::shared().start();
}

// The SDK's answers ------------------------------------------------------------------------------

ATDictionary ATAppFlyerManager::withoutNulls(const ATDictionary& dict) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ATDictionary copy = ATDictionary::object();
    if (!dict.is_object()) {
        return copy;
    }
    for (auto it = dict.begin(); it != dict.end(); ++it) {
        if (!it.value().is_null()) {
            copy[it.key()] = it.value();
        }
    }
    return copy;
}

void ATAppFlyerManager::onConversionDataSuccess(const nlohmann::ordered_json& conversionInfo) {
    const ATDictionary data = conversionInfo;
    foundation::dispatchToMain([self = shared_from_this(), data] {
        if (ATLog::isEnabled()) {
            ATLog::log("appsFlyer.data===" + logText(data));
        }
        const ATDictionary corrected = withoutNulls(data);
        if (ATLog::isEnabled()) {
            ATLog::log("appsFlyer.data.correction===" + logText(corrected));
        }
        self->checkChannelUserTypeWithDict(corrected, false);
    });
}

void ATAppFlyerManager::onConversionDataFail(const std::optional<sdk::AttributionError>& error) {
    foundation::dispatchToMain([self = shared_from_this(), error] {
        self->sendResultEvent("a000_af_result", "fail");
        const ATError reported =
            error ? ATError{error->domain, error->code, {{"NSLocalizedDescription", error->message}}}
                  : ATError::library(-1, {{"info", "unknow"}});
        ATLog::log("appsFlyer.error===" + reported.description());
        foundation::NotificationCenter::defaultCenter().post(kGetBuyTypeFailedNotificationKey, nullptr,
                                                             {{"error", reported.toJson()}});
    });
}

void ATAppFlyerManager::checkChannelUserTypeWithDict(const ATDictionary& dict, bool isGCD) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Only the first install-data reply that was read may record an organic install; polls that
    // failed (an error status, no body, text that is not an object) never get this far.
    const bool isFirstInstallData = isGCD && !installDataRead_;
    if (isGCD) {
        installDataRead_ = true;
    }
    const int action =
        ATAFUserManager::shareManager().updateUserTypeAndCheckIsUploadWithDict(dict, isGCD, gcdRequestCount_);
    if (!isGCD) {
        sendResultEvent("a000_af_result", "suc");
    } else if (action == ATAFUserManager::kActionUpload45 || gcdRequestCount_ == gcdMaxCount_) {
        ATStatisticSdk::sharedInstance()
            .creator()
            .operateCode("a000_gcd_result")
            .enter("before")
            .tab(channelAndIpUserType())
            .position(getTime())
            .object(std::to_string(gcdRequestCount_))
            .associate(ipOrUserType())
            .upload104();
    }
    switch (action) {
        case ATAFUserManager::kActionUpload45:
            ATLog::log("45统计:45协议开始上传");
            upload45StatisticWithDict(dict, false);
            break;
        case ATAFUserManager::kActionAskOtherSource:
            requestChineseData();
            break;
        case ATAFUserManager::kActionPollInstallData:
            // The organic record comes from the first install-data reply read, never from an SDK
            // answer (the SDK starts again at every activation, and its answers would record the
            // same install again). That reply need not be the first poll's: a poll answered with an
            // error counts for nothing.
            if (isFirstInstallData) {
                upload45StatisticWithDict(dict, false);
            }
            GCDTryAgain();
            break;
        default:
            break;
    }
}

// Install-data polling ---------------------------------------------------------------------------

void ATAppFlyerManager::GCDTryAgain() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (gcdRequestCount_ >= gcdMaxCount_ || gcdIsRequesting_) {
        return;
    }
    gcdIsRequesting_ = true;
    ++gcdRequestCount_;
    if (gcdRequestCount_ == 1) {
        ATStatisticSdk::sharedInstance().creator().operateCode("a000_gcd_request").upload104();
    }
    gcdScheduled_ = foundation::RunLoop::main().postAfter(1.0, [weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->gcdScheduled_.detach();
            self->GCDRequest();
        }
    });
}

void ATAppFlyerManager::GCDRequest() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ATLog::log("45统计:AF买量逻辑：GCD开始第" + std::to_string(gcdRequestCount_) + "次请求");
    const auto& sdk = sdk::AttributionSdk::shared();
    const auto host = installDataHost();
    std::optional<net::URL> url;
    if (host) {
        url = net::URL::parse(
            *host + "/install_data/v4.0/id" + sdk.appleAppID() +
            "?devkey=" + net::percentEncode(sdk.appsFlyerDevKey(), net::URLCharacterSet::Unreserved) +
            "&device_id=" + net::percentEncode(sdk.getAppsFlyerUID(), net::URLCharacterSet::Unreserved));
    }
    if (!url) {
        installDataAnswered(std::nullopt, std::nullopt, "no install-data host");
        return;
    }
    net::URLRequest request(std::move(*url), net::URLRequestCachePolicy::UseProtocolCachePolicy,
                            kInstallDataTimeout);
    request.setValueForHTTPHeaderField("application/json", "accept");
    net::URLSession::shared()
        .dataTask(request,
                  [self = shared_from_this()](std::optional<Bytes> data,
                                              std::optional<net::HTTPURLResponse> response,
                                              std::optional<net::Error> error) {
                      std::optional<int> status;
                      if (response) {
                          status = response->statusCode();
                      }
                      std::optional<std::string> failure;
                      if (error) {
                          failure = error->message();
                      }
                      foundation::dispatchToMain([self, data = std::move(data), status, failure]() mutable {
                          self->installDataAnswered(std::move(data), status, failure);
                      });
                  })
        ->resume();
}

void ATAppFlyerManager::installDataAnswered(std::optional<Bytes> data,
                                            std::optional<int> status,
                                            std::optional<std::string> error) {
    gcdIsRequesting_ = false;
    if (error) {
        ATLog::log("45统计:AF买量逻辑：请求失败: " + *error);
        GCDTryAgain();
        return;
    }
    if (!data || data->empty()) {
        ATLog::log("45统计:AF买量逻辑：没有数据返回");
        GCDTryAgain();
        return;
    }
    ATLog::log("45统计:状态码: " + std::to_string(status.value_or(0)));
    // Only an accepted request carries install data; an error page or a rate limit is a failed poll.
    if (status != 200) {
        GCDTryAgain();
        return;
    }
    std::string body(data->begin(), data->end());
    if (gcdTestDataStr_ && gcdTestDataStr_->size() > 10) {
        body = *gcdTestDataStr_;
    }
    auto parsed = ATDictionary::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        ATLog::log("45统计:JSON 解析失败: the reply is not a JSON object");
        GCDTryAgain();
        return;
    }
    if (ATLog::isEnabled()) {
        ATLog::log("45统计:AF买量逻辑：GCD请求成功：" + logText(parsed));
    }
    GCDCheckChannelUserTypeWithDict(parsed);
}

void ATAppFlyerManager::GCDCheckChannelUserTypeWithDict(const ATDictionary& dict) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const ATDictionary corrected = withoutNulls(dict);
    if (ATLog::isEnabled()) {
        ATLog::log("45统计:gcd===" + logText(corrected));
    }
    checkChannelUserTypeWithDict(corrected, true);
}

// The domestic service ---------------------------------------------------------------------------

void ATAppFlyerManager::requestChineseData() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isRequest_) {
        ATLog::log("45统计:自研接口请求中。。。");
        return;
    }
    isRequest_ = true;
    ATStatisticSdk::sharedInstance().creator().operateCode("a000_zgy_request").upload104();
    ATLog::log("45统计:自研发起请求");
    ATSelfBuyNetworkTool::share().requestBuyType(
        [self = shared_from_this()](std::optional<ATDictionary> userInfo, std::optional<ATError> error) {
            foundation::dispatchToMain([self, userInfo = std::move(userInfo), error = std::move(error)] {
                self->isRequest_ = false;
                if (ATLog::isEnabled()) {
                    ATLog::log("45统计自研请求结果:" +
                               (userInfo ? logText(*userInfo) : std::string("(null)")));
                }
                if (error) {
                    ATLog::log("45统计自研请求失败:" + error->description());
                    self->sendResultEvent("a000_zgy_result", "fail");
                    return;
                }
                self->checkChannelUserTypeChineseWithDict(userInfo);
            });
        });
}

void ATAppFlyerManager::checkChannelUserTypeChineseWithDict(const std::optional<ATDictionary>& dict) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const int action = ATAFUserManager::shareManager().updateUserTypeAndCheckIsUploadChineseWithDict(dict);
    sendResultEvent("a000_zgy_result", "suc");
    switch (action) {
        case ATAFUserManager::kActionUpload45:
            upload45StatisticWithDict(dict.value_or(ATDictionary::object()), true);
            break;
        case ATAFUserManager::kActionAskOtherSource:
            trackAppLaunch();
            break;
        default:
            break;
    }
}

// The attribution record -------------------------------------------------------------------------

std::string ATAppFlyerManager::dictForValueForDict(const ATDictionary& dict,
                                                   std::string_view key,
                                                   std::optional<std::string_view> key2) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::string value = valueText(dict, key);
    if (value.empty() && key2) {
        value = valueText(dict, *key2);
    }
    value = trimmed(value);
    return value.empty() ? std::string("null") : value;
}

std::string ATAppFlyerManager::campaignText(std::int64_t code, const ATDictionary& dict, bool isChinese) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::string_view media = isChinese ? "channel" : "media_source";
    const auto V = [&dict](std::string_view key, std::optional<std::string_view> key2 = std::nullopt) {
        return dictForValueForDict(dict, key, key2);
    };
    switch (code) {
        case 3:
        case 2:
            return "utm_source=fb&utm_medium=banner&utm_campaign=" + V("campaign") +
                   "&ckey_channel=" + V("adset", "adset_name") +
                   "&tkey_click_id=" + V("adgroup", "adgroup_name");
        case 6:
        case 4:
            return "utm_source=adwords&utm_medium=banner&utm_campaign=" + V("campaign") +
                   "&ckey_channel=&tkey_click_id=";
        case 1:
            return "utm_source=" + V("pid", media) + "&utm_medium=banner&utm_campaign=" + V("campaign") +
                   "&tkey_click_id=" + V("transaction_id") + "&ckey_channel=";
        case -1:
            return "utm_source=apple-store&utm_medium=organic";
        default:
            return "utm_source=" + V(media, "pid");
    }
}

void ATAppFlyerManager::upload45StatisticWithDict(const ATDictionary& dict, bool isChinese) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ATLog::log("45统计:买量时长统计开始上传");
    const auto& manager = ATAFUserManager::shareManager();
    const std::int64_t code = manager.channelUserType();
    ATStatisticSdk::sharedInstance()
        .creator()
        .operateCode("a000_get_buy_type_time")
        .enter(formatSeconds(foundation::nowSeconds() - startTime_))
        .tab(std::to_string(code))
        .position(manager.campaign().value_or(""))
        .upload104();
    const auto af = ATStringUtil::objectTOjsonString(dict);
    std::optional<std::string> aa = code == 4 ? std::nullopt : atdict::text(dict, "agency");
    const auto re = atdict::text(dict, "referrer");
    AT45Tool::shareTool()->uploadWithAf(af, aa, campaignText(code, dict, isChinese), re);
}
