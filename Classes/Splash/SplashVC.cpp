/*
 * Runs the launch screen as a set of timer, notification and ad callbacks that lead to one
 * hand-over. viewDidLoad builds the video and picks the first-launch or the returning path. On the
 * first, the countdown held in timer_ and second_ is parked, dropped or restarted by the tracking
 * prompt and the open-ad callbacks; on the other, delayed main-queue blocks drive the work. Both
 * reach finishWaiting, which reports the user type and, on a later main-queue turn, drops the
 * timers and calls enterHome. Several callers can get that far, so enterHome installs the home
 * screen once and turns the others away.
 */
#include "Classes/Splash/SplashVC.h"

#include <cmath>
#include <string>

#include "Classes/ATT/ATTHelper.h"
#include "Classes/BannerAds/ADType.h"
#include "Classes/BannerAds/ActiveAdHelper.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/BannerAds/OpenAdRequest.h"
#include "Classes/RewardAd/AdConfigInstall.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Classes/Splash/SplashHome.h"
#include "analytics/AppGlobals.h"
#include "analytics/ConfigHolder.h"
#include "analytics/ConfigRequestHelper.h"
#include "analytics/LarkspurDataHelper.h"
#include "analytics/StatisticEditor.h"
#include "analytics/StatisticShortcuts.h"
#include "analytics/StatisticsAttribution.h"
#include "analytics/StatisticsManager.h"
#include "core/AppSettings.h"
#include "core/MobileInfoHelp.h"
#include "core/Reachability.h"
#include "core/ServiceSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/net/URLSession.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Make.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "statistics/ATAFUserManager.h"
#include "statistics/ATAppFlyerManager.h"
#include "statistics/ATDeviceInfo.h"

namespace {

constexpr std::string_view kInterfaceFileName = "SplashVC";
constexpr std::string_view kLaunchIconImage = "launch_icon";
constexpr std::string_view kFirstLaunchKey = "FirstLaunchKey";
constexpr std::string_view kLoyalKey = "KIsLoyalKey";
constexpr std::string_view kLastVersionKey = "kLastVersionKey";
constexpr std::string_view kUploadedUserTypeFinalKey = "KUploaded_user_typefinalKey";
constexpr std::string_view kAppOpenAdSuccessKey = "app_open_ad_request_successKey";
constexpr std::string_view kAppOpenAdCloseKey = "app_open_ad_closeKey";
constexpr std::string_view kIntersAdCloseKey = "app_inters_ad_closeKey";
// The launch colours behind the icon and the video's first frame.
constexpr gfx::Color kLaunchBackground = gfx::Color::rgb(0.16, 0.10, 0.36);

foundation::UserDefaults& defaults() {
    return foundation::UserDefaults::standard();
}

std::string countryCode() {
    return ATDeviceInfo::countryCode().value_or("");
}

bool isChina() {
    const std::string code = countryCode();
    return code == "cn" || code == "CN";
}

// Parsing stops at the first dot, so "17.4.1" gives 17. Text without a leading number makes stoi
// throw and gives 0, which the callers' ">= 14" tests treat as an old system.
int systemMajorVersion() {
    const std::string version = foundation::DeviceInfo::current().systemVersion();
    try {
        return std::stoi(version);
    } catch (...) {
        return 0;
    }
}

// A reachability object that could not be made counts as no network.
bool internetReachable() {
    auto reachability = Reachability::reachabilityForInternetConnection();
    return reachability && reachability->currentReachabilityStatus() != NetworkStatus::NotReachable;
}

// The channel user type, with the data service's white list standing in for an unknown one.
std::int64_t adjustedChannelUserType() {
    const std::int64_t type = StatisticsManager::channelUserType();
    // Only -1 is replaced; another negative type such as -2 passes through even for a white-listed
    // user. reportUserTypeResult relies on the 8 to tell this case apart.
    if (type == -1 && LarkspurDataHelper::shared().userType() == LarkspurUserType::WhiteList) {
        return 8;
    }
    return type;
}

void send(std::string_view operateCode) {
    StatisticEditor().userAction.operateCode(std::string(operateCode)).upload104();
}

// Whether the bytes are UTF-8 text: a body that does not decode is no address.
bool isValidUTF8(const Bytes& bytes) {
    // Walks one sequence at a time: the lead byte's high bits give the number of continuation
    // bytes, and i then jumps past them. For 0xC3 0xA9 the lead gives extra = 1, 0xA9 passes the
    // 10xxxxxx test, and i moves from 0 to 2. Empty input is valid.
    for (std::size_t i = 0; i < bytes.size();) {
        const std::uint8_t lead = bytes[i];
        std::size_t extra = 0;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                extra = 1;
            } else if ((lead & 0xF0) == 0xE0) {
                extra = 2;
            } else if ((lead & 0xF8) == 0xF0) {
                extra = 3;
            } else {
                return false;
            }
        }
        // Must come before the loop below, which would otherwise read past the end. A lone 0xC3
        // has extra = 1, and 0 + 1 >= 1 rejects it as cut off.
        if (i + extra >= bytes.size() && extra > 0) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

// The interface file: the launch colour, the icon a little above the middle and the app's name
// under it.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto root = file.make<ui::View>();
    root->setFrame(ui::Screen::bounds());
    root->setBackgroundColor(kLaunchBackground);

