#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/RewardAd/ADLoader.h"
#include "Classes/RewardAd/RewardEnter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/lottie/LottieAnimationView.h"

class RewardADLoadingViewDelegate {
public:
    virtual ~RewardADLoadingViewDelegate() = default;
    virtual void showRewardedAdIfAllowed() = 0;
    virtual void loadTimeout() = 0;
};

// The dimmed overlay with the "clear" animation while a rewarded video loads. Once a second it looks
// whether the loader has an ad; at the sixteenth tick without one it gives up through its delegate.
class RewardADLoadingView : public ui::View {
public:
    static constexpr int kGiveUpTick = 16;

    explicit RewardADLoadingView(const gfx::Rect& frame);

    void startTimer();
    void stopTimer() { timer.cancel(); }
    [[nodiscard]] const std::shared_ptr<ui::LottieAnimationView>& lottieView();

    std::weak_ptr<RewardADLoadingViewDelegate> delegate;
    int time = 0;
    foundation::TaskHandle timer;

private:
    void tick();
    std::shared_ptr<ui::LottieAnimationView> lottieView_;
};

// Obtains one rewarded video for one unlock, laid over the current screen as a child controller:
// the loading overlay while the loader works, the ad when it is ready, then the watch outcome to the
// opener through the closures and the app-wide notifications. Every end removes the screen, clears
// RewardADManager's isShowing and asks for a waiting app-open ad.
//
// Made with ui::make; main thread.
class ADShowViewController : public ui::ViewController,
                             public ADLoaderDelegate,
                             public RewardADLoadingViewDelegate,
                             public sdk::FullScreenContentDelegate,
                             public sdk::NativeExpressRewardedVideoAdDelegate {
public:
    ADShowViewController() = default;
    ~ADShowViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void syncEnterToLoader();
    void showLoadedAd();
    void handleAdClosed(bool admob);
    void enterBackground();
    void enterForeground();

    // ADLoaderDelegate and RewardADLoadingViewDelegate
    void adDidLoad() override;
    void callDidLoadFailure() override;
    [[nodiscard]] bool isShowADRight() const override { return isShowADRight_; }
    void loadTimeout() override;
    void showRewardedAdIfAllowed() override;

    // AdMob
    void adWillPresentFullScreenContent() override;
    void adDidDismissFullScreenContent() override;
    void didFailToPresentFullScreenContentWithError(const sdk::AdError& error) override;
    // Pangle
    void nativeExpressRewardedVideoAdDidVisible(sdk::NativeExpressRewardedVideoAd&) override;
    void nativeExpressRewardedVideoAdDidPlayFinish(sdk::NativeExpressRewardedVideoAd&,
                                                   const std::optional<sdk::AdError>&) override;
    void nativeExpressRewardedVideoAdDidClickSkip(sdk::NativeExpressRewardedVideoAd&) override;
    void nativeExpressRewardedVideoAdDidClick(sdk::NativeExpressRewardedVideoAd&) override;
    void nativeExpressRewardedVideoAdDidClose(sdk::NativeExpressRewardedVideoAd&) override;

    std::shared_ptr<RewardADLoadingView> loadingView;
    bool isFullWatchRE = false;
    bool enterBackIsLoading = false;
    std::function<void()> didFinishedAndSuccessCloseBlock;
    std::function<void()> didFinishedAndCloseBlock;
    std::function<void()> noWatchFinishedAndCloseBlock;
    std::function<void()> didLoadFailureBlock;
    RewardEnter enter = RewardEnter::Unknow;
    std::string assStr;

private:
    void setFullWatchRelay();
    void leave();
    void logEvent(const char* code, const char* se, const char* network, const std::string& position);

    bool isShowADRight_ = true;
    // The loader's all-failed report and the give-up that follows it both tell the opener; it hears
    // of the failure once.
    bool failureReported_ = false;
    foundation::ObserverToken backgroundObserver_;
    foundation::ObserverToken foregroundObserver_;
    foundation::TaskHandle reshow_;
};
