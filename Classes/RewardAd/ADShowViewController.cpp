/*
 * Runs the rewarded-video screen: it shows an ad the loader already holds, or puts up a loading
 * overlay and waits for one. The overlay ticks once a second and either finds an ad ready or gives
 * up, while the loader's callbacks can end the wait earlier. Once an ad is up, its network's
 * callbacks record whether it counts as fully watched, and closing it runs the matching blocks and
 * notifications before the screen removes itself. The loader, the reward manager and the reward
 * helper are shared, so the flags written there outlive the screen and decide what the next one
 * finds.
 */
#include "Classes/RewardAd/ADShowViewController.h"

#include "Classes/BannerAds/ActiveAdHelper.h"
#include "Classes/BannerAds/AdEventSupport.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Extensions/ViewControllerExtension.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace {

constexpr std::size_t kRewardedSubPosition = 1;  // "4"
constexpr const char* kAdmobCode = "2";
constexpr const char* kPangleCode = "64";

gfx::Color black(double alpha) {
    return gfx::Color{0, 0, 0, alpha};
}

}  // namespace

// ---- loading overlay

RewardADLoadingView::RewardADLoadingView(const gfx::Rect& frame) : ui::View(frame) {
    // Half-transparent black either way: the fallback's alpha of 1 is replaced by withAlpha too.
    setBackgroundColor(gfx::Color::fromHex("000000").value_or(black(1)).withAlpha(0.5));
    setAccessibilityIdentifier("reward.loading");
}

// Built on first use and centred in the bounds of that moment, so the overlay needs its frame
// before startTimer. The four flexible margins keep it centred when the overlay is resized later.
const std::shared_ptr<ui::LottieAnimationView>& RewardADLoadingView::lottieView() {
    if (!lottieView_) {
        lottieView_ = ui::LottieAnimationView::named("clear");
        lottieView_->setLoopMode(ui::LottieLoopMode::loop);
        lottieView_->setBackgroundBehavior(ui::LottieBackgroundBehavior::pauseAndRestore);
        lottieView_->layer().setCornerRadius(18);
        lottieView_->setBackgroundColor(black(0.15));
        const gfx::Rect b = bounds();
        // In bounds of 390 by 844 the 90-point square starts at x 150 and y 377.
        lottieView_->setFrame(gfx::Rect((b.size.width - 90) / 2, (b.size.height - 90) / 2, 90, 90));
        lottieView_->setAutoresizingMask(
            ui::AutoresizingMask::flexibleLeftMargin | ui::AutoresizingMask::flexibleRightMargin |
            ui::AutoresizingMask::flexibleTopMargin | ui::AutoresizingMask::flexibleBottomMargin);
    }
    return lottieView_;
}

void RewardADLoadingView::startTimer() {
    addSubview(lottieView());
    lottieView()->play();
    // A single shot; tick arms the next one. It captures a bare `this`, so no shot may stay
    // pending once the view is gone, which is why the screen calls stopTimer in leave() and in its
    // destructor.
    timer = foundation::RunLoop::main().postAfter(1.0, [this] { tick(); });
}

// Before kGiveUpTick a tick shows a ready ad or arms the next tick; at kGiveUpTick it times out
// without looking at the loader again. The local strong reference keeps the screen, which holds
// this view, alive while the callback takes the overlay down.
void RewardADLoadingView::tick() {
    ++time;
    auto d = delegate.lock();
    if (time < kGiveUpTick) {
        if (ADLoader::shared().isAdReady()) {
            timer.cancel();
            if (d) {
                d->showRewardedAdIfAllowed();
            }
            return;
        }
        timer = foundation::RunLoop::main().postAfter(1.0, [this] { tick(); });
        return;
    }
    timer.cancel();
    if (d) {
        d->loadTimeout();
    }
}

// ---- screen

ADShowViewController::~ADShowViewController() {
    if (loadingView) {
        loadingView->stopTimer();
    }
}

void ADShowViewController::loadView() {
    auto root = ui::make<ui::View>();
    root->setAccessibilityIdentifier("reward.screen");
    // The parent's view is asked for only when it is already loaded; otherwise the screen's bounds
    // serve as the first frame.
    if (auto* parent = parentViewController(); parent && parent->isViewLoaded()) {
        root->setFrame(parent->view()->bounds());
    } else {
        root->setFrame(ui::Screen::bounds());
    }
    root->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    setView(root);
}