    auto icon = file.make<ui::ImageView>();
    const gfx::Rect screen = root->bounds();
    const double side = 96;
    // Centred across, with its middle at 40% of the height. On a 390 by 844 screen the icon's
    // origin is (147, 289.6), and the name label starts at 289.6 + 96 + 18 = 403.6.
    icon->setFrame({(screen.width() - side) / 2, screen.height() * 0.40 - side / 2, side, side});
    icon->setAutoresizingMask(
        ui::AutoresizingMask::flexibleLeftMargin | ui::AutoresizingMask::flexibleRightMargin |
        ui::AutoresizingMask::flexibleTopMargin | ui::AutoresizingMask::flexibleBottomMargin);
    icon->setImage(ui::imageNamed(kLaunchIconImage));
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    root->addSubview(icon);

    auto name = file.make<ui::Label>();
    name->setFrame({0, icon->frame().maxY() + 18, screen.width(), 34});
    name->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleTopMargin |
                              ui::AutoresizingMask::flexibleBottomMargin);
    name->setText(appBundleName());
    name->setFont(gfx::Font::named("GothamRounded-Medium", 26).value_or(gfx::Font::boldSystem(26)));
    name->setTextColor(gfx::Color::rgb(1, 0.92, 0.80));
    name->setTextAlignment(gfx::TextAlignment::center);
    root->addSubview(name);

    // These names are the contract with bindOutlets: a renamed connection has to be renamed there
    // too, or launchIcon() and launchAppName() have no view to return.
    file.connect("view", std::shared_ptr<ui::View>(root));
    file.connect("launch_Icon", std::shared_ptr<ui::View>(icon));
    file.connect("launch_appName", std::shared_ptr<ui::View>(name));
    file.addTopLevelObject(root);
}

}  // namespace

void SplashVC::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(std::string(kInterfaceFileName), buildFile);
}

// The base takes just the interface file's name; the builder behind that name is registered in the
// body, before the view is loaded. A builder already registered under the name is left as it is.
SplashVC::SplashVC() : ui::ViewController(std::string(kInterfaceFileName)) {
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    netWorkManager_ = ReqchabilityManager::make();
}

SplashVC::~SplashVC() {
    printLog("ads 移除通知");
}

// Needs a shared_ptr that already owns the splash: shared_from_this throws in the constructor and
// the destructor, so nothing called from those two may use it.
std::shared_ptr<SplashVC> SplashVC::self() {
    return std::static_pointer_cast<SplashVC>(shared_from_this());
}

void SplashVC::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    binder.outlet("launch_Icon", launch_Icon_);
    binder.outlet("launch_appName", launch_appName_);
}

bool SplashVC::prefersStatusBarHidden() const {
    return isFirstLaunch();
}

ui::StatusBarStyle SplashVC::preferredStatusBarStyle() const {
    return ui::StatusBarStyle::lightContent;
}

void SplashVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
    }
    // Kept in whole seconds, as the reports want them; secondsSinceStart subtracts it later, so it
    // has to be set before any path below can report.
    startTime_ = static_cast<std::int64_t>(std::floor(foundation::nowSeconds()));
    setupLaunchVideo();
    RewardADManager::shared().resetDailyShowCountIfNeeded();
    // Read once and kept, because finishWaiting may clear kFirstLaunchKey while callbacks of this
    // launch are still due. adConfigFinish, appOpenAdClose and jumpPage then still follow the path
    // chosen here.
    firstLaunch_ = isFirstLaunch();
    if (firstLaunch_) {
        startFirstLaunchWait();
    } else {
        startReturningLaunch();
    }
}

