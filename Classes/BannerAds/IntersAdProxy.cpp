/*
 * Loads and shows interstitials for two networks behind one set of delegate calls.
 * AdmobIntersAdProxy tries its ad unit ids one after the other and reports failure after the last;
 * BUIntersAdProxy derives from it but keeps its own id list, index and ad object. The order is
 * startRequest, then a report to the delegate, then showAds, with the network's callbacks turned
 * into statistics and delegate calls on the way. requestTime is set at each load and is the base
 * of the elapsed times reported for fill and display.
 */
#include "Classes/BannerAds/IntersAdProxy.h"

#include "Classes/BannerAds/AdEventSupport.h"
#include "Classes/BannerAds/AdManager.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

namespace {

// The interstitial row of the ad-format table of protocol-105 events.
constexpr std::size_t kInterstitialFormat = 3;

// An index outside the list gives an empty string. That happens with an empty list, and after the
// last AdMob failure: with two ids requestIndex ends at 2.
std::string idAt(const std::vector<std::string>& ids, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < ids.size() ? ids[index] : std::string();
}

}  // namespace

AdmobIntersAdProxy::AdmobIntersAdProxy(std::vector<std::string> ids) : adIds(std::move(ids)) {}

// Takes enterType and the current id from the proxy's state, so enterType must be set before a
// load and the index must not move on before the event is logged.
void AdmobIntersAdProxy::logAdEvent(std::string_view operateCode, std::string_view tab) {
    logOperationEvent(operateCode, std::to_string(rawValue(enterType)), tab, "1", currentAdId(), "",
                      adEventObject());
}

void AdmobIntersAdProxy::logPosition(std::string_view se, std::string_view sr) {
    logAdPositionEvent("", kInterstitialFormat, AdManager::adPositionStatName(enterType), se, sr,
                       networkCode(), currentAdId());
}

std::string AdmobIntersAdProxy::currentAdId() const {
    return idAt(adIds, requestIndex);
}

void AdmobIntersAdProxy::startRequest() {
    requestIndex = 0;
    if (adIds.empty()) {
        return;
    }
    loadAds();
}

void AdmobIntersAdProxy::loadAds() {
    logAdEvent("t000_ad_get", "");
    logPosition("f_ad_r", "");
    requestTime = foundation::nowSeconds();
    // Copied so that the callback names the id that was really asked for, whatever requestIndex is
    // by then.
    const auto id = currentAdId();
    printLog("Admob Inters 请求广告 ", id);
    // Weak, because IntersAdRequest may replace this proxy while the load is running; a late
    // answer is then dropped.
    std::weak_ptr<BaseInterstitialProxy> weak = weak_from_this();
    sdk::FullScreenAd::loadWithAdUnitID(
        sdk::AdKind::interstitial, id,
        [weak, id](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
            auto self = std::static_pointer_cast<AdmobIntersAdProxy>(weak.lock());
            if (!self) {
                return;
            }
            if (!ad) {
                // The network completes on its own queue; the failure is handled on the main one.
                foundation::DispatchQueue::main().async(
                    [self, error] { self->handleLoadFailure(error.value_or(sdk::AdError{})); });
                return;
            }
            self->interstitial = std::move(ad);
            self->interstitial->fullScreenContentDelegate =
                std::static_pointer_cast<sdk::FullScreenContentDelegate>(self);
            // Kept apart from currentAdId, which follows requestIndex; a failure to present is
            // reported with this id.
            self->loadedAdUnitId = id;
            self->handleLoaded();
        });
}

void AdmobIntersAdProxy::handleLoaded() {
    printLog("Admob Inters 广告请求成功=", loadedAdUnitId);
    logAdEvent("t000_ad_fill", adElapsedText(requestTime));
    logPosition("f_ad_f", "Success");
    tell([](InterstitialProtocol& d) { d.intersAdDidLoad(); });
}

// Both events are logged before the index moves, since they report the id that failed. With the
// ids a and b, the failure of a makes the index 1 and loads b; the failure of b makes it 2, which
// ends the list, and only then does the delegate hear of it.
void AdmobIntersAdProxy::handleLoadFailure(const sdk::AdError& error) {
    printLog("Admob Inters 请求失败：", currentAdId());
    logAdEvent("u000_ad_getfail", std::to_string(error.code));
    logPosition("f_ad_f", "Failed");
    ++requestIndex;
    if (static_cast<std::size_t>(requestIndex) < adIds.size()) {
        loadAds();
        return;
    }
    tell([&](InterstitialProtocol& d) { d.intersAdDidFail(error); });
}