// Needed for AdMob, whose reward comes through the shared helper; Pangle's callbacks set
// isFullWatchRE directly. The helper has one slot, so this replaces an earlier screen's block, and
// the weak capture keeps the helper from holding the screen.
void ADShowViewController::setFullWatchRelay() {
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    ADShowHelper::shared().isFullWatchRewardBlock = [weak](bool watched) {
        if (auto self = std::static_pointer_cast<ADShowViewController>(weak.lock())) {
            self->isFullWatchRE = watched;
            printLog("isFullWatch: ", watched);
        }
    };
}

void ADShowViewController::viewDidLoad() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    view()->setBackgroundColor(gfx::Color{0, 0, 0, 0});
    RewardADManager::shared().isShowing = true;
    postNotification("adsWillShowingNotificationKey");
    // The observers capture the screen weakly, so that the notification centre does not keep it
    // alive.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    auto& center = foundation::NotificationCenter::defaultCenter();
    backgroundObserver_ = center.addObserver(
        foundation::UIApplicationDidEnterBackgroundNotification, [weak](const foundation::Notification&) {
            if (auto self = std::static_pointer_cast<ADShowViewController>(weak.lock())) {
                self->enterBackground();
            }
        });
    foregroundObserver_ = center.addObserver(
        foundation::UIApplicationWillEnterForegroundNotification, [weak](const foundation::Notification&) {
            if (auto self = std::static_pointer_cast<ADShowViewController>(weak.lock())) {
                self->enterForeground();
            }
        });
    auto self = std::static_pointer_cast<ADShowViewController>(sharedController());
    auto& loader = ADLoader::shared();
    loader.deleage = self;
    // An ad left over from an earlier load is shown at once, with no overlay and no new request.
    if (loader.isAdReady()) {
        showLoadedAd();
        setFullWatchRelay();
        return;
    }
    loadingView = ui::make<RewardADLoadingView>(view()->frame());
    loadingView->delegate = self;
    view()->addSubview(loadingView);
    // Started before the load is requested, so that a load ending inside that call finds the timer
    // running and can stop it.
    loadingView->startTimer();
    // A load still running from an earlier screen is joined rather than doubled; its result comes
    // here because `deleage` now points to this screen.
    if (!loader.isLoadingAD) {
        loader.loadRewardVideoAd();
    }
}

void ADShowViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Set again here because viewWillDisappear clears it; without this a screen that comes back
    // would miss the loader's callbacks.
    ADLoader::shared().deleage = std::static_pointer_cast<ADShowViewController>(sharedController());
}

void ADShowViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    ADLoader::shared().deleage.reset();
}

// The loader picks its ad units and labels its events by these values, so this has to run before a
// load starts. For an entry that is no activity the text is emptied, which also clears what an
// earlier screen left in the loader.
void ADShowViewController::syncEnterToLoader() {
    assStr = isActivityEnter(enter) ? RewardADManager::shared().activityShowType : std::string();
    auto& loader = ADLoader::shared();
    loader.enter = enter;
    loader.assStr = assStr;
}

void ADShowViewController::adDidLoad() {
    printLog("广告加载完成");
    if (loadingView) {
        // Stops the ticks first, or the next one could find the same ad ready and show it a second
        // time. Without an overlay nothing is shown here and the ad stays in the loader.
        loadingView->stopTimer();
        if (auto d = loadingView->delegate.lock()) {
            d->showRewardedAdIfAllowed();
        }
    }
}

// When the last network fails, the loader calls this and may then call loadTimeout, which calls it
// again. The flag lets the block run once, and it is set first so that a block leading back here
// does nothing.
void ADShowViewController::callDidLoadFailure() {
    if (failureReported_) {
        return;
    }
    failureReported_ = true;
    if (didLoadFailureBlock) {
        didLoadFailureBlock();
    }
}

void ADShowViewController::showRewardedAdIfAllowed() {
    // Refuses after a time-out, which clears isShowADRight_, and while the app is in the
    // background with a load that was running when it left. The ad then stays in the loader, for
    // enterForeground or for a later screen.
    if (isShowADRight_ && !enterBackIsLoading) {
        printLog("show rewardedAds");
        showLoadedAd();
        if (loadingView) {
            loadingView->removeFromSuperview();
        }
        setFullWatchRelay();
    } else {
        printLog("===穿山甲广告加载完成，但不符合展示判断 showADRight", isShowADRight_);
    }
}

