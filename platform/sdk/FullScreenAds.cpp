/*
 * Plays scripted full-screen ads for two networks in place of real ones. A load picks an AdScript
 * by unit id or from the bundle settings, waits out its latency on the main run loop and answers
 * through a completion (AdMob) or a weakly held delegate (Pangle). A show builds a
 * FullScreenAdViewController, hooks its callbacks to that delegate, notes it in a per-environment
 * slot and presents it. AdMob ads keep the script they were loaded with, while Pangle ads look it
 * up again when shown and silently ignore a show that no successful load came before.
 */
#include "platform/sdk/FullScreenAds.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Make.h"

namespace sdk {

namespace {

constexpr gfx::Color kCreative{0.13, 0.16, 0.22, 1};
constexpr gfx::Color kWhite{1, 1, 1, 1};
constexpr gfx::Color kCloseBackground{0, 0, 0, 0.55};

// Gives the key of a kind inside its network's settings. The app-open kind differs by network,
// "appOpen" for AdMob and "splash" for Pangle; the other kinds share one key.
const char* kindSettingsName(AdNetwork network, AdKind kind) {
    if (kind == AdKind::appOpen) {
        return network == AdNetwork::admob ? "appOpen" : "splash";
    }
    if (kind == AdKind::rewarded) {
        return "rewarded";
    }
    return kind == AdKind::banner ? "banner" : "interstitial";
}

// Reads an error from settings. Anything but an object, null included, yields none; an object
// without fields yields code 0 and "No fill.", so {"code": 3} becomes code 3 with that message.
std::optional<AdError> errorFrom(const nlohmann::json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    return AdError{value.value("code", 0), value.value("message", std::string("No fill."))};
}

// Holds the controller weakly, so this slot doesn't prolong the life of an ad that has been
// dismissed.
struct PresentedAd {
    std::weak_ptr<FullScreenAdViewController> controller;
};

// One slot per environment, shared by the ad classes of both networks: a later presentation
// overwrites the earlier one.
PresentedAd& presented() {
    return foundation::Environment::current().shared<PresentedAd>(
        +[] { return std::make_unique<PresentedAd>(); });
}

// Builds the first line of the creative's title. Anything but app-open reads as an interstitial,
// so the rewarded ads write their own title where they are presented.
std::string kindText(AdNetwork network, AdKind kind) {
    if (kind == AdKind::appOpen) {
        return network == AdNetwork::admob ? "AdMob app-open ad" : "Pangle splash ad";
    }
    return network == AdNetwork::admob ? "AdMob interstitial" : "Pangle interstitial";
}

}  // namespace

// ---- scripts

AdScripts& AdScripts::shared() {
    // Uses new because the constructor is private and std::make_unique couldn't reach it. The
    // leading plus turns the lambda into a plain function pointer.
    return foundation::Environment::current().shared<AdScripts>(
        +[] { return std::unique_ptr<AdScripts>(new AdScripts()); });
}

AdScripts::AdScripts() : admob_("admob-ads", "admob-ads.jsonl"), pangle_("pangle-ads", "pangle-ads.jsonl") {}

// Replaces an earlier script for the same id. A load already under way keeps the copy it took, but
// a Pangle ad loaded before the change is shown with the new script.
void AdScripts::setScript(const std::string& unitId, AdScript script) {
    byUnit_[unitId] = std::move(script);
}

AdScript AdScripts::scriptFor(AdNetwork network, AdKind kind, const std::string& unitId) const {
    if (const auto found = byUnit_.find(unitId); found != byUnit_.end()) {
        return found->second;
    }
    AdScript script;
    const auto& settings = foundation::Bundle::main()->settings();
    const auto networks = settings.value("adNetworks", nlohmann::json::object());
    const auto own =
        networks.value(network == AdNetwork::admob ? "admob" : "pangle", nlohmann::json::object());
    // The value() call throws on JSON that isn't an object, so a network entry such as true or a
    // string is replaced by an empty object first.
    const auto entry = own.is_object() ? own.value(kindSettingsName(network, kind), nlohmann::json::object())
                                       : nlohmann::json::object();
    // A malformed entry counts as no entry: the ad fills after 0.3 seconds and counts down from 5.
    if (!entry.is_object()) {
        return script;
    }
    script.fill = entry.value("fill", script.fill);
    // Negative times are raised to zero here, so -2 means no wait. Scripts given through setScript
    // don't pass this step.
    script.latencySeconds = std::max(0.0, entry.value("latencySeconds", script.latencySeconds));
    script.countdownSeconds = std::max(0.0, entry.value("countdownSeconds", script.countdownSeconds));
    // A missing key and an explicit null differ. Without the key, a Pangle no-fill reports the
    // network's usual error; with "loadError": null the flag is set and the delegate receives no
    // error at all. AdMob loads don't look at the flag and fall back to their own error in both
    // cases.
    if (entry.contains("loadError")) {
        script.loadError = errorFrom(entry["loadError"]);
        script.withoutErrorObject = entry["loadError"].is_null();
    }
    if (entry.contains("showError")) {
        script.showError = errorFrom(entry["showError"]);
    }
    script.rewardGiven = entry.value("rewardGiven", script.rewardGiven);
    if (entry.contains("playError")) {
        script.playError = errorFrom(entry["playError"]);
    }
    return script;
}

SdkCallRecorder& AdScripts::recorder(AdNetwork network) {
    return network == AdNetwork::admob ? admob_ : pangle_;
}

// ---- the drawn ad

FullScreenAdViewController::FullScreenAdViewController(std::string title,
                                                       double countdownSeconds,
                                                       bool closesItself)
    : title_(std::move(title)),
      remaining_(static_cast<int>(std::ceil(countdownSeconds))),
      closesItself_(closesItself) {
    setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
}

// Builds the views from the state the constructor left. The countdown is already rounded up to
// whole seconds there, so 2.4 seconds shows as 3.
void FullScreenAdViewController::loadView() {
    auto root = ui::make<ui::View>();
    root->setBackgroundColor(kCreative);
    root->setAccessibilityIdentifier("ad.fullscreen");
    creative_ = ui::make<ui::Button>();
    creative_->setTitle(title_);
    creative_->setTitleColor(kWhite);
    creative_->setAccessibilityIdentifier("ad.fullscreen.creative");
    root->addSubview(creative_);
    countdown_ = ui::make<ui::Label>();
    countdown_->setTextColor(kWhite);
    countdown_->setFont(gfx::Font::system(15, gfx::Font::Weight::semibold));
    countdown_->setTextAlignment(gfx::TextAlignment::center);
    root->addSubview(countdown_);
    close_ = ui::make<ui::Button>();
    close_->setTitle(std::string(closesItself_ ? "Skip" : "Close"));
    close_->setTitleColor(kWhite);
    close_->setBackgroundColor(kCloseBackground);
    close_->layer().setCornerRadius(15);
    close_->setAccessibilityIdentifier("ad.fullscreen.close");
    // The close button stays hidden only while a countdown is still to run on an ad that doesn't
    // close itself. With a countdown of zero it must be visible at once, because tick, which would
    // reveal it, won't run.
    close_->setHidden(!closesItself_ && remaining_ > 0);
    root->addSubview(close_);
    // The buttons belong to this controller and keep these actions, so a strong capture would form
    // a cycle and the controller would not be freed. The weak pointer is typed as the responder
    // base class, hence the casts back; casting an empty pointer gives an empty one, which the
    // checks catch.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    creative_->addAction(
        [weak](ui::Control&) {
            if (auto self = std::static_pointer_cast<FullScreenAdViewController>(weak.lock());
                self && self->onClick) {
                self->onClick();
            }
        },
        ui::ControlEvents::touchUpInside);
    close_->addAction(
        [weak](ui::Control&) {
            if (auto self = std::static_pointer_cast<FullScreenAdViewController>(weak.lock())) {
                self->close();
            }
        },
        ui::ControlEvents::touchUpInside);
    countdown_->setText(remaining_ > 0 ? std::to_string(remaining_) : std::string());
    setView(root);
}