void SplashVC::setupLaunchVideo() {
    player_ = ui::make<VideoPlayer>(view()->bounds());
    player_->setBackgroundColor(gfx::colors::clear);
    if (auto path = foundation::Bundle::main()->pathForResource("launch", "mp4")) {
        player_->setUrl("file://" + path->string());
    }
    player_->setUserInteractionEnabled(false);
    player_->setLoopPlayback(true);
    player_->setPauseWhenEnterBackground(true);
    // The aliasing constructor yields a pointer to the delegate base that shares the splash's own
    // reference count, rather than starting a second owner for the same object.
    player_->setDelegate(
        std::shared_ptr<VideoPlayerDelegate>(self(), static_cast<VideoPlayerDelegate*>(this)));
    player_->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    view()->addSubview(player_);
}

// ---- first launch

void SplashVC::startFirstLaunchWait() {
    lookUpPublicIP();

    // Registered only when the launch begins offline. Once the network is back, the ticks spent
    // without it no longer count and the wait starts again from zero.
    if (netWorkManager_->networkStatus() == NetworkStatus::NotReachable) {
        netWorkManager_->addNetworkChangeObserver([weak = std::weak_ptr(self())](bool reachable) {
            auto splash = weak.lock();
            if (splash && reachable) {
                printLog("网络发生变化，变得可用，重置买量等待倒计时");
                splash->second_ = 0;
            }
        });
    }

    player_->setHidden(false);
    if (auto icon = launchIcon()) {
        icon->setHidden(true);
    }
    if (auto name = launchAppName()) {
        name->setHidden(true);
    }

    // The observers hold the splash weakly, since it owns their tokens in observers_; a strong
    // capture would let the two keep each other alive.
    std::weak_ptr<SplashVC> weak = self();
    auto observe = [&](std::string_view name, void (SplashVC::*handler)()) {
        observers_.push_back(addNotificationObserver(name, [weak, handler](const foundation::Notification&) {
            if (auto splash = weak.lock()) {
                ((*splash).*handler)();
            }
        }));
    };
    observe(kNotificationJumpPage, &SplashVC::jumpPage);
    observe(kATAFUserTypeChangeNotificationKey, &SplashVC::onUseTypeChange);
    observe(kIntersAdCloseKey, &SplashVC::intersAdClose);
    observe(kAdSwitchNotificationKey, &SplashVC::adConfigFinish);

    startCountdown();
    reportIdfaResult();

    // The report holds the splash until it ran, also after the hand-over.
    foundation::DispatchQueue::main().asyncAfter(kUserShowDelay,
                                                 [splash = self()] { splash->reportUserShow(); });

    // From iOS 14 on, tracking needs the user's permission, and the system shows that prompt only
    // while the app is active. A splash loaded earlier therefore waits for the app delegate's
    // notification. Older systems have nothing to ask, so attribution starts directly.
    if (systemMajorVersion() >= 14) {
        if (ui::Application::shared().applicationState() == ui::ApplicationState::active) {
            showATTIfNeed();
        } else {
            activeObserver_ = addNotificationObserver(kApplicationDidBecomeActiveKey,
                                                      [weak](const foundation::Notification&) {
                                                          if (auto splash = weak.lock()) {
                                                              splash->showATTIfNeed();
                                                          }
                                                      });
        }
    } else {
        StatisticsAttribution::startFirstAppLaunch();
    }
}

void SplashVC::startCountdown() {
    timer_ = foundation::Timer::scheduled(1.0, foundation::Repeats::Yes, [this] { autoTick(); });
}

// A parked timer stays valid and merely has its fire date moved away, so validity alone is not
// enough: a date that is not finite counts as stopped.
bool SplashVC::isCountdownRunning() const {
    return timer_ && timer_->isValid() && std::isfinite(timer_->fireDate());
}

