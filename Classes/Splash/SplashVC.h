#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Common/UI/Widget/VideoPlayer.h"
#include "core/ReqchabilityManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

// Posted by the app delegate when the app becomes active; the first-launch splash asks for
// tracking on it.
inline constexpr std::string_view kApplicationDidBecomeActiveKey = "applicationDidBecomeActiveKey";

// The first screen of every launch. It decides when the home screen takes over the window.
//
// First launch: the launch video loops while a one-second countdown runs (10 ticks in the United
// States, 15 elsewhere). Meanwhile it reports the install facts, asks for tracking when needed
// (the countdown waits for the answer), starts the cold-start ads once the ad configuration is
// in, restarts the count when the network comes back, and hands over at the limit or when the
// app-open ad closes. An ad that loaded but is not on screen a second later (its show refused)
// gives the countdown back, so the splash still ends at its limit.
//
// Returning launch: the launch icon and the app name show; the home screen takes over a second
// after loading, while up to six one-second polls look for an app-open ad.
//
// The hand-over puts the home screen in the window once (SplashHome makes it). Scheduled steps
// (the 15-second report, the polls) hold the splash until they ran. Main thread.
class SplashVC : public ui::ViewController, public VideoPlayerDelegate {
public:
    static constexpr std::int64_t kDefaultCheckTimes = 6;
    static constexpr double kUserShowDelay = 15;
    // Bodies longer than this are not an address: the event carries none.
    static constexpr std::size_t kLongestPublicIPText = 64;

    SplashVC();
    ~SplashVC() override;

    static void registerInterfaceFile();

    void viewDidLoad() override;
    [[nodiscard]] bool prefersStatusBarHidden() const override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override;
    void bindOutlets(ui::OutletBinder& binder) override;

    // One countdown tick.
    void autoTick();
    void showATTIfNeed();
    void adConfigFinish();
    void appOpenAdReceived();
    void appOpenAdClose();
    void onUseTypeChange();
    void jumpPage();
    void intersAdClose();
    void finishWaiting();
    // Puts the home screen into the window; its navigation controller, or none when stopped early.
    std::shared_ptr<ui::NavigationController> enterHome();
    void videoPlayerDidPlayFinishedWithUrl(VideoPlayer& player, const std::string& url) override {}

    // A quick action parked until the home screen is in place.
    std::optional<std::string> shortCutJumpKey;

    // ---- state, for the app's tests
    [[nodiscard]] std::int64_t second() const { return second_; }
    [[nodiscard]] std::int64_t startTime() const { return startTime_; }
    [[nodiscard]] std::int64_t checkTimes() const { return checkTimes_; }
    [[nodiscard]] bool handedOver() const { return handedOver_; }
    [[nodiscard]] bool isCountdownRunning() const;
    [[nodiscard]] bool isWaitingForNetwork() const { return networkTimer_ != nullptr; }
    [[nodiscard]] const std::shared_ptr<VideoPlayer>& player() const { return player_; }
    [[nodiscard]] std::shared_ptr<ui::ImageView> launchIcon() const { return launch_Icon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> launchAppName() const { return launch_appName_.lock(); }

private:
    [[nodiscard]] std::shared_ptr<SplashVC> self();
    void setupLaunchVideo();
    void startFirstLaunchWait();
    void startReturningLaunch();
    void startCountdown();
    void requestTracking();
    void onTrackingAnswer(int status);
    void pauseCountdown();
    void resumeCountdown();
    void pollOpenAd();
    void lookUpPublicIP();
    void uploadGetInfoEvent(const std::string& text);
    void reportIdfaResult();
    void reportUserShow();
    void reportUserTypeResult();
    [[nodiscard]] std::int64_t secondsSinceStart() const;

    std::weak_ptr<ui::ImageView> launch_Icon_;
    std::weak_ptr<ui::Label> launch_appName_;
    std::int64_t startTime_ = 0;
    std::int64_t second_ = 0;
    std::unique_ptr<foundation::Timer> timer_;
    std::unique_ptr<foundation::Timer> networkTimer_;
    std::int64_t checkTimes_ = 0;
    std::int64_t defaultcheckTimes_ = kDefaultCheckTimes;
    std::shared_ptr<ReqchabilityManager> netWorkManager_;
    std::shared_ptr<VideoPlayer> player_;
    bool handedOver_ = false;
    bool homeInstalled_ = false;
    bool firstLaunch_ = false;

    std::vector<foundation::ObserverToken> observers_;
    foundation::ObserverToken activeObserver_;
    foundation::ObserverToken openAdSuccessObserver_;
    foundation::ObserverToken openAdCloseObserver_;
};