// Starts the countdown when the ad is on screen, not when it is built. The timer_ check guards
// against a second appearance starting a second chain of ticks. A countdown of zero starts no
// timer, so onCountdownEnd isn't called for it.
void FullScreenAdViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (remaining_ > 0 && !timer_) {
        timer_ = foundation::RunLoop::main().postAfter(1.0, [this] { tick(); });
    }
}

// Runs once a second and posts its own successor. From 3 the label goes to 2, then 1, then empty,
// and the third tick ends the countdown.
void FullScreenAdViewController::tick() {
    --remaining_;
    countdown_->setText(remaining_ > 0 ? std::to_string(remaining_) : std::string());
    if (remaining_ > 0) {
        timer_ = foundation::RunLoop::main().postAfter(1.0, [this] { tick(); });
        return;
    }
    // Runs before the ad closes or can be closed by its button, so a reward or play-finish report
    // comes ahead of the close callback. If the callback itself closes the ad, the close below
    // does nothing more.
    if (onCountdownEnd) {
        onCountdownEnd();
    }
    if (closesItself_) {
        close();
    } else {
        close_->setHidden(false);
    }
}

// The creative fills the view, so a tap outside the close button counts as a click. The 86 is the
// button's width of 70 plus a margin of 16: in a view 390 wide it spans 304 to 374, mirroring the
// countdown's left margin.
void FullScreenAdViewController::viewDidLayoutSubviews() {
    const gfx::Rect b = view()->bounds();
    creative_->setFrame(gfx::Rect(0, 0, b.size.width, b.size.height));
    countdown_->setFrame(gfx::Rect(16, 54, 40, 30));
    close_->setFrame(gfx::Rect(b.size.width - 86, 54, 70, 30));
}