void SplashVC::autoTick() {
    ++second_;
    printLog("首页定时器：", std::to_string(second_));
    const std::string code = countryCode();
    // With "us" or "US", ticks 1 to 9 only count and tick 10 finishes the wait; other codes, and
    // an unknown one, which reads as empty, finish on tick 15.
    const std::int64_t limit = code == "us" || code == "US" ? 10 : 15;
    if (second_ == limit) {
        printLog("auto()");
        finishWaiting();
    }
}

// Has three outcomes. Offline in China it polls the network first and asks later; where no request
// is due it just starts attribution; otherwise it asks at once, and onTrackingAnswer starts
// attribution after the reply.
void SplashVC::showATTIfNeed() {
    if (isChina() && !internetReachable()) {
        // This method can run again on a later activation; the check keeps one network poll from
        // being stacked on another. The countdown goes on ticking while the poll waits.
        if (!networkTimer_) {
            networkTimer_ = foundation::Timer::scheduled(1.0, foundation::Repeats::Yes, [this] {
                if (!internetReachable()) {
                    return;
                }
                networkTimer_->invalidate();
                // Released on the next turn: the timer is running its own callback.
                foundation::DispatchQueue::main().async([splash = self()] { splash->networkTimer_.reset(); });
                if (ATTHelper::shouldRequestTracking()) {
                    requestTracking();
                }
            });
        }
        StatisticsAttribution::startFirstAppLaunch();
        return;
    }
    if (!ATTHelper::shouldRequestTracking()) {
        StatisticsAttribution::startFirstAppLaunch();
        return;
    }
    requestTracking();
}

void SplashVC::requestTracking() {
    send("f000_att_show");
    // Zeroed and parked, so time spent reading the prompt is not charged to the wait. If the
    // prompt comes up at tick 4, the answer is followed by the full 10 or 15 ticks, not by the
    // remainder.
    second_ = 0;
    if (timer_) {
        timer_->setFireDate(foundation::Timer::kDistantFuture);
    }
    // Held weakly: an unanswered prompt does not keep the splash alive, and an answer that comes
    // after it is gone is dropped.
    ATTHelper::shared()->waitForAuthorization(
        [weak = std::weak_ptr(self())](sys::AuthorizationStatus status) {
            if (auto splash = weak.lock()) {
                splash->onTrackingAnswer(static_cast<int>(status));
            }
        });
}

void SplashVC::onTrackingAnswer(int status) {
    StatisticEditor()
        .userAction.operateCode("a000_att_result")
        .enter(status == static_cast<int>(sys::AuthorizationStatus::authorized) ? "track" : "stoptrack")
        .upload104();
    // timer_ may be gone by the time the user answers, for instance after an open ad was received
    // or the hand-over ran; the report and the calls below still go ahead.
    if (timer_) {
        // A date in the past: the next tick comes at once.
        timer_->setFireDate(foundation::nowSeconds());
    }
    StatisticsAttribution::startFirstAppLaunch();
    LarkspurDataHelper::shared().requestUserType();
}

void SplashVC::adConfigFinish() {
    printLog("启动页---收到广告配置解析成功通知");
    if (!firstLaunch_) {
        return;
    }
    auto& config = ConfigAdHelper::shared();
    // The two ad kinds are decided separately: the cold-start open ad needs both checks, while the
    // interstitial further down needs isAdAllowed and its own switch, whether or not the open ad
    // was started.
    if (AdManager::shared().canRequestOpenAd(true) && config.isAdAllowed()) {
        std::weak_ptr<SplashVC> weak = self();
        OpenAdHelper::shared().startColdOpenAd(
            [weak](const std::shared_ptr<ui::ViewController>&) {
                if (auto splash = weak.lock()) {
                    splash->pauseCountdown();
                }
            },
            [weak](bool) {
                if (auto splash = weak.lock()) {
                    splash->resumeCountdown();
                }
            });
        // Kept in members of their own rather than in observers_, so that appOpenAdClose can end
        // both subscriptions after the first close.
        openAdSuccessObserver_ =
            addNotificationObserver(kAppOpenAdSuccessKey, [weak](const foundation::Notification&) {
                if (auto splash = weak.lock()) {
                    splash->appOpenAdReceived();
                }
            });
        openAdCloseObserver_ =
            addNotificationObserver(kAppOpenAdCloseKey, [weak](const foundation::Notification&) {
                if (auto splash = weak.lock()) {
                    splash->appOpenAdClose();
                }
            });
    }
    if (config.isAdAllowed()) {
        const auto& switches = config.insideSwitchs;
        // Off needs an explicit boolean false. A missing key, a switch set that is not an object,
        // or a number such as 0 leaves the interstitial on. The type tests must stay ahead of the
        // lookup, which is reached only when they pass.
        const bool off = switches.is_object() && switches.contains("start_first_cp") &&
                         switches["start_first_cp"].is_boolean() && !switches["start_first_cp"].get<bool>();
        if (!off) {
            AdManager::shared().requestIntersAdIfAllowed(ADType::FristStart, ADEnterType::FristStart);
        }
    }
}

