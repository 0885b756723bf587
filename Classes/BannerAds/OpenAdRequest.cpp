/*
 * Decides when an app-open ad may be requested or shown and drives the attempts across the two
 * networks. OpenAdHelper checks the slot, the held ad and the consent step, then calls request on
 * its OpenAdRequest, which picks a network and ids and starts a new proxy. The proxy answers
 * through openAdRequestFinished: success posts a notification, and a first failure starts one more
 * attempt. On a cold start, an observer of that notification shows the ad. All of it relies on the
 * main thread, as the state is kept in plain members without locks.
 */
#include "Classes/BannerAds/OpenAdRequest.h"

#include "Classes/BannerAds/AdDataHelper.h"
#include "Classes/BannerAds/AdEventSupport.h"
#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/ConfigAdHelper.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "statistics/ATDeviceInfo.h"

// ---- OpenAdRequest

OpenAdRequest::OpenAdRequest(std::vector<std::string> ids, std::function<void()> block)
    : openAdHelper(std::make_shared<AdmobOpenAdProxy>(ids)),
      requestBlock(std::move(block)),
      curOpenIds(std::move(ids)) {}

AdSource OpenAdRequest::chooseAdSource(int index) {
    if (adCountryIsChina()) {
        return index <= 0 ? AdSource::BuAd : AdSource::Admob;
    }
    // Outside China, index 0 gives AdMob and index 1 Pangle. Where adSystemPrefersPangle is true,
    // both give Pangle. Inside China the order is Pangle, then AdMob.
    if (index != 0) {
        return AdSource::BuAd;
    }
    return adSystemPrefersPangle() ? AdSource::BuAd : AdSource::Admob;
}

std::vector<std::string> OpenAdRequest::openAdIds(AdSource source, ADEnterType enter) {
    // The cold start passes OpenAnimation and so reads row 1; other entry types read row 0.
    return AdUnitIdTables::shared().appOpenIds(source, enter == ADEnterType::OpenAnimation ? 1 : 0);
}

std::shared_ptr<OpenAdBase> OpenAdRequest::makeOpenAdProxy(AdSource source) const {
    if (source == AdSource::BuAd) {
        printLog("AppOpen 创建穿山甲开屏广告源");
        return std::make_shared<BUOpenAdProxy>(curOpenIds);
    }
    printLog("AppOpen 创建admob开屏广告源");
    return std::make_shared<AdmobOpenAdProxy>(curOpenIds);
}

void OpenAdRequest::startAttempt() {
    // This assignment releases the previous proxy, which may be the one whose failure callback led
    // here. It survives because its callback holds a pointer to itself.
    openAdHelper = makeOpenAdProxy(adSource);
    openAdHelper->enterType = curEnterType;
    // The entry type and delegate must be in place before startRequest, which logs with the first
    // and may lead to an answer through the second.
    openAdHelper->delegate = std::static_pointer_cast<OpenAdProtocol>(shared_from_this());
    requestTime = foundation::nowSeconds();
    openAdHelper->startRequest();
}

void OpenAdRequest::request(ADEnterType enter) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A second call during an attempt is dropped. Without this test it would replace the proxy
    // that is still loading and lose its result.
    if (isRequesting) {
        printLog("正在请求广告，返回");
        return;
    }
    isRequesting = true;
    requestIndex = 0;
    // The order matters: the ids depend on the source, and startAttempt builds the proxy from
    // both.
    adSource = chooseAdSource(requestIndex);
    curEnterType = enter;
    curOpenIds = openAdIds(adSource, enter);
    startAttempt();
}

void OpenAdRequest::openAdRequestFinished(bool success) {
    // A listener or block called below may drop the last outside reference to this request.
    auto keep = shared_from_this();
    // Cleared before anyone is told, so that a listener or block can call request again at once.
    isRequesting = false;
    if (success) {
        // Posted before requestBlock runs, so a waiting cold start gets to show the ad first.
        postNotification("app_open_ad_request_successKey");
        if (auto block = requestBlock) {
            block();
        }
        return;
    }
    ++requestIndex;
    adSource = chooseAdSource(requestIndex);
    curOpenIds = openAdIds(adSource, curEnterType);
    // The first failure makes the index 1 and starts the second attempt. The second makes it 2,
    // which starts nothing and runs requestBlock, so the block hears of the end of a request and
    // not of the failure in between.
    if (requestIndex <= 1) {
        startAttempt();
        isRequesting = true;
        return;
    }
    if (requestIndex == 2) {
        if (auto block = requestBlock) {
            block();
        }
    }
}

void OpenAdRequest::showOpenAd(const std::shared_ptr<ui::ViewController>& root,
                               std::function<void()> completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (adCountryIsBrazil()) {
        printLog("AppOpen 巴西不显示广告");
        if (completion) {
            completion();
        }
        return;
    }
    if (AdDataHelper::shared().isOutsideOpenAdCoolDown()) {
        // From here the completion is the proxy's close block and runs when the ad closes. When
        // the country or cool-down check refuses, it runs at once instead, so the caller can carry
        // on.
        openAdHelper->showAds(root, std::move(completion));
        return;
    }
    printLog("AppOpen 冷却时间不显示广告)");
    if (completion) {
        completion();
    }
}

// ---- OpenAdHelper

OpenAdHelper& OpenAdHelper::shared() {
    // The constructor is private, so std::make_unique could not call it; a lambda inside a member
    // function can. The plus sign turns the lambda into a plain function pointer.
    return foundation::Environment::current().shared<OpenAdHelper>(
        +[] { return std::unique_ptr<OpenAdHelper>(new OpenAdHelper()); });
}

OpenAdHelper::OpenAdHelper()
    : openAdRequest(std::make_shared<OpenAdRequest>(AdUnitIdTables::shared().current().openAdHelperInitial)) {
}