// Ends the ad in a fixed order: mark closed, stop the countdown, report the start of the close,
// dismiss, report its end. The flag is set before any callback, so a callback that calls close
// again returns at once. Cancelling the timer is what keeps an early close from earning a reward
// or reporting a finished video.
void FullScreenAdViewController::close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    timer_.cancel();
    if (onWillClose) {
        onWillClose();
    }
    // The completion owns the controller, since the dismissal may release the last other reference
    // before onClose is called. onClose is read at that moment, so clearing it earlier silences
    // the report.
    auto keep = std::static_pointer_cast<FullScreenAdViewController>(sharedController());
    dismissViewController(false, [keep] {
        if (keep->onClose) {
            keep->onClose();
        }
    });
}

// Empty when no ad was presented in this environment or the last one has been destroyed.
std::shared_ptr<FullScreenAdViewController> presentedFullScreenAd() {
    return presented().controller.lock();
}

// ---- AdMob

FullScreenAd::FullScreenAd(AdKind kind, std::string unitId, AdScript script)
    : kind_(kind), unitId_(std::move(unitId)), script_(std::move(script)) {}

// Answers with either an ad or an error, not both. No ad object exists while the load is pending,
// so the task is posted on the main run loop and detached instead of belonging to an ad's task
// scope.
void FullScreenAd::loadWithAdUnitID(AdKind kind, const std::string& unitId, LoadCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& scripts = AdScripts::shared();
    scripts.recorder(AdNetwork::admob)
        .record(kind == AdKind::appOpen ? "GADAppOpenAd.load" : "GADInterstitialAd.load",
                {{"adUnitID", SdkCallRecorder::kRedacted}});
    // The script is fixed at this point and handed on to the ad, so its show error and countdown
    // also come from here, whatever is scripted later.
    const auto script = scripts.scriptFor(AdNetwork::admob, kind, unitId);
    foundation::RunLoop::main()
        .postAfter(script.latencySeconds,
                   [kind, unitId, script, completion = std::move(completion)] {
                       if (script.fill) {
                           completion(std::make_shared<FullScreenAd>(kind, unitId, script), std::nullopt);
                       } else {
                           completion(nullptr,
                                      script.loadError.value_or(AdError{1, "Request Error: No ad to show."}));
                       }
                   })
        .detach();
}

// Writes to error only when it refuses and only if the caller passed a pointer; on success an old
// value there stays as it was. A missing controller is refused with the same code 3 as a busy one.
bool FullScreenAd::canPresentFromRootViewController(const std::shared_ptr<ui::ViewController>& root,
                                                    std::optional<AdError>* error) {
    if (!root || root->presentedViewController()) {
        if (error) {
            *error =
                AdError{3, "The provided view controller is already presenting another view controller."};
        }
        return false;
    }
    return true;
}