// Parks the timer without destroying it, so resumeCountdown can wake it. Clearing second_ means
// the resumed wait is a full one.
void SplashVC::pauseCountdown() {
    if (timer_) {
        timer_->setFireDate(foundation::Timer::kDistantFuture);
    }
    second_ = 0;
}

// Has no effect once appOpenAdReceived has dropped the timer; from then on the countdown returns
// through the delayed check there.
void SplashVC::resumeCountdown() {
    printLog("重启定时器 timer: ", timer_ ? "valid" : "none");
    if (timer_) {
        timer_->setFireDate(foundation::nowSeconds());
    }
}

void SplashVC::appOpenAdReceived() {
    // Dropped, not parked: the null timer_ is what the delayed check below reads as "nobody
    // restarted the countdown yet".
    timer_.reset();
    // A loaded ad whose show was refused (the cool-down, a failed present) never closes: a second
    // later, with no ad over the splash, the countdown comes back.
    foundation::DispatchQueue::main().asyncAfter(1.0, [weak = std::weak_ptr(self())] {
        auto splash = weak.lock();
        // Each test guards a different case: a countdown after the hand-over, a second timer
        // beside a running one, and a wait running out underneath an ad still on screen.
        if (!splash || splash->handedOver_ || splash->timer_ || splash->presentedViewController()) {
            return;
        }
        splash->second_ = 0;
        splash->startCountdown();
    });
}

void SplashVC::appOpenAdClose() {
    // The subscriptions end before the early return, so a later open ad's notifications do not
    // reach this splash even when the hand-over has already happened.
    openAdSuccessObserver_.reset();
    openAdCloseObserver_.reset();
    if (!firstLaunch_ || handedOver_) {
        return;
    }
    // The presented screen has to be gone before the window's root changes, so the hand-over waits
    // for the dismissal to complete. The block holds the splash until then.
    if (presentedViewController()) {
        dismissViewController(false, [splash = self()] {
            printLog("appOpenAdClose()");
            splash->finishWaiting();
        });
        return;
    }
    printLog("appOpenAdClose()");
    finishWaiting();
}

// ---- returning launch

void SplashVC::startReturningLaunch() {
    StatisticsAttribution::startFirstAppLaunch();
    player_->setHidden(true);
    if (auto icon = launchIcon()) {
        icon->setHidden(false);
    }
    if (auto name = launchAppName()) {
        name->setHidden(false);
    }
    // Scheduled whether or not an ad may be requested, so the home screen does not wait for one;
    // the polls carry on by themselves after the hand-over.
    foundation::DispatchQueue::main().asyncAfter(1.0, [splash = self()] { splash->finishWaiting(); });
    if (AdManager::shared().canRequestOpenAd(false)) {
        OpenAdHelper::shared().requestOpenAd(ADEnterType::NotFristStart);
        foundation::DispatchQueue::main().asyncAfter(1.0, [splash = self()] { splash->pollOpenAd(); });
    }
}

