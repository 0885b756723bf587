/*
 * Runs one app-open ad attempt for AdMob or Pangle and turns each SDK callback into usage events
 * and a single success or failure for the owning request. startRequest resets the position in the
 * id list, starts the clock and calls the network's loadAds. AdMob walks the id list until one id
 * fills, while Pangle reports its first failure at once. On close both networks log, let go of the
 * ad and then run the stored blocks and post the close notification. The events read the current
 * id and start time from the proxy, so they must be sent before those change.
 */
#include "Classes/BannerAds/OpenAdBase.h"

#include "Classes/BannerAds/AdDataHelper.h"
#include "Classes/BannerAds/AdEventSupport.h"
#include "Classes/BannerAds/AdManager.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"

namespace {

constexpr std::string_view kAdmob = "2";
constexpr std::string_view kPangle = "64";
// The app-open row of the ad-format table of protocol-105 events.
constexpr std::size_t kAppOpenFormat = 2;

// Locking keeps the owner alive for the length of the call and drops the result if it is gone. The
// owner may replace the calling proxy from inside this call, so callers hold a shared pointer to
// themselves first.
void tellDelegate(const std::weak_ptr<OpenAdProtocol>& delegate, bool success) {
    if (auto owner = delegate.lock()) {
        owner->openAdRequestFinished(success);
    }
}

}  // namespace

OpenAdBase::OpenAdBase(std::vector<std::string> ids) : adIds(std::move(ids)) {}

void OpenAdBase::startRequest() {
    requestIndex = 0;
    if (adIds.empty()) {
        return;
    }
    // Set once for the whole id list, because the fill and display events measure from here. If
    // the first id fails after 4 seconds and the second fills 2 seconds later, the fill is
    // measured from 6 seconds back.
    startTime = foundation::nowSeconds();
    logAdEvent("t000_ad_get", "", currentAdId());
    loadAds();
}

void OpenAdBase::showAds(const std::shared_ptr<ui::ViewController>&, std::function<void()>) {}

std::string OpenAdBase::currentAdId() const {
    // An index past the end gives an empty string, not an out-of-range read. With two ids, index
    // 2, reached after both AdMob loads fail, is such a case.
    return requestIndex >= 0 && static_cast<std::size_t>(requestIndex) < adIds.size() ? adIds[requestIndex]
                                                                                      : std::string();
}

void OpenAdBase::logAdEvent(std::string_view operateCode, std::string_view tab, std::string_view associate) {
    logOperationEvent(operateCode, std::to_string(rawValue(enterType)), tab, "2", associate, "",
                      adEventObject());
}

void OpenAdBase::logPosition(std::string_view se, std::string_view sr, std::string_view sa) {
    logAdPositionEvent("", kAppOpenFormat, AdManager::adPositionStatName(enterType), se, sr, sa,
                       currentAdId());
}

void OpenAdBase::logLoaded(std::string_view sa) {
    logAdEvent("t000_ad_fill", adElapsedText(startTime), currentAdId());
    logPosition("f_ad_f", "Success", sa);
}

void OpenAdBase::logLoadFailed(std::string_view sa, std::string_view errorText) {
    logAdEvent("u000_ad_getfail", errorText, currentAdId());
    logPosition("f_ad_f", "Failed", sa);
}

void OpenAdBase::logWillShow(std::string_view sa) {
    // The show is recorded here and not at load, so an ad that loads but never appears leaves no
    // show time.
    AdDataHelper::shared().recordOpenAdShow();
    logAdEvent("t000_ad_display", adElapsedText(startTime), currentAdId());
    logPosition("f_ad_d", "", sa);
}

void OpenAdBase::logClosed(std::string_view sa) {
    logAdEvent("t000_ad_close", "", currentAdId());
    logPosition("f_ad_q", "", sa);
}

void OpenAdBase::runCloseBlocks() {
    // Copies: a block may replace the blocks of the proxy it runs from.
    if (auto block = clickBlock) {
        block();
    }
    // Runs after clickBlock and before the notification. Neither block is cleared by running, so
    // both stay set until something assigns them again.
    if (auto block = openAdCloseBlock) {
        block();
    }
    postNotification("app_open_ad_closeKey");
}

// ---- AdMob

void AdmobOpenAdProxy::loadAds() {
    // Drops any earlier ad first, so isAdLoaded is false while the new load is pending.
    appOpen.reset();
    logPosition("f_ad_r", "", kAdmob);
    printLog("AppOpen loadAds ", currentAdId());
    // A pending load must not keep the proxy alive. If the request has replaced it by the time the
    // result arrives, the lock fails and the result is dropped.
    std::weak_ptr<OpenAdBase> weak = weak_from_this();
    sdk::FullScreenAd::loadWithAdUnitID(
        sdk::AdKind::appOpen, currentAdId(),
        [weak](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
            if (auto self = std::static_pointer_cast<AdmobOpenAdProxy>(weak.lock())) {
                self->handleLoadResult(std::move(ad), error);
            }
        });
}