void AdmobIntersAdProxy::showAds(const std::shared_ptr<ui::ViewController>& controller) {
    if (!isAdLoaded() || !controller) {
        return;
    }
    printLog("Admob Inters showAds ", currentAdId());
    // A mask left over from an earlier show is taken off first, so two never lie on top of each
    // other.
    if (maskView) {
        maskView->removeFromSuperview();
    }
    const auto& device = foundation::DeviceInfo::current();
    maskView = ui::make<ui::View>();
    // An opaque black view over the whole screen, hiding the app's content behind the ad. It has
    // to go on both ways out, dismissal and failure to present, or it would go on covering the
    // controller.
    maskView->setFrame(gfx::Rect(0, 0, device.screenWidth(), device.screenHeight()));
    maskView->setBackgroundColor(gfx::Color{0, 0, 0, 1});
    maskView->setAccessibilityIdentifier("ad.interstitial.mask");
    controller->view()->addSubview(maskView);
    std::weak_ptr<BaseInterstitialProxy> weak = weak_from_this();
    std::weak_ptr<ui::ViewController> presenter = controller;
    // Presentation waits for a later turn of the main queue. Proxy and controller are held weakly
    // and the ad is checked again, because each may be gone by then; nothing is presented in that
    // case.
    foundation::DispatchQueue::main().async([weak, presenter] {
        auto self = std::static_pointer_cast<AdmobIntersAdProxy>(weak.lock());
        auto root = presenter.lock();
        if (self && root && self->interstitial) {
            self->interstitial->presentFromRootViewController(root);
        }
    });
}

void AdmobIntersAdProxy::adWillPresentFullScreenContent() {
    printLog("Ad will present full screen content.");
    // The time counts from the request, not from the fill, so it includes how long the loaded ad
    // waited.
    logAdEvent("t000_ad_display", adElapsedText(requestTime));
    logPosition("f_ad_d", "");
    tell([](InterstitialProtocol& d) { d.intersAdWillPresent(); });
}

void AdmobIntersAdProxy::adDidDismissFullScreenContent() {
    // An observer or the delegate may start a new request, which replaces this proxy; the local
    // reference keeps it alive to the end of the method.
    auto keep = shared_from_this();
    printLog("Ad did dismiss full screen content.");
    // Dropped before the notification, so observers do not meet the used ad: a full-screen ad can
    // be presented only once.
    interstitial.reset();
    if (maskView) {
        maskView->removeFromSuperview();
    }
    logAdEvent("t000_ad_close", "");
    logPosition("f_ad_q", "");
    postNotification("app_inters_ad_closeKey");
    tell([](InterstitialProtocol& d) { d.intersAdDidDismiss(); });
}

// No notification is posted here; the delegate alone learns of the failure, with the id the ad was
// loaded under.
void AdmobIntersAdProxy::didFailToPresentFullScreenContentWithError(const sdk::AdError& error) {
    printLog("Ad did fail to present full screen content.");
    if (maskView) {
        maskView->removeFromSuperview();
    }
    tell([&](InterstitialProtocol& d) {
        d.intersAdFailToPresent(error.localizedDescription, loadedAdUnitId);
    });
}

void AdmobIntersAdProxy::adDidRecordClick() {
    logAdEvent("t000_ad_click", "");
    logPosition("f_ad_c", "");
    tell([](InterstitialProtocol& d) { d.intersAdDidClick(); });
}

// ---- Pangle

BUIntersAdProxy::BUIntersAdProxy(std::vector<std::string> ids)
    : AdmobIntersAdProxy(ids), buAdIds(std::move(ids)) {}

// Reads this class's own list and index; adIds and requestIndex of the base hold the same ids but
// take no part in a Pangle load.
std::string BUIntersAdProxy::currentAdId() const {
    return idAt(buAdIds, buRequestIndex);
}

void BUIntersAdProxy::startRequest() {
    buRequestIndex = 0;
    if (buAdIds.empty()) {
        return;
    }
    loadAds();
}