// The first poll runs a second after loading and each one schedules the next, so without an ad the
// sixth comes at about six seconds and ends the chain. A loaded ad ends it earlier.
void SplashVC::pollOpenAd() {
    ++checkTimes_;
    auto request = OpenAdHelper::shared().openAdRequest;
    if (request && request->openAdHelper && request->openAdHelper->isAdLoaded()) {
        // After the hand-over the splash has left the window: the screen on top presents instead.
        std::shared_ptr<ui::ViewController> presenter = self();
        if (!isViewLoaded() || !view()->window()) {
            if (auto top = ::topViewController()) {
                presenter = top;
            }
        }
        // May call finishWaiting after the one-second step already did. That is harmless: the
        // user-type report is guarded by its stored flag and the home screen by homeInstalled_.
        request->showOpenAd(presenter, [weak = std::weak_ptr(self())] {
            if (auto splash = weak.lock()) {
                splash->finishWaiting();
            }
        });
        return;
    }
    if (checkTimes_ >= defaultcheckTimes_) {
        if (request) {
            // The block is stored in the request itself, so capturing the request strongly would
            // make it own itself and never be freed.
            std::weak_ptr<OpenAdRequest> weakRequest = request;
            request->requestBlock = [weak = std::weak_ptr(self()), weakRequest] {
                auto splash = weak.lock();
                auto late = weakRequest.lock();
                auto top = ::topViewController();
                // An ad that arrives after the last poll is shown only if the splash and the
                // request still exist, some screen is on top, the app is not in the background and
                // no system alert is up; otherwise it is passed over.
                if (!splash || !late || !top ||
                    ui::Application::shared().applicationState() == ui::ApplicationState::background ||
                    ActiveAdHelper::shared().isSystemAlertShowing()) {
                    return;
                }
                late->showOpenAd(top);
            };
        }
        return;
    }
    foundation::DispatchQueue::main().asyncAfter(1.0, [splash = self()] { splash->pollOpenAd(); });
}

// ---- user classification and hand-over

void SplashVC::onUseTypeChange() {
    StatisticEditor()
        .userAction.operateCode("a000_user_type")
        .tab(std::to_string(secondsSinceStart()))
        .enter(std::to_string(adjustedChannelUserType()))
        .upload104();
}

void SplashVC::jumpPage() {
    // The same notification means two things: a returning launch moves on to the home screen,
    // while a first launch applies the ad configuration replies gathered so far and leaves the
    // ending to the countdown or the ads.
    if (!firstLaunch_) {
        printLog("jumpPage()");
        finishWaiting();
        return;
    }
    if (auto queue = ConfigHolder::shared().helper.lock()) {
        applyAdConfigReplies(queue->tmpResult());
    }
}

void SplashVC::intersAdClose() {
    enterHome();
}

void SplashVC::finishWaiting() {
    // Done ahead of the hand-over, so a first-launch open ad still pending is no longer marked as
    // belonging to the launch animation when it comes in. The request and its helper each carry
    // the type and must agree.
    if (firstLaunch_) {
        if (auto request = OpenAdHelper::shared().openAdRequest) {
            request->curEnterType = ADEnterType::NotOpenAnimation;
            if (request->openAdHelper) {
                request->openAdHelper->enterType = ADEnterType::NotOpenAnimation;
            }
        }
    }
    reportUserTypeResult();
    // Put off to another main-queue turn because autoTick calls this from inside timer_'s own
    // callback; resetting the timer right here would destroy it while it runs. The capture keeps
    // the splash alive until the block is done.
    foundation::DispatchQueue::main().async([splash = self()] {
        splash->timer_.reset();
        splash->networkTimer_.reset();
        splash->handedOver_ = true;
        auto firstStart = ConfigHolder::shared().firstStartHelper;
        // The first-launch mark is cleared unless a firstStartHelper exists and is open; in that
        // one case it stays as it was.
        if (!firstStart || !firstStart->isOpen) {
            defaults().set(kFirstLaunchKey, false);
        }
        splash->enterHome();
    });
}

std::shared_ptr<ui::NavigationController> SplashVC::enterHome() {
    // Leaving for want of a delegate or window does not set homeInstalled_, so a later call can
    // still do the hand-over.
    auto delegate = ui::Application::shared().delegate();
    if (!delegate) {
        return nullptr;
    }
    auto window = delegate->window();
    if (!window) {
        return nullptr;
    }
    if (homeInstalled_) {
        return nullptr;
    }
    if (auto top = ::topViewController(); top && ui::runtimeClassName(*top) == SplashHome::homeClassName()) {
        return nullptr;
    }
    // Set before the home screen is made, so a call arriving while it is being built or installed
    // stops at the check above.
    homeInstalled_ = true;
    auto navigation = ui::make<ui::NavigationController>(SplashHome::makeHomeViewController());
    window->setRootViewController(navigation);
    // Routed after the root controller is set, so the handler finds the home screen in the window.
    if (shortCutJumpKey) {
        printLog("3D Touch splash enter");
        SplashHome::handleShortcut(*shortCutJumpKey);
    }
    return navigation;
}