// Tells the outcome through the delegate alone. A scripted show error fails the ad even when the
// root controller is free, and it takes precedence over the generic code 3.
void FullScreenAd::presentFromRootViewController(const std::shared_ptr<ui::ViewController>& root) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    AdScripts::shared().recorder(AdNetwork::admob).record("presentFromRootViewController");
    auto self = shared_from_this();
    if (script_.showError || !canPresentFromRootViewController(root)) {
        const auto error = script_.showError.value_or(AdError{3, "The ad can not be presented."});
        // The failure is posted, so the delegate hears of it after this call has returned. The
        // task holds the ad, which therefore lives until then even if the app lets go of it.
        tasks_.post([self, error] {
            if (auto d = self->fullScreenContentDelegate.lock()) {
                d->didFailToPresentFullScreenContentWithError(error);
            }
        });
        return;
    }
    auto controller = ui::make<FullScreenAdViewController>(kindText(AdNetwork::admob, kind_) + "\n" + unitId_,
                                                           script_.countdownSeconds, false);
    std::weak_ptr<FullScreenAd> weak = self;
    controller->onClick = [weak] {
        if (auto ad = weak.lock()) {
            if (auto d = ad->fullScreenContentDelegate.lock()) {
                d->adDidRecordClick();
            }
        }
    };
    // Holds the ad strongly, unlike the click handler, so the dismissal is reported even if the
    // app dropped the ad while it was on screen. This makes no cycle, because the ad keeps no
    // reference to the controller.
    controller->onClose = [self] {
        if (auto d = self->fullScreenContentDelegate.lock()) {
            d->adDidDismissFullScreenContent();
        }
    };
    presented().controller = controller;
    if (auto d = fullScreenContentDelegate.lock()) {
        d->adWillPresentFullScreenContent();
    }
    root->presentViewController(controller, false);
}

// ---- Pangle splash

SplashAd::SplashAd(std::string slotId, gfx::Size adSize) : slotId_(std::move(slotId)), size_(adSize) {}

// The timeout is settled up front from the script. With a latency of 5 and a tolerance of 3.5 the
// delegate gets a failure with code -1 after 3.5 seconds, even if the script would fill; a latency
// of exactly 3.5 is still in time.
void SplashAd::loadAdData() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& scripts = AdScripts::shared();
    scripts.recorder(AdNetwork::pangle)
        .record("BUSplashAd.loadAdData", {{"slotID", SdkCallRecorder::kRedacted},
                                          {"tolerateTimeout", tolerateTimeout},
                                          {"supportZoomOutView", supportZoomOutView}});
    const auto script = scripts.scriptFor(AdNetwork::pangle, AdKind::appOpen, slotId_);
    const bool timedOut = script.latencySeconds > tolerateTimeout;
    const double after = timedOut ? tolerateTimeout : script.latencySeconds;
    tasks_.postAfter(after, [this, script, timedOut] {
        // Keeps the ad alive while the delegate runs, as the delegate may release it. The ad must
        // be owned by a shared_ptr, or shared_from_this throws.
        auto self = shared_from_this();
        auto d = delegate.lock();
        // Without a delegate at this moment the result is lost and loaded_ stays unset, so a later
        // show does nothing.
        if (!d) {
            return;
        }
        if (timedOut) {
            d->splashAdLoadFail(*this, AdError{-1, "Splash ad load timed out."});
        } else if (!script.fill) {
            d->splashAdLoadFail(*this, script.pangleLoadError(AdError{20001, "No ad."}));
        } else {
            // Set before the callback so the delegate can show the ad straight from its
            // load-success method.
            loaded_ = true;
            d->splashAdLoadSuccess(*this);
        }
    });
}

// Returns without any callback when the ad isn't loaded, there is no root controller, or its
// earlier controller still exists. loaded_ isn't cleared, so a splash can be shown again once that
// controller is gone.
void SplashAd::showSplashViewInRootViewController(const std::shared_ptr<ui::ViewController>& root) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    AdScripts::shared().recorder(AdNetwork::pangle).record("showSplashViewInRootViewController");
    if (!loaded_ || !root || shown_.lock()) {
        return;
    }
    const auto script = AdScripts::shared().scriptFor(AdNetwork::pangle, AdKind::appOpen, slotId_);
    auto self = shared_from_this();
    if (script.showError || root->presentedViewController()) {
        const auto error = script.showError.value_or(AdError{4, "Render failed."});
        // A splash that fails to render also reports a close after the failure, through the same
        // path as one that was drawn.
        tasks_.post([this, self, error] {
            if (auto d = delegate.lock()) {
                d->splashAdRenderFail(*this, error);
            }
            closed();
        });
        return;
    }
    auto controller = ui::make<FullScreenAdViewController>(
        kindText(AdNetwork::pangle, AdKind::appOpen) + "\n" + slotId_, script.countdownSeconds, true);
    std::weak_ptr<SplashAd> weak = self;
    controller->onClick = [weak] {
        if (auto ad = weak.lock()) {
            if (auto d = ad->delegate.lock()) {
                d->splashAdDidClick(*ad);
            }
        }
    };
    // Weak, unlike the close handlers of the other ads: if the app releases the splash while it is
    // on screen, no close is reported.
    controller->onClose = [weak] {
        if (auto ad = weak.lock()) {
            ad->closed();
        }
    };
    // Recorded before the delegate is called, so a delegate that asks to show the splash again
    // from one of the callbacks below is turned away by the check at the top.
    shown_ = controller;
    presented().controller = controller;
    if (auto d = delegate.lock()) {
        d->splashAdRenderSuccess(*this);
        d->splashAdWillShow(*this);
    }
    root->presentViewController(controller, false);
    // Locked afresh because the delegate may have been released or replaced during the calls
    // above.
    if (auto d = delegate.lock()) {
        d->splashAdDidShow(*this);
    }
}

