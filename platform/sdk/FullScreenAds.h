#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"
#include "platform/sdk/SdkCallRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace sdk {

// An ad network's error: a numeric code and the localised description it gives.
struct AdError {
    int code = 0;
    std::string localizedDescription;
    bool operator==(const AdError&) const = default;
};

enum class AdNetwork { admob, pangle };
enum class AdKind { appOpen, interstitial, banner, rewarded };

// How a stand-in ad behaves: whether a load fills, after what latency, the load error of a no-fill
// (Pangle may fail without an error object), a show error, and how long the creative counts down
// before it can be closed. Settings give one per network and kind:
//   "adNetworks": {"admob": {"appOpen": {"fill": true, "latencySeconds": 0.3, "countdownSeconds": 5,
//                  "loadError": {"code": 1, "message": "..."}, "showError": {...}}, "interstitial": {...}},
//                  "pangle": {"splash": {...}, "interstitial": {...}}}
// and tests script one per unit or slot id, which wins.
struct AdScript {
    bool fill = true;
    double latencySeconds = 0.3;
    double countdownSeconds = 5;
    std::optional<AdError> loadError;
    // A Pangle no-fill without an error object.
    bool withoutErrorObject = false;
    std::optional<AdError> showError;
    // Rewarded video: whether the end of the countdown grants the reward (AdMob), and the error a
    // Pangle video's playback ends with ("playError" in the settings).
    bool rewardGiven = true;
    std::optional<AdError> playError;

    // The error a Pangle no-fill reports: the scripted one, else the network's usual one, and none
    // when the script says the network sends no error object.
    [[nodiscard]] std::optional<AdError> pangleLoadError(AdError usual) const {
        return withoutErrorObject ? std::nullopt : std::optional(loadError.value_or(std::move(usual)));
    }
};

// The scripts of the stand-ins and what they recorded ("admob-ads.jsonl", "pangle-ads.jsonl"; ids are
// settings and are recorded as "<redacted>"). One per environment. Main thread.
class AdScripts {
public:
    static AdScripts& shared();

    void setScript(const std::string& unitId, AdScript script);
    [[nodiscard]] AdScript scriptFor(AdNetwork network, AdKind kind, const std::string& unitId) const;
    [[nodiscard]] SdkCallRecorder& recorder(AdNetwork network);

private:
    AdScripts();
    std::map<std::string, AdScript> byUnit_;
    SdkCallRecorder admob_;
    SdkCallRecorder pangle_;
};

// The drawn full-screen ad: a test creative naming the network, the kind and the unit id, a
// countdown, then a close button (for a splash the button is a skip button from the start, and the
// end of the countdown closes the ad). A tap on the creative is a click. Presented over full screen;
// `onClick` and `onClose` tell the network object, the close after the dismissal has finished.
class FullScreenAdViewController : public ui::ViewController {
public:
    FullScreenAdViewController(std::string title, double countdownSeconds, bool closesItself);

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    std::function<void()> onClick;
    // Told when the close starts, before the dismissal.
    std::function<void()> onWillClose;
    std::function<void()> onClose;
    // Told once when the countdown reaches zero (not when the ad is closed before that).
    std::function<void()> onCountdownEnd;