void ADShowViewController::showLoadedAd() {
    auto& loader = ADLoader::shared();
    const bool pangleReady = loader.isBUReady && loader.rewardVideoAD;
    const bool admobReady = static_cast<bool>(loader.admobAD);
    const bool china = adCountryIsChina();
    // In China Pangle goes first, elsewhere AdMob, and the other serves as the substitute. With
    // both ready, China gives showPangle true and showAdmob false, other countries the reverse;
    // with neither ready nothing is shown.
    const bool showPangle = china ? pangleReady : (!admobReady && pangleReady);
    const bool showAdmob = china ? (!pangleReady && admobReady) : admobReady;
    auto self = std::static_pointer_cast<ADShowViewController>(sharedController());
    if (showPangle) {
        // Takes the ad over from the loader's relay, so that its display, click, finish and close
        // callbacks arrive at this screen.
        loader.rewardVideoAD->delegate = self;
        loader.rewardVideoAD->showAdFromRootViewController(self);
    } else if (showAdmob) {
        auto window = ui::Window::keyWindow();
        auto top =
            window ? ViewControllerExtension::topViewController(window->rootViewController()) : nullptr;
        if (!top) {
            printLog("Ad wasn't ready");
            return;
        }
        printLog("admobReward has exist");
        loader.admobAD->fullScreenContentDelegate = self;
        loader.admobAD->presentFromRootViewController(
            top, ADShowHelper::shared().rewardEarnedHandler(loader.admobAD));
    }
}

// Each step is logged twice, as an operation event under `code` and as an ad-position event under
// `se`; only the second carries the network.
void ADShowViewController::logEvent(const char* code,
                                    const char* se,
                                    const char* network,
                                    const std::string& position) {
    logOperationEvent(code, rawValue(enter), "", position, assStr, "", adEventObject());
    logAdPositionEvent("", kRewardedSubPosition, statName(enter), se, "", network, position);
}

void ADShowViewController::adWillPresentFullScreenContent() {
    printLog("Ad will present full screen content.");
    const auto& ad = ADLoader::shared().admobAD;
    logEvent("t000_ad_unlock_display", "f_ad_d", kAdmobCode, ad ? ad->adUnitID() : std::string());
}

void ADShowViewController::nativeExpressRewardedVideoAdDidVisible(sdk::NativeExpressRewardedVideoAd&) {
    logEvent("t000_ad_unlock_display", "f_ad_d", kPangleCode, ADLoader::shared().pangleSlotID());
}

void ADShowViewController::nativeExpressRewardedVideoAdDidClick(sdk::NativeExpressRewardedVideoAd&) {
    logEvent("t000_ad_unlock_click", "f_ad_c", kPangleCode, ADLoader::shared().pangleSlotID());
}

void ADShowViewController::nativeExpressRewardedVideoAdDidPlayFinish(sdk::NativeExpressRewardedVideoAd&,
                                                                     const std::optional<sdk::AdError>&) {
    // A playback error counts as a full watch, as a skip does.
    isFullWatchRE = true;
}

void ADShowViewController::nativeExpressRewardedVideoAdDidClickSkip(sdk::NativeExpressRewardedVideoAd&) {
    isFullWatchRE = true;
}

void ADShowViewController::adDidDismissFullScreenContent() {
    printLog("Ad did dismiss full screen content.");
    handleAdClosed(true);
}

void ADShowViewController::nativeExpressRewardedVideoAdDidClose(sdk::NativeExpressRewardedVideoAd&) {
    handleAdClosed(false);
}