// Sends one close callback plus the scripted extras: with extraCloseCallbacks at 2 the delegate is
// told three times. The delegate is locked on each pass, so the repeats stop reaching it once it
// is gone, and self keeps the ad alive if the delegate drops it in between.
void SplashAd::closed() {
    auto self = shared_from_this();
    for (int i = 0; i <= extraCloseCallbacks; ++i) {
        if (auto d = delegate.lock()) {
            d->splashAdDidClose(*this, 1);
        }
    }
}

void SplashAd::showZoomOutViewInRootViewController(const std::shared_ptr<ui::ViewController>&) {
    AdScripts::shared().recorder(AdNetwork::pangle).record("showZoomOutViewInRootViewController");
}

// Takes the splash down without a close callback. Does nothing beyond the record when no
// controller is left.
void SplashAd::removeSplashView() {
    AdScripts::shared().recorder(AdNetwork::pangle).record("removeSplashView");
    if (auto shown = shown_.lock()) {
        // Must come before close, which calls onClose if it is still set when the dismissal ends.
        // Clearing it also silences a close that is already under way.
        shown->onClose = nullptr;
        shown->close();
    }
}

// ---- Pangle interstitial

NativeExpressInterstitialAd::NativeExpressInterstitialAd(std::string slotId, gfx::Size adSize)
    : slotId_(std::move(slotId)), size_(adSize) {}

// Unlike the splash there is no timeout, so the full latency is waited. Success is reported as a
// render success, as this delegate has no separate load callback.
void NativeExpressInterstitialAd::loadAdData() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& scripts = AdScripts::shared();
    scripts.recorder(AdNetwork::pangle)
        .record("BUNativeExpressInterstitialAd.loadAdData",
                {{"slotID", SdkCallRecorder::kRedacted}, {"width", size_.width}, {"height", size_.height}});
    const auto script = scripts.scriptFor(AdNetwork::pangle, AdKind::interstitial, slotId_);
    tasks_.postAfter(script.latencySeconds, [this, script] {
        auto self = shared_from_this();
        auto d = delegate.lock();
        if (!d) {
            return;
        }
        // An empty slot id fails even when the script fills; code 40006 is used if the script
        // names no error of its own.
        if (!script.fill || slotId_.empty()) {
            d->nativeExpresInterstitialAdDidFailWithError(
                *this, script.pangleLoadError(AdError{40006, "Invalid slot."}));
            return;
        }
        valid_ = true;
        d->nativeExpresInterstitialAdRenderSuccess(*this);
    });
}

