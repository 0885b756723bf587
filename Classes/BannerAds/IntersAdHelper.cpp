/*
 * Runs the interstitial of a placement from consent through load to show. IntersAdHelper keeps one
 * IntersAdRequest per placement and lets it load once the consent step permits. The request picks
 * a network, makes a proxy for it and listens to that proxy as its delegate; a first failure leads
 * to a second attempt with a new proxy. Callers ask canRequestIntersAd themselves, since neither
 * requestIntersAd nor request checks the allowance.
 */
#include "Classes/BannerAds/IntersAdHelper.h"

#include "Classes/BannerAds/AdDataHelper.h"
#include "Classes/BannerAds/AdEventSupport.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/OpenAdRequest.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "statistics/ATDeviceInfo.h"

namespace {

// Log text only: the ids a and b give ["a", "b"], an empty list gives [].
std::string describe(const std::vector<std::string>& ids) {
    std::string text = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        text += (i ? ", \"" : "\"") + ids[i] + "\"";
    }
    return text + "]";
}

}  // namespace

// The proxy is built from the member, not from the moved-out parameter; this works because
// admobAdIds is declared before intersAdHelper. Having a proxy from the start lets
// canRequestIntersAd read its ids before any request was made.
IntersAdRequest::IntersAdRequest(std::vector<std::string> admobIds, ADType type)
    : admobAdIds(std::move(admobIds)),
      intersAdHelper(std::make_shared<AdmobIntersAdProxy>(admobAdIds)),
      adType(type) {}

void IntersAdRequest::notAd(const char* code) const {
    logOperationEvent("j000_not_ad", std::to_string(rawValue(enterType)), code, "", "", "", "");
}

// Each attempt gets a fresh proxy, and the request gives up the former one together with any ad it
// holds. Delegate and enterType must be set before startRequest, which already logs with enterType
// and may report back. shared_from_this requires that a shared_ptr owns this request.
void IntersAdRequest::startAttempt() {
    if (adSource == AdSource::BuAd) {
        printLog("Inters 创建穿山甲插屏广告源");
        intersAdHelper = std::make_shared<BUIntersAdProxy>(
            AdUnitIdTables::shared().interstitialIds(AdSource::BuAd, adType));
    } else {
        printLog("Inters 创建admob插屏广告源");
        intersAdHelper = std::make_shared<AdmobIntersAdProxy>(admobAdIds);
    }
    intersAdHelper->delegate = std::static_pointer_cast<InterstitialProtocol>(shared_from_this());
    intersAdHelper->enterType = enterType;
    intersAdHelper->startRequest();
}

void IntersAdRequest::request(ADEnterType enter) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // While a load is running a second call is dropped, and its enter value with it.
    if (isRequesting) {
        return;
    }
    isRequesting = true;
    requestIndex = 0;
    adSource = OpenAdRequest::chooseAdSource(requestIndex);
    enterType = enter;
    startAttempt();
}

bool IntersAdRequest::canRequestIntersAd() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The country changes only what is reported, not the result. For China code "6" is sent up
    // front and the codes below are held back, so one check reports at most one reason.
    const bool china = adCountryIsChina();
    if (china) {
        notAd("6");
        printLog("统计 Inters 系统版本在12以下 广告", describe(intersAdHelper->adIds));
    }
    if (!AdManager::shared().isIntersSlotOn(adType)) {
        if (!china) {
            notAd("3");
        }
        printLog("Inters 广告位开关为关，不请求广告");
        return false;
    }
    auto& pacing = AdDataHelper::shared();
    if (!pacing.isBelowHourlyMax(true)) {
        if (!china) {
            notAd("1");
        }
        printLog("Inters 已经达到最大次数, 不请求广告", describe(intersAdHelper->adIds));
        return false;
    }
    if (pacing.isOutsideIntersCoolDown()) {
        return true;
    }
    if (!china) {
        notAd("2");
    }
    printLog("Inters 在广告冷切时间内, 不请求广告", describe(intersAdHelper->adIds));
    return false;
}

void IntersAdRequest::showIntersAd(const std::shared_ptr<ui::ViewController>& controller) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (adCountryIsBrazil()) {
        printLog("巴西不显示广告");
        return;
    }
    // Checked again at show time, because time passes between load and show. A refused show leaves
    // the loaded ad in its proxy.
    if (!AdDataHelper::shared().isOutsideIntersCoolDown()) {
        printLog("Inters 冷切时间不显示广告 ", describe(intersAdHelper->activeAdIds()));
        return;
    }
    intersAdHelper->showAds(controller);
}

void IntersAdRequest::intersAdDidLoad() {
    isRequesting = false;
    postNotification("app_inters_ad_request_successKey");
}

// Called from inside the proxy that startAttempt is about to replace, so the proxy has to keep
// itself alive during this call. The count starts at 0: the first failure makes it 1 and starts
// the second attempt, the next makes it 2 and is announced.
void IntersAdRequest::intersAdDidFail(const std::optional<sdk::AdError>&) {
    auto keep = shared_from_this();
    isRequesting = false;
    ++requestIndex;
    adSource = OpenAdRequest::chooseAdSource(requestIndex);
    if (requestIndex <= 1) {
        startAttempt();
        return;
    }
    postNotification("app_inters_ad_request_failureKey");
}

// The show is recorded when the ad appears, not when it loads, so an ad that is loaded but not
// shown is not recorded.
void IntersAdRequest::intersAdWillPresent() {
    AdDataHelper::shared().recordInterstitialShow();
}

void IntersAdRequest::intersAdFailToPresent(std::string_view errorText, std::string_view adId) {
    logOperationEvent("j000_notshow_ad", std::to_string(rawValue(enterType)), errorText, "1", adId, "", "");
}

// ---- IntersAdHelper

IntersAdHelper& IntersAdHelper::shared() {
    return foundation::Environment::current().shared<IntersAdHelper>(
        +[] { return std::unique_ptr<IntersAdHelper>(new IntersAdHelper()); });
}

// Raw value 2 gives "key_2". The lookup inserts an empty slot for a new key, which is filled right
// away. The returned reference holds only as long as the entry stays in adHelperCache.
IntersAdRequest& IntersAdHelper::intersAdRequest(ADType type) {
    const std::string key = "key_" + std::to_string(rawValue(type));
    auto& slot = adHelperCache[key];
    if (!slot) {
        slot = std::make_shared<IntersAdRequest>(
            AdUnitIdTables::shared().interstitialIds(AdSource::Admob, type), type);
    }
    return *slot;
}

void IntersAdHelper::requestIntersAd(
    ADType type,
    ADEnterType enter,
    std::function<void(const std::shared_ptr<ui::ViewController>&)> onConsentShown) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Captures plain values and goes through shared(), so it can run long after this call has
    // returned, when the consent answer arrives.
    const auto proceed = [type, enter] { IntersAdHelper::shared().intersAdRequest(type).request(enter); };
    if (AdmobGDPRManager::skipsConsentStep()) {
        proceed();
        return;
    }
    auto top = topViewController();
    // Consent needs a controller to appear on; without one, no ad is requested.
    if (!top) {
        printLog("Error: 找不到当前VC，触发GDPR弹窗失败");
        return;
    }
    if (onConsentShown) {
        onConsentShown(top);
    }
    AdmobGDPRManager::shared().requestConsent(top, [proceed](const std::optional<sdk::ConsentError>& error) {
        if (AdmobGDPRManager::consentOutcome(AdmobGDPRManager::OutcomeForm::Lenient, error)) {
            proceed();
        }
    });
}