bool OpenAdHelper::isOpenAdSlotAllowed(bool firstStart) {
    const auto refuse = [](const char* code, const char* line) {
        printLog(line);
        logOperationEvent("j000_not_ad", "2", code, "", "", "", "");
        return false;
    };
    auto& config = ConfigAdHelper::shared();
    if (!config.isAdAllowed()) {
        return refuse("3", "AppOpen 广告位开关为关，不请求广告");
    }
    const std::string key = firstStart ? "start_first_kp" : "start_notfirst_kp";
    // The slot stays open when the table is not an object or lacks the key; only an entry equal to
    // false closes it. With start_first_kp set to false and no other entry, the cold start is
    // refused while requestOpenAd passes this test.
    if (config.insideSwitchs.is_object() && config.insideSwitchs.contains(key) &&
        config.insideSwitchs[key] == false) {
        return refuse("3", "AppOpen 广告位开关为关，不请求广告");
    }
    if (AdDataHelper::shared().isOutsideOpenAdCoolDown()) {
        return true;
    }
    return refuse("2", "AppOpen 在广告冷却时间内，不请求广告");
}

void OpenAdHelper::applyConsentOutcome(const std::optional<sdk::ConsentError>& error,
                                       const std::function<void()>& requestStep,
                                       const ConsentDone& completion) {
    const auto tell = [&](bool value) {
        if (completion) {
            completion(value);
        }
    };
    if (error) {
        printLog("【GDPR】 Error: GDPR-Request: ", error->localizedDescription);
        tell(false);
    }
    // Checked even after an error, because permission may still be in place. In that case the
    // completion hears false, the request step runs, and the completion then hears true, so
    // callers must accept two calls.
    if (sdk::ConsentInformation::shared().canRequestAds()) {
        printLog("【GDPR】:权限为开,请求Admob广告");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        requestStep();
        tell(true);
        return;
    }
    if (error && error->localizedDescription == sdk::ConsentForm::kAlreadyPresenting) {
        printLog(" 【GDPR】: 权限弹窗已经展示过");
        requestStep();
        tell(false);
        return;
    }
    printLog(" 【GDPR】: 权限为关，不请求Admob广告");
    tell(false);
}

void OpenAdHelper::requestOpenAd(ADEnterType enter, ConsentDone completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!isOpenAdSlotAllowed(false)) {
        return;
    }
    // The proxy pointer is set from the start: the constructor installs an AdMob proxy with no ad,
    // so this is false before the first request.
    if (openAdRequest->openAdHelper->isAdLoaded()) {
        printLog("AppOpen 广告已经缓存，不需要再请求");
        return;
    }
    printLog("AppOpen 广告没有缓存，请求广告");
    auto request = openAdRequest;
    if (AdmobGDPRManager::skipsConsentStep()) {
        request->request(enter);
        return;
    }
    auto top = topViewController();
    if (!top) {
        printLog("Error: 找不到当前VC，触发GDPR弹窗失败");
        if (completion) {
            completion(false);
        }
        return;
    }
    // The callback owns a reference to the request, which therefore outlives the wait for the
    // user's answer.
    AdmobGDPRManager::shared().requestConsent(top, [request, enter, completion = std::move(completion)](
                                                       const std::optional<sdk::ConsentError>& error) {
        // Capturing by reference is fine here, as applyConsentOutcome runs the step before it
        // returns and does not store it.
        applyConsentOutcome(
            error, [&] { request->request(enter); }, completion);
    });
}

void OpenAdHelper::startColdOpenAd(ConsentShown onConsentShown, ConsentDone onConsentDone) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!isOpenAdSlotAllowed(true)) {
        return;
    }
    const auto observe = [this] {
        successObserver_ = addNotificationObserver(
            "app_open_ad_request_successKey",
            [](const foundation::Notification&) { OpenAdHelper::shared().appOpenAdReceived(); });
    };
    if (openAdRequest->openAdHelper->isAdLoaded()) {
        printLog("AppOpen 广告已经缓存，不需要再请求");
        // Comes before observe because appOpenAdReceived resets successObserver_. The other way
        // round, the new registration would be given up at once.
        appOpenAdReceived();
        observe();
        return;
    }
    printLog("AppOpen 广告没有缓存");
    auto request = openAdRequest;
    if (AdmobGDPRManager::skipsConsentStep()) {
        request->request(ADEnterType::OpenAnimation);
        observe();
        return;
    }
    auto top = topViewController();
    if (!top) {
        printLog("Error: 找不到当前VC，触发GDPR弹窗失败");
        return;
    }
    // Called before the consent request, with the same controller, so the caller can prepare
    // before a form can appear.
    if (onConsentShown) {
        onConsentShown(top);
    }
    AdmobGDPRManager::shared().requestConsent(
        top, [request, observe,
              onConsentDone = std::move(onConsentDone)](const std::optional<sdk::ConsentError>& error) {
            applyConsentOutcome(
                error,
                [&] {
                    request->request(ADEnterType::OpenAnimation);
                    observe();
                },
                onConsentDone);
        });
}

void OpenAdHelper::appOpenAdReceived() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Reset before the controller lookup, so the token is given up even when there is nothing to
    // show the ad on.
    successObserver_ = {};
    auto top = topViewController();
    if (!top) {
        printLog(" 找不到控制器？？ 展示开屏广告失败");
        return;
    }
    printLog(" 展示开屏广告 rootVC:", typeNameOfInstance(*top));
    // showOpenAd checks the country and cool-down again, since time may have passed since the
    // request. No completion is passed, so nothing runs here on a refusal or a close.
    openAdRequest->showOpenAd(top);
}