    [[nodiscard]] const std::shared_ptr<ui::Button>& creativeButton() const { return creative_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& closeButton() const { return close_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& countdownLabel() const { return countdown_; }
    // Closes as a tap on the close (or skip) button would; a second close does nothing.
    void close();

private:
    void tick();

    std::string title_;
    int remaining_;
    bool closesItself_;
    bool closed_ = false;
    std::shared_ptr<ui::Button> creative_;
    std::shared_ptr<ui::Button> close_;
    std::shared_ptr<ui::Label> countdown_;
    foundation::TaskHandle timer_;
};

// The full-screen ad on screen, if any (for tests and the headless host).
[[nodiscard]] std::shared_ptr<FullScreenAdViewController> presentedFullScreenAd();

// ---- AdMob: app-open and interstitial ads, one class for both.

class FullScreenContentDelegate {
public:
    virtual ~FullScreenContentDelegate() = default;
    virtual void adWillPresentFullScreenContent() {}
    virtual void adDidDismissFullScreenContent() {}
    virtual void didFailToPresentFullScreenContentWithError(const AdError& /*error*/) {}
    virtual void adDidRecordClick() {}
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    using LoadCompletion =
        std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    // Loads after the script's latency and answers on the main run loop with an ad or an error.
    static void loadWithAdUnitID(AdKind kind, const std::string& unitId, LoadCompletion completion);

    std::weak_ptr<FullScreenContentDelegate> fullScreenContentDelegate;
    // Refuses a controller that already presents another one, or no controller.
    bool canPresentFromRootViewController(const std::shared_ptr<ui::ViewController>& root,
                                          std::optional<AdError>* error = nullptr);
    void presentFromRootViewController(const std::shared_ptr<ui::ViewController>& root);

    [[nodiscard]] AdKind kind() const { return kind_; }
    [[nodiscard]] const std::string& adUnitID() const { return unitId_; }

    FullScreenAd(AdKind kind, std::string unitId, AdScript script);

private:
    AdKind kind_;
    std::string unitId_;
    AdScript script_;
    foundation::TaskScope tasks_;
};

// ---- Pangle: the splash ad and the template-rendered interstitial.

class SplashAd;
class SplashAdDelegate {
public:
    virtual ~SplashAdDelegate() = default;
    virtual void splashAdLoadSuccess(SplashAd&) {}
    virtual void splashAdLoadFail(SplashAd&, const std::optional<AdError>&) {}
    virtual void splashAdRenderSuccess(SplashAd&) {}
    virtual void splashAdRenderFail(SplashAd&, const std::optional<AdError>&) {}
    virtual void splashAdWillShow(SplashAd&) {}
    virtual void splashAdDidShow(SplashAd&) {}
    virtual void splashAdDidClick(SplashAd&) {}
    virtual void splashAdDidClose(SplashAd&, int /*closeType*/) {}
    virtual void splashAdViewControllerDidClose(SplashAd&) {}
};

class SplashAd : public std::enable_shared_from_this<SplashAd> {
public:
    SplashAd(std::string slotId, gfx::Size adSize);

    double tolerateTimeout = 3.5;
    std::weak_ptr<SplashAdDelegate> delegate;
    bool supportZoomOutView = false;
    // Extra close callbacks the network sends after the first (tests script them).
    int extraCloseCallbacks = 0;

    // A latency beyond tolerateTimeout is a load failure.
    void loadAdData();
    void showSplashViewInRootViewController(const std::shared_ptr<ui::ViewController>& root);
    // Recorded, not drawn.
    void showZoomOutViewInRootViewController(const std::shared_ptr<ui::ViewController>& root);
    void removeSplashView();

    [[nodiscard]] const std::string& slotID() const { return slotId_; }
    [[nodiscard]] gfx::Size adSize() const { return size_; }

private:
    void closed();
    std::string slotId_;
    gfx::Size size_;
    bool loaded_ = false;
    std::weak_ptr<FullScreenAdViewController> shown_;
    foundation::TaskScope tasks_;
};

class NativeExpressInterstitialAd;
class NativeExpresInterstitialAdDelegate {
public:
    virtual ~NativeExpresInterstitialAdDelegate() = default;
    virtual void nativeExpresInterstitialAdRenderSuccess(NativeExpressInterstitialAd&) {}
    virtual void nativeExpresInterstitialAdDidFailWithError(NativeExpressInterstitialAd&,
                                                            const std::optional<AdError>&) {}
    virtual void nativeExpresInterstitialAdRenderFail(NativeExpressInterstitialAd&,
                                                      const std::optional<AdError>&) {}
    virtual void nativeExpresInterstitialAdWillVisible(NativeExpressInterstitialAd&) {}
    virtual void nativeExpresInterstitialAdDidClick(NativeExpressInterstitialAd&) {}
    virtual void nativeExpresInterstitialAdWillClose(NativeExpressInterstitialAd&) {}
    virtual void nativeExpresInterstitialAdDidClose(NativeExpressInterstitialAd&) {}
};

class NativeExpressInterstitialAd : public std::enable_shared_from_this<NativeExpressInterstitialAd> {
public:
    NativeExpressInterstitialAd(std::string slotId, gfx::Size adSize);

    std::weak_ptr<NativeExpresInterstitialAdDelegate> delegate;
    void loadAdData();
    [[nodiscard]] bool isAdValid() const { return valid_; }
    void showAdFromRootViewController(const std::shared_ptr<ui::ViewController>& root);

    [[nodiscard]] const std::string& slotID() const { return slotId_; }
    [[nodiscard]] gfx::Size adSize() const { return size_; }

private:
    std::string slotId_;
    gfx::Size size_;
    bool valid_ = false;
    foundation::TaskScope tasks_;
};

// ---- Rewarded video. Both networks draw it as the full-screen ad above: a countdown, then a close
// button. AdMob grants the reward when the countdown ends (when the script gives it); a close before
// that earns nothing.

struct AdReward {
    std::string type;
    double amount = 0;
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    using LoadCompletion = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
    using RewardHandler = std::function<void()>;

    static void loadWithAdUnitID(const std::string& unitId, LoadCompletion completion);

    std::weak_ptr<FullScreenContentDelegate> fullScreenContentDelegate;
    void presentFromRootViewController(const std::shared_ptr<ui::ViewController>& root,
                                       RewardHandler userDidEarnRewardHandler);

    [[nodiscard]] const AdReward& adReward() const { return reward_; }
    [[nodiscard]] const std::string& adUnitID() const { return unitId_; }

    RewardedAd(std::string unitId, AdScript script);

private:
    std::string unitId_;
    AdScript script_;
    AdReward reward_{"coins", 10};
    foundation::TaskScope tasks_;
};

struct BURewardedVideoModel {
    std::string userId;
};

class NativeExpressRewardedVideoAd;
class NativeExpressRewardedVideoAdDelegate {
public:
    virtual ~NativeExpressRewardedVideoAdDelegate() = default;
    virtual void nativeExpressRewardedVideoAdDidLoad(NativeExpressRewardedVideoAd&) {}
    virtual void nativeExpressRewardedVideoAdDidFailWithError(NativeExpressRewardedVideoAd&,
                                                              const std::optional<AdError>&) {}
    virtual void nativeExpressRewardedVideoAdViewRenderFail(NativeExpressRewardedVideoAd&,
                                                            const std::optional<AdError>&) {}
    virtual void nativeExpressRewardedVideoAdServerRewardDidFail(NativeExpressRewardedVideoAd&) {}
    virtual void nativeExpressRewardedVideoAdDidVisible(NativeExpressRewardedVideoAd&) {}
    virtual void nativeExpressRewardedVideoAdDidPlayFinish(NativeExpressRewardedVideoAd&,
                                                           const std::optional<AdError>&) {}
    virtual void nativeExpressRewardedVideoAdDidClickSkip(NativeExpressRewardedVideoAd&) {}
    virtual void nativeExpressRewardedVideoAdDidClick(NativeExpressRewardedVideoAd&) {}
    virtual void nativeExpressRewardedVideoAdDidClose(NativeExpressRewardedVideoAd&) {}
};

// Loads into did-load or did-fail, exactly one of them. Once shown: did-visible, play-finish at the
// end of the countdown (with the script's playback error, if any), click on the creative, close.
class NativeExpressRewardedVideoAd : public std::enable_shared_from_this<NativeExpressRewardedVideoAd> {
public:
    NativeExpressRewardedVideoAd(std::string slotId, BURewardedVideoModel model);

    std::weak_ptr<NativeExpressRewardedVideoAdDelegate> delegate;
    void loadAdData();
    void showAdFromRootViewController(const std::shared_ptr<ui::ViewController>& root);
    // The skip button of the playing video: the skip callback, then the close.
    void clickSkip();

    [[nodiscard]] const std::string& slotID() const { return slotId_; }
    [[nodiscard]] const BURewardedVideoModel& rewardedVideoModel() const { return model_; }

private:
    std::string slotId_;
    BURewardedVideoModel model_;
    bool loaded_ = false;
    std::weak_ptr<FullScreenAdViewController> shown_;
    foundation::TaskScope tasks_;
};

}  // namespace sdk