void ADShowViewController::handleAdClosed(bool admob) {
    // The blocks below and leave() may drop the last other owner of this screen; this reference
    // keeps it alive to the end of the method.
    auto keep = sharedController();
    auto& loader = ADLoader::shared();
    // The unit id is read from the ad, so this has to come before admobAD is reset below.
    if (admob) {
        logEvent("t000_ad_unlock_close", "f_ad_q", kAdmobCode,
                 loader.admobAD ? loader.admobAD->adUnitID() : std::string());
    } else {
        logEvent("t000_ad_unlock_close", "f_ad_q", kPangleCode, loader.pangleSlotID());
    }
    // Decided by what the callbacks recorded before the close: AdMob's reward through the relay,
    // Pangle's finish or skip directly.
    if (isFullWatchRE) {
        auto& manager = RewardADManager::shared();
        // Raised before the notification and the blocks, so that they already read the new count.
        manager.setWatchVDFullTimes(manager.watchVDFullTimes() + 1);
        postNotification("RewardVideoDidFinishedAndCloseNoti");
        if (didFinishedAndCloseBlock) {
            didFinishedAndCloseBlock();
        }
        // The order differs by network: AdMob posts the notification and then runs the block,
        // Pangle the other way round. Code that listens to both must not count on one order.
        if (admob) {
            postNotification("kRewardVideoDidFinishedAndSuccessCloseNoti");
            if (didFinishedAndSuccessCloseBlock) {
                didFinishedAndSuccessCloseBlock();
            }
        } else {
            if (didFinishedAndSuccessCloseBlock) {
                didFinishedAndSuccessCloseBlock();
            }
            postNotification("kRewardVideoDidFinishedAndSuccessCloseNoti");
        }
    } else {
        if (noWatchFinishedAndCloseBlock) {
            noWatchFinishedAndCloseBlock();
        }
        postNotification("kRewardVideoNoWatchFinishedAndCloseNoti");
    }
    leave();
    if (admob) {
        loader.admobAD.reset();
    }
    // With isLoadADSuccess cleared isAdReady() is false, and with isLoadingAD cleared the next
    // screen asks for a new load instead of waiting for one.
    loader.isLoadADSuccess = false;
    loader.isLoadingAD = false;
}

// Shared by all ways out: a closed ad, a time-out and a failed presentation. It runs none of the
// result blocks, so callers do that themselves.
void ADShowViewController::leave() {
    auto keep = sharedController();
    RewardADManager::shared().isShowing = false;
    if (loadingView) {
        loadingView->stopTimer();
    }
    // A show planned by enterForeground must not fire once the screen has left.
    reshow_.cancel();
    if (isViewLoaded()) {
        view()->removeFromSuperview();
    }
    removeFromParentViewController();
    ActiveAdHelper::shared().showOpenAdAfterDelay();
}

void ADShowViewController::loadTimeout() {
    // Has to be read before leave(), which clears isShowing.
    if (RewardADManager::shared().isShowing) {
        callDidLoadFailure();
    }
    printLog("===穿山甲广告加载超时15秒，关闭广告控制器，但广告还在后台加载中，进行缓存...");
    // The load itself is not cancelled. An ad that fills later is refused by this screen and stays
    // in the loader, where the next screen finds it ready.
    isShowADRight_ = false;
    leave();
    if (auto window = ui::Window::keyWindow()) {
        // Placed on the window because this screen's own view has just been removed.
        ui::Toast::show(*window, localizedString("RewardAds_loading_fail"), 2, ui::ToastPosition::center);
    }
}

void ADShowViewController::didFailToPresentFullScreenContentWithError(const sdk::AdError&) {
    printLog("Ad did fail to present full screen content.");
    leave();
    isFullWatchRE = false;
}

void ADShowViewController::enterBackground() {
    printLog("进入后台");
    // Remembers whether a load was running at this moment; while it is set, an ad that fills in
    // the background is not presented.
    enterBackIsLoading = ADLoader::shared().isLoadingAD;
}

// If the ad filled while the app was away, adDidLoad stopped the overlay's timer and the show was
// refused, so it is tried again here after one second. If the load is still running, clearing the
// flag is enough and the usual callbacks show the ad.
void ADShowViewController::enterForeground() {
    const bool wasLoading = enterBackIsLoading;
    enterBackIsLoading = false;
    if (wasLoading && ADLoader::shared().isLoadADSuccess) {
        std::weak_ptr<ui::Responder> weak = weak_from_this();
        // Kept in reshow_ so that leave() can cancel it; the weak capture covers a screen that is
        // destroyed within that second.
        reshow_ = foundation::RunLoop::main().postAfter(1.0, [weak] {
            if (auto self = std::static_pointer_cast<ADShowViewController>(weak.lock())) {
                self->showRewardedAdIfAllowed();
            }
        });
    }
}