// ---- events

void SplashVC::lookUpPublicIP() {
    const std::string host = ServiceSettings::publicIPHost();
    auto url = host.empty() ? std::nullopt : net::URL::parse(host);
    // Without a usable address to ask, the event is still sent, with an empty remark, so each
    // lookup reports once either way.
    if (!url) {
        uploadGetInfoEvent("");
        return;
    }
    auto task = net::URLSession::shared().dataTask(
        net::URLRequest(*url), [weak = std::weak_ptr(self())](std::optional<Bytes> data, auto, auto) {
            std::string text;
            // Outside input that goes into a stored record: an address or nothing.
            if (data && data->size() <= kLongestPublicIPText && isValidUTF8(*data)) {
                text.assign(data->begin(), data->end());
            }
            // The event builder is the main thread's.
            foundation::DispatchQueue::main().async([weak, text] {
                if (auto splash = weak.lock()) {
                    splash->uploadGetInfoEvent(text);
                }
            });
        });
    task->resume();
}

void SplashVC::uploadGetInfoEvent(const std::string& text) {
    StatisticEditor()
        .userAction.operateCode("get_info")
        .enter("1026")
        .tab(MobileInfoHelp::carrierInfo())
        .position(MobileInfoHelp::deviceModelName())
        .associate(ATDeviceInfo::language().value_or(""))
        .remark(text)
        .upload104();
}

void SplashVC::reportIdfaResult() {
    const bool zero = ATDeviceInfo::IDFAStr() == ATTHelper::kZeroIDFA;
    std::string enter = zero ? "fail" : "suc";
    printLog("首次启动  IDFA: " + ATDeviceInfo::IDFAStr() + " " + enter);
    // A denial outranks the identifier test: a zero identifier gives "fail" and then "close" when
    // tracking is denied, while an undetermined permission keeps "fail". startFirstLaunchWait
    // calls this before asking, so it reports the state found at launch.
    if (systemMajorVersion() >= 14 && sys::Permissions::shared().status(sys::PermissionKind::tracking) ==
                                          sys::AuthorizationStatus::denied) {
        enter = "close";
    }
    StatisticEditor().userAction.operateCode("a000_idfa_result").enter(enter).upload104();
}

void SplashVC::reportUserShow() {
    const std::string loyal = defaults().stringForKey(kLoyalKey).value_or("");
    // Read before the last line stores the current version. A loyal user going from 1.0 to 1.1
    // reports tab "1.0" and position "1.1"; storing first would make the two equal.
    const std::string lastVersion = defaults().stringForKey(kLastVersionKey).value_or("");
    printLog("上传 t000_user_show 统计 ");
    StatisticEditor()
        .userAction.operateCode("t000_user_show")
        .enter(loyal)
        .tab(loyal == "loyal" ? lastVersion : "")
        .position(appShortVersion())
        .upload104();
    defaults().set(kLastVersionKey, appShortVersion());
}

void SplashVC::reportUserTypeResult() {
    if (defaults().boolForKey(kUploadedUserTypeFinalKey)) {
        return;
    }
    // Stored before the upload, so repeated finishWaiting calls, and later launches, send nothing
    // more.
    defaults().set(kUploadedUserTypeFinalKey, true);
    const std::int64_t channel = StatisticsManager::channelUserType();
    const std::int64_t adjusted = adjustedChannelUserType();
    std::string associate = "0";
    // The adjusted type is tested first, because a white-listed user still has the raw type -1. So
    // -1 with the white list gives "8", plain -1 or -2 gives "-1", and a type such as 3 gives "0"
    // with the tab "3".
    if (adjusted == 8) {
        associate = "8";
    } else if (channel == -1 || channel == -2) {
        associate = "-1";
    }
    StatisticEditor()
        .userAction.operateCode("a000_usertype_result")
        .position(std::to_string(secondsSinceStart()))
        .tab(std::to_string(adjusted))
        .associate(associate)
        .upload104();
}

std::int64_t SplashVC::secondsSinceStart() const {
    // Both ends are rounded down, so the result can differ from the real time by just under a
    // second: from 100.9 to 103.1 it gives 3, though 2.2 seconds passed.
    return static_cast<std::int64_t>(std::floor(foundation::nowSeconds())) - startTime_;
}