// Shows a loaded ad once. The script is read again here, so an error scripted after the load still
// applies. A render failure leaves valid_ set and the same ad may be tried again.
void NativeExpressInterstitialAd::showAdFromRootViewController(
    const std::shared_ptr<ui::ViewController>& root) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    AdScripts::shared().recorder(AdNetwork::pangle).record("showAdFromRootViewController");
    if (!valid_ || !root) {
        return;
    }
    const auto script = AdScripts::shared().scriptFor(AdNetwork::pangle, AdKind::interstitial, slotId_);
    auto self = shared_from_this();
    if (script.showError || root->presentedViewController()) {
        const auto error = script.showError.value_or(AdError{4, "Render failed."});
        tasks_.post([this, self, error] {
            if (auto d = delegate.lock()) {
                d->nativeExpresInterstitialAdRenderFail(*this, error);
            }
        });
        return;
    }
    // Spent from here on: isAdValid turns false before the delegate hears anything, and another
    // load is needed for the next show.
    valid_ = false;
    auto controller = ui::make<FullScreenAdViewController>(
        kindText(AdNetwork::pangle, AdKind::interstitial) + "\n" + slotId_, script.countdownSeconds, false);
    std::weak_ptr<NativeExpressInterstitialAd> weak = self;
    controller->onClick = [weak] {
        if (auto ad = weak.lock()) {
            if (auto d = ad->delegate.lock()) {
                d->nativeExpresInterstitialAdDidClick(*ad);
            }
        }
    };
    // The strong reference keeps the ad alive as long as its controller, so the weak handlers
    // beside it still find the ad after the app has let go of it.
    controller->onClose = [self] {
        if (auto d = self->delegate.lock()) {
            d->nativeExpresInterstitialAdDidClose(*self);
        }
    };
    // Called at the start of the close, so will-close precedes did-close, which waits for the
    // dismissal.
    controller->onWillClose = [weak] {
        if (auto ad = weak.lock()) {
            if (auto d = ad->delegate.lock()) {
                d->nativeExpresInterstitialAdWillClose(*ad);
            }
        }
    };
    presented().controller = controller;
    if (auto d = delegate.lock()) {
        d->nativeExpresInterstitialAdWillVisible(*this);
    }
    root->presentViewController(controller, false);
}

// ---- AdMob rewarded

RewardedAd::RewardedAd(std::string unitId, AdScript script)
    : unitId_(std::move(unitId)), script_(std::move(script)) {}

void RewardedAd::loadWithAdUnitID(const std::string& unitId, LoadCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& scripts = AdScripts::shared();
    scripts.recorder(AdNetwork::admob)
        .record("GADRewardedAd.load", {{"adUnitID", SdkCallRecorder::kRedacted}});
    // The ad carries this script along, including whether the reward is given, so later changes
    // don't affect it.
    const auto script = scripts.scriptFor(AdNetwork::admob, AdKind::rewarded, unitId);
    foundation::RunLoop::main()
        .postAfter(script.latencySeconds,
                   [unitId, script, completion = std::move(completion)] {
                       if (script.fill) {
                           completion(std::make_shared<RewardedAd>(unitId, script), std::nullopt);
                       } else {
                           completion(nullptr,
                                      script.loadError.value_or(AdError{1, "Request Error: No ad to show."}));
                       }
                   })
        .detach();
}

// Reports show failures as the other AdMob ad does. In that case the reward handler is dropped
// without being called.
void RewardedAd::presentFromRootViewController(const std::shared_ptr<ui::ViewController>& root,
                                               RewardHandler userDidEarnRewardHandler) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    AdScripts::shared().recorder(AdNetwork::admob).record("GADRewardedAd.presentFromRootViewController");
    auto self = shared_from_this();
    if (script_.showError || !root || root->presentedViewController()) {
        const auto error = script_.showError.value_or(AdError{3, "The ad can not be presented."});
        tasks_.post([self, error] {
            if (auto d = self->fullScreenContentDelegate.lock()) {
                d->didFailToPresentFullScreenContentWithError(error);
            }
        });
        return;
    }
    auto controller = ui::make<FullScreenAdViewController>("AdMob rewarded video\n" + unitId_,
                                                           script_.countdownSeconds, false);
    std::weak_ptr<RewardedAd> weak = self;
    controller->onClick = [weak] {
        if (auto ad = weak.lock()) {
            if (auto d = ad->fullScreenContentDelegate.lock()) {
                d->adDidRecordClick();
            }
        }
    };
    // The handler is attached only if the script grants the reward, and it runs at the end of the
    // countdown, while the ad is still open. Closing earlier cancels the timer, so nothing is
    // earned. An empty handler is tolerated.
    if (script_.rewardGiven) {
        controller->onCountdownEnd = [handler = std::move(userDidEarnRewardHandler)] {
            if (handler) {
                handler();
            }
        };
    }
    controller->onClose = [self] {
        if (auto d = self->fullScreenContentDelegate.lock()) {
            d->adDidDismissFullScreenContent();
        }
    };
    presented().controller = controller;
    if (auto d = fullScreenContentDelegate.lock()) {
        d->adWillPresentFullScreenContent();
    }
    root->presentViewController(controller, false);
}