void AdmobOpenAdProxy::handleLoadResult(std::shared_ptr<sdk::FullScreenAd> ad,
                                        const std::optional<sdk::AdError>& error) {
    // Telling the delegate of a failure can make OpenAdRequest install a new proxy, which may
    // release the last outside reference to this one. This pointer keeps the object alive until
    // the method returns.
    auto keep = shared_from_this();
    if (ad) {
        printLog("AppOpen 广告加载成功");
        logLoaded(kAdmob);
        appOpen = std::move(ad);
        // Cast in two steps, because OpenAdBase and the SDK delegate interface are unrelated types
        // and meet only in AdmobOpenAdProxy.
        appOpen->fullScreenContentDelegate = std::static_pointer_cast<sdk::FullScreenContentDelegate>(
            std::static_pointer_cast<AdmobOpenAdProxy>(keep));
        tellDelegate(delegate, true);
        return;
    }
    const std::string text = error ? error->localizedDescription : std::string();
    printLog("AppOpen 预加载失败:", text);
    logLoadFailed(kAdmob, text);
    // Moved on only after the failure is logged, since the log reads currentAdId. With ids A and
    // B, A's failure is logged under A and B is loaded; B's failure makes the index 2, which ends
    // the list, and the delegate hears false once.
    ++requestIndex;
    if (static_cast<std::size_t>(requestIndex) < adIds.size()) {
        loadAds();
        return;
    }
    printLog("AppOpen 全部预加载失败");
    tellDelegate(delegate, false);
}

void AdmobOpenAdProxy::showAds(const std::shared_ptr<ui::ViewController>& root,
                               std::function<void()> closeBlock) {
    clickBlock = std::move(closeBlock);
    if (!appOpen) {
        printLog("AppOpen 没有预加载成功，无法显示开屏广告");
        return;
    }
    if (!appOpen->canPresentFromRootViewController(root)) {
        return;
    }
    printLog("AppOpen showAds ", currentAdId());
    appOpen->presentFromRootViewController(root);
}

void AdmobOpenAdProxy::adWillPresentFullScreenContent() {
    logWillShow(kAdmob);
}

void AdmobOpenAdProxy::adDidDismissFullScreenContent() {
    auto keep = shared_from_this();
    logClosed(kAdmob);
    // Released before the blocks run, so a block that checks isAdLoaded sees no held ad and can
    // start a new request.
    appOpen.reset();
    runCloseBlocks();
}

void AdmobOpenAdProxy::didFailToPresentFullScreenContentWithError(const sdk::AdError& error) {
    logAdEvent("j000_notshow_ad", error.localizedDescription, currentAdId());
}

// ---- Pangle

void BUOpenAdProxy::loadAds() {
    logPosition("f_ad_r", "", kPangle);
    printLog("BUAD AppOpen 请求广告:", currentAdId());
    const auto& device = foundation::DeviceInfo::current();
    buAppOpen = std::make_shared<sdk::SplashAd>(currentAdId(),
                                                gfx::Size{device.screenWidth(), device.screenHeight()});
    buAppOpen->tolerateTimeout = 10.0;
    // The delegate and options are set before loadAdData, so the ad is fully set up by the time it
    // can call back.
    buAppOpen->delegate = std::static_pointer_cast<BUOpenAdProxy>(shared_from_this());
    buAppOpen->supportZoomOutView = true;
    buAppOpen->loadAdData();
}

void BUOpenAdProxy::splashAdLoadSuccess(sdk::SplashAd&) {
    auto keep = shared_from_this();
    printLog("BUAD AppOpen 加载成功");
    logLoaded(kPangle);
    tellDelegate(delegate, true);
}

// The next id in the list is not tried here. The delegate hears false straight away, and the
// fall-back is left to OpenAdRequest.
void BUOpenAdProxy::splashAdLoadFail(sdk::SplashAd&, const std::optional<sdk::AdError>& error) {
    auto keep = shared_from_this();
    const std::string text = error ? error->localizedDescription : std::string();
    printLog("BUAD AppOpen 加载失败: ", text);
    logLoadFailed(kPangle, text);
    tellDelegate(delegate, false);
}

void BUOpenAdProxy::splashAdWillShow(sdk::SplashAd&) {
    logWillShow(kPangle);
}

void BUOpenAdProxy::splashAdDidClick(sdk::SplashAd&) {
    logAdEvent("t000_ad_click", "", currentAdId());
    logPosition("f_ad_c", "", kPangle);
}

void BUOpenAdProxy::splashAdDidClose(sdk::SplashAd&, int) {
    handleClose();
}

void BUOpenAdProxy::splashAdViewControllerDidClose(sdk::SplashAd&) {
    handleClose();
}

void BUOpenAdProxy::handleClose() {
    auto keep = shared_from_this();
    logClosed(kPangle);
    // The move empties the member, so isAdLoaded is already false when the view is removed and the
    // blocks run. The local pointer keeps the ad alive for the removal.
    if (auto ad = std::move(buAppOpen)) {
        ad->removeSplashView();
    }
    runCloseBlocks();
}

void BUOpenAdProxy::showAds(const std::shared_ptr<ui::ViewController>& root,
                            std::function<void()> closeBlock) {
    clickBlock = std::move(closeBlock);
    if (!buAppOpen) {
        printLog("BUAD AppOpen 没有预加载成功，无法显示开屏广告");
        return;
    }
    printLog("BUAD AppOpen showAds ", currentAdId());
    // A close callback during the first call would empty buAppOpen through handleClose. The local
    // copy keeps the ad valid for the second call.
    auto ad = buAppOpen;
    ad->showSplashViewInRootViewController(root);
    ad->showZoomOutViewInRootViewController(root);
}