void BUIntersAdProxy::loadAds() {
    logAdEvent("t000_ad_get", "");
    logPosition("f_ad_r", "");
    requestTime = foundation::nowSeconds();
    // The ad size follows the screen width alone: a width of 375 asks for 300 by 450. The new
    // object replaces the one of an earlier load.
    const double width = foundation::DeviceInfo::current().screenWidth();
    buInterstitial = std::make_shared<sdk::NativeExpressInterstitialAd>(currentAdId(),
                                                                        gfx::Size{width * 0.8, width * 1.2});
    buInterstitial->delegate = std::static_pointer_cast<BUIntersAdProxy>(shared_from_this());
    buInterstitial->loadAdData();
    printLog("BUAD Inters 请求广告:", currentAdId());
}

// The ad is asked whether it is still valid at the moment of showing, as a loaded ad can expire.
// If it is not, the call is only logged and the delegate hears nothing. Unlike the AdMob show, no
// mask is laid underneath.
void BUIntersAdProxy::showAds(const std::shared_ptr<ui::ViewController>& controller) {
    if (buInterstitial && buInterstitial->isAdValid()) {
        printLog("BUAD Inters 展示广告:", currentAdId());
        buInterstitial->showAdFromRootViewController(controller);
        return;
    }
    printLog("BUAD Inters 展示失败 isReady: NO");
}

// Rendering, not the arrival of the data, counts as the successful load. willClose is cleared here
// so that the close of an earlier ad does not carry over to this one.
void BUIntersAdProxy::nativeExpresInterstitialAdRenderSuccess(sdk::NativeExpressInterstitialAd&) {
    willClose = false;
    printLog("BUAD Inters 请求广告成功");
    logAdEvent("t000_ad_fill", adElapsedText(requestTime));
    logPosition("f_ad_f", "Success");
    tell([](InterstitialProtocol& d) { d.intersAdDidLoad(); });
}

void BUIntersAdProxy::nativeExpresInterstitialAdDidFailWithError(sdk::NativeExpressInterstitialAd&,
                                                                 const std::optional<sdk::AdError>& error) {
    // intersAdDidFail may replace this proxy while the method is still running, so it holds itself
    // until the end. No further id is tried here; the next attempt is the delegate's choice.
    auto keep = shared_from_this();
    const std::string text = error ? error->localizedDescription : std::string("unknow");
    logAdEvent("u000_ad_getfail", text);
    printLog("BUAD Inters 请求广告失败:", text);
    logPosition("f_ad_f", "Failed");
    if (error) {
        tell([&](InterstitialProtocol& d) { d.intersAdDidFail(error); });
    }
}

void BUIntersAdProxy::nativeExpresInterstitialAdRenderFail(sdk::NativeExpressInterstitialAd&,
                                                           const std::optional<sdk::AdError>& error) {
    const std::string text = error ? error->localizedDescription : std::string("unknow");
    tell([&](InterstitialProtocol& d) { d.intersAdFailToPresent(text, currentAdId()); });
}

// Leads to the same intersAdWillPresent as AdMob, so shows of both networks are recorded in one
// place.
void BUIntersAdProxy::nativeExpresInterstitialAdWillVisible(sdk::NativeExpressInterstitialAd&) {
    logAdEvent("t000_ad_display", adElapsedText(requestTime));
    logPosition("f_ad_d", "");
    tell([](InterstitialProtocol& d) { d.intersAdWillPresent(); });
}

void BUIntersAdProxy::nativeExpresInterstitialAdDidClick(sdk::NativeExpressInterstitialAd&) {
    printLog("BUAD Inters 点击:", currentAdId());
    logAdEvent("t000_ad_click", "");
    logPosition("f_ad_c", "");
    tell([](InterstitialProtocol& d) { d.intersAdDidClick(); });
}

// Statistics and the delegate call belong to the start of closing; the flag tells the later
// callback that this step took place.
void BUIntersAdProxy::nativeExpresInterstitialAdWillClose(sdk::NativeExpressInterstitialAd&) {
    willClose = true;
    logAdEvent("t000_ad_close", "");
    logPosition("f_ad_q", "");
    tell([](InterstitialProtocol& d) { d.intersAdWillClose(); });
}

// Posts the same name as the AdMob proxy, so observers need not know the network. A close that was
// not preceded by the will-close callback since the last render posts nothing.
void BUIntersAdProxy::nativeExpresInterstitialAdDidClose(sdk::NativeExpressInterstitialAd&) {
    if (willClose) {
        postNotification("app_inters_ad_closeKey");
    }
}