// ---- Pangle rewarded

NativeExpressRewardedVideoAd::NativeExpressRewardedVideoAd(std::string slotId, BURewardedVideoModel model)
    : slotId_(std::move(slotId)), model_(std::move(model)) {}

// Answers after the script's latency with did-load or did-fail, provided a delegate is set by
// then; otherwise the load leaves no trace and the ad can't be shown.
void NativeExpressRewardedVideoAd::loadAdData() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& scripts = AdScripts::shared();
    scripts.recorder(AdNetwork::pangle)
        .record("BUNativeExpressRewardedVideoAd.loadAdData", {{"slotID", SdkCallRecorder::kRedacted}});
    const auto script = scripts.scriptFor(AdNetwork::pangle, AdKind::rewarded, slotId_);
    tasks_.postAfter(script.latencySeconds, [this, script] {
        auto self = shared_from_this();
        auto d = delegate.lock();
        if (!d) {
            return;
        }
        if (!script.fill) {
            d->nativeExpressRewardedVideoAdDidFailWithError(*this,
                                                            script.pangleLoadError(AdError{20001, "No ad."}));
            return;
        }
        loaded_ = true;
        d->nativeExpressRewardedVideoAdDidLoad(*this);
    });
}

void NativeExpressRewardedVideoAd::showAdFromRootViewController(
    const std::shared_ptr<ui::ViewController>& root) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    AdScripts::shared()
        .recorder(AdNetwork::pangle)
        .record("BUNativeExpressRewardedVideoAd.showAdFromRootViewController");
    // The last condition matters when the ad is loaded again while its video is still up: the new
    // load can't be shown until the old controller is gone.
    if (!loaded_ || !root || shown_.lock()) {
        return;
    }
    const auto script = AdScripts::shared().scriptFor(AdNetwork::pangle, AdKind::rewarded, slotId_);
    auto self = shared_from_this();
    if (script.showError || root->presentedViewController()) {
        const auto error = script.showError.value_or(AdError{4, "Render failed."});
        tasks_.post([this, self, error] {
            if (auto d = delegate.lock()) {
                d->nativeExpressRewardedVideoAdViewRenderFail(*this, error);
            }
        });
        return;
    }
    // One load pays for one show. The render failure above returns before this, so the ad stays
    // loaded and can be tried again.
    loaded_ = false;
    auto controller = ui::make<FullScreenAdViewController>("Pangle rewarded video\n" + slotId_,
                                                           script.countdownSeconds, false);
    std::weak_ptr<NativeExpressRewardedVideoAd> weak = self;
    controller->onClick = [weak] {
        if (auto ad = weak.lock()) {
            if (auto d = ad->delegate.lock()) {
                d->nativeExpressRewardedVideoAdDidClick(*ad);
            }
        }
    };
    // The playback error is copied from the script at show time and passed on when the countdown
    // ends; without one the video counts as finished normally. A close before the end brings no
    // play-finish callback.
    controller->onCountdownEnd = [weak, playError = script.playError] {
        if (auto ad = weak.lock()) {
            if (auto d = ad->delegate.lock()) {
                d->nativeExpressRewardedVideoAdDidPlayFinish(*ad, playError);
            }
        }
    };
    controller->onClose = [self] {
        if (auto d = self->delegate.lock()) {
            d->nativeExpressRewardedVideoAdDidClose(*self);
        }
    };
    shown_ = controller;
    presented().controller = controller;
    root->presentViewController(controller, false);
    // Sent after the presentation call, whereas the interstitial tells its delegate before it.
    if (auto d = delegate.lock()) {
        d->nativeExpressRewardedVideoAdDidVisible(*this);
    }
}

// Works while the controller exists, even if the close button is still hidden. The local strong
// reference keeps the controller alive through the skip callback, so the close after it has
// something to act on. A skip before the countdown ends stops the timer, and the delegate then
// gets skip and close but no play-finish.
void NativeExpressRewardedVideoAd::clickSkip() {
    auto shown = shown_.lock();
    if (!shown) {
        return;
    }
    AdScripts::shared().recorder(AdNetwork::pangle).record("BUNativeExpressRewardedVideoAd.clickSkip");
    if (auto d = delegate.lock()) {
        d->nativeExpressRewardedVideoAdDidClickSkip(*this);
    }
    shown->close();
}

}  // namespace sdk
