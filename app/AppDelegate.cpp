/*
 * Runs the launch sequence and reacts to the life-cycle calls that follow it. Launch first
 * connects hooks and identity, then starts the SDKs, registers configuration requests, shows the
 * splash and finally starts the request queue, so what the requests and the splash depend on is in
 * place before they run. Later handlers keep the ad code's background flag current and pass quick
 * actions and older-style addresses to Touch3DHelper. If launch happens offline with the user type
 * unknown, a network observer repeats the classification until a type-change notification ends it.
 */
#include "app/AppDelegate.h"

#include <sstream>
#include <vector>

#include "Classes/BannerAds/ActiveAdHelper.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/AdmobAdsHelper.h"
#include "Classes/BannerAds/OpenAdRequest.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/RewardAd/AdConfigInstall.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Classes/Splash/SplashHome.h"
#include "Classes/Splash/SplashVC.h"
#include "analytics/AppGlobals.h"
#include "analytics/ConfigHolder.h"
#include "analytics/LarkspurDataHelper.h"
#include "analytics/StatisticEditor.h"
#include "analytics/StatisticShortcuts.h"
#include "analytics/StatisticsManager.h"
#include "app/AppConnections.h"
#include "app/Touch3DHelper.h"
#include "core/AWSUploadHelper.h"
#include "core/AppSettings.h"
#include "core/DeviceIdentity.h"
#include "core/ReqchabilityManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/media/AudioSession.h"
#include "platform/photos/LibrarySeeding.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/system/Permissions.h"
#include "platform/system/SystemServices.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "statistics/ATAFUserManager.h"
#include "statistics/ATAppFlyerManager.h"
#include "statistics/ATDeviceInfo.h"

namespace {

// Written as false by applicationWillTerminate once the first-start configuration reports itself
// open.
constexpr std::string_view kFirstLaunchKey = "FirstLaunchKey";
// Receives "loyal" or "new" during a first launch, from isLoyalUser.
constexpr std::string_view kLoyalKey = "KIsLoyalKey";
constexpr std::string_view kLastVersionKey = "kLastVersionKey";
// The bundle folder the front camera shows (the settings' "camera" section names it too).
constexpr const char* kFrontCameraFaces = "camera/front";
constexpr std::string_view kFirstAppOpenTimeKey = "rewarded_firstAppOpenTime_key";

// Splits at dots: "2.10.3" gives three parts, "1..2" gives an empty middle part, and an empty text
// gives none. A trailing dot adds no part.
std::vector<std::string> splitVersion(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '.')) {
        parts.push_back(part);
    }
    return parts;
}

// A component that is not wholly a decimal number counts as 0.
long long versionComponent(const std::vector<std::string>& parts, std::size_t index) {
    // Missing components read as 0, which lets versions of different length be compared: "1.2" is
    // treated like "1.2.0" at the third position.
    if (index >= parts.size() || parts[index].empty()) {
        return 0;
    }
    for (char c : parts[index]) {
        if (c < '0' || c > '9') {
            return 0;
        }
    }
    // The text is all digits here, but stoll still throws when the number does not fit a long
    // long; that component then counts as 0.
    try {
        return std::stoll(parts[index]);
    } catch (...) {
        return 0;
    }
}

void sendLaunchEvent(std::string_view operateCode, std::string_view object) {
    StatisticEditor()
        .userAction.operateCode(std::string(operateCode))
        .object(std::string(object))
        .upload104();
}

}  // namespace

AppDelegate::AppDelegate() : configHelper_(ConfigRequestHelper::make()) {}

AppDelegate::~AppDelegate() {
    // The network observer is registered on the shared reachability manager, which can outlive
    // this object, so it is taken off here.
    ReqchabilityManager::sharedManager()->removeNetworkChangeObserver();
}

bool AppDelegate::isNotificationAuthorized() {
    return notificationAuthorized();
}

// Compares numbers, not text: for "1.10.0" against "1.9.9" the first components tie and 10 > 9
// decides for true, where a string comparison would put "1.10.0" first. The first differing
// component settles the result.
bool AppDelegate::isNewerVersion(const std::string& current, const std::string& last) {
    if (current == last) {
        return false;
    }
    const auto a = splitVersion(current);
    const auto b = splitVersion(last);
    const std::size_t count = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        const long long x = versionComponent(a, i);
        const long long y = versionComponent(b, i);
        if (x < y) {
            return false;
        }
        if (x > y) {
            return true;
        }
    }
    // Reached when the strings differ but their components are numerically equal, as with "1.2"
    // and "1.2.0"; this counts as newer.
    return true;
}

bool AppDelegate::isLoyalUser() {
    auto& defaults = foundation::UserDefaults::standard();
    const std::string current = appShortVersion();
    const std::string last = defaults.stringForKey(kLastVersionKey).value_or("0.0.0");
    // With neither a first open time nor a last version stored, there is no sign of earlier use
    // and the user is new. If just the open time exists, the version is compared with "0.0.0", so
    // a current "1.4" gives true. A stored version equal to the current one gives false.
    if (!defaults.objectForKey(kFirstAppOpenTimeKey) && last == "0.0.0") {
        return false;
    }
    return isNewerVersion(current, last);
}

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application& application,
                                                const ui::LaunchOptions& options) {
    // The splash receives a factory and a class name, so it can create the home screen without
    // including it. This has to precede the creation of the splash below.
    SplashHome::install(
        {[] { return ui::make<HomeViewController>(); }, ui::runtimeClassNameOf<HomeViewController>()});
    installAppConnections();
    // Addresses the system opens for the app ("mailto:" brings the mail composer).
    sys::installSystemServices();
    // Signed requests carry the identifier the statistics records carry, from the first one on.
    DeviceIdentity::setProvider({
        .countryCode = [] { return ATDeviceInfo::countryCode().value_or(""); },
        .UUIDStr = [] { return ATDeviceInfo::UUIDStr(); },
        .IDFAStr = [] { return ATDeviceInfo::IDFAStr(); },
        .deviceTypeStr = [] { return ATDeviceInfo::deviceTypeStr(); },
    });

    sdk::FacebookSdk::shared().didFinishLaunchingWithOptions(application, options);
    printLog(options.description());
    StatisticsManager::setupSDKs();
    LarkspurDataHelper::shared().requestUserType();

    ConfigHolder::shared().registerRequests(configHelper_);
    // The ad groups answer through their owners; the loyal-user default applies when due.
    installAdConfigRequests();

    AWSUploadHelper::configureDefaultServiceConfiguration();
    Touch3DHelper::setupShortcutItems();
    AdmobAdsHelper::startMobileAds();
    BUAdsHelper::setPangleAppID();

    // isLoyalUser takes a stored first open time as a sign of earlier use, so the decision is made
    // before saveFirstAppOpenTime is called for this run.
    if (isFirstLaunch()) {
        foundation::UserDefaults::standard().set(kLoyalKey, isLoyalUser() ? "loyal" : "new");
    }
    RewardADManager::shared().saveFirstAppOpenTime();
    setupToastStyle();

    // The answer comes through a callback, so isNotificationAuthorized does not reflect it until
    // that callback has run.
    sys::Permissions::shared().getNotificationSettings([](sys::AuthorizationStatus status) {
        setNotificationAuthorized(status == sys::AuthorizationStatus::authorized);
    });

    // A first run has photos to pick from: the front camera's face photos, when the library is empty.
    photos::seedLibraryIfEmpty(foundation::Bundle::main()->bundlePath() / kFrontCameraFaces);

    window_ = ui::make<ui::Window>();
    auto splash = ui::make<SplashVC>();
    // Touch3DHelper expects a navigation controller as root and looks for the splash on top of it.
    // With another kind of root its quick actions would find no navigation and stop.
    window_->setRootViewController(ui::make<ui::NavigationController>(splash));
    window_->makeKeyAndVisible();

    // A cold start through a quick action: the action itself arrives afterwards and is parked in the
    // splash until the home screen is in place.
    if (options.shortcutItem) {
        Touch3DHelper::shared().isShortcutLaunch = true;
        // This flag makes navigationForShortcut store the action's type in the splash instead of
        // entering the home screen at once.
        Touch3DHelper::shared().isShotcutLaunch_cool = true;
    }

    // Registered before startRequests below, so the queue starts with these groups already in it.
    ConfigHolder::shared().registerAppDelegateRequests(configHelper_);

    sendLaunchEvent("a000_ab_request", isFirstLaunch() ? "first" : "notfirst");
    sendLaunchEvent("f000_app_start", isFirstLaunch() ? "start" : "notstart");

    configHelper_->startRequests();
    arrangeUserTypeRetry();
    // A refused category keeps the previous one.
    media::AudioSession::shared().setCategory(media::AudioSessionCategory::ambient);
    return true;
}

void AppDelegate::setupToastStyle() {
    auto font = gfx::Font::named("GothamRounded-Book", 15);
    // Without the font the method leaves the whole shared style as it was, including corner radius
    // and padding.
    if (!font) {
        return;
    }
    auto& style = ui::ToastManager::shared().sharedStyle();
    style.titleFont = *font;
    style.messageFont = *font;
    style.cornerRadius = 0;
    style.verticalPadding = 20;
    style.horizontalPadding = 20;
}

void AppDelegate::arrangeUserTypeRetry() {
    // The retry is set up just for a launch with the type unknown (-1) and no network. With a
    // known type or a reachable network no observer is added.
    if (StatisticsManager::userType() != -1) {
        return;
    }
    auto reachability = ReqchabilityManager::sharedManager();
    if (reachability->networkStatus() != NetworkStatus::NotReachable) {
        return;
    }
    // The delegate owns the token of this observer, so a strong capture could form a cycle that
    // keeps the delegate alive.
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    userTypeObserver_ =
        addNotificationObserver(kATAFUserTypeChangeNotificationKey, [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) {
                self->onUseTypeChange();
            }
        });
    reachability->addNetworkChangeObserver([](bool reachable) {
        // The classification is requested on each reported change, before the test below, which
        // guards just the attribution retry.
        LarkspurDataHelper::shared().requestUserType();
        if (!reachable || StatisticsManager::userType() != -1) {
            return;
        }
        printLog("网络发生变化，变得可用，并且还没有拿到买量类型，再次发起一次45请求");
        StatisticEditor().userAction.operateCode("a000_buy_retry").upload104();
        const std::string country = ATDeviceInfo::countryCode().value_or("");
        // A missing country was turned into an empty string, so it takes the trackAppLaunch branch
        // along with the other countries.
        if (country == "cn" || country == "CN") {
            ATAppFlyerManager::shareManager()->requestChineseData();
        } else {
            ATAppFlyerManager::shareManager()->trackAppLaunch();
        }
    });
}

// Ends both halves of the retry: later network changes no longer send requests, and the type
// notification is no longer observed.
void AppDelegate::onUseTypeChange() {
    ReqchabilityManager::sharedManager()->removeNetworkChangeObserver();
    userTypeObserver_.reset();
}

void AppDelegate::applicationDidEnterBackground(ui::Application&) {
    AdManager::shared().isAppBg = true;
    // The icon's quick actions reflect the state the user left the app in.
    Touch3DHelper::setupShortcutItems();
    (void)ActiveAdHelper::shared();
    if (auto request = OpenAdHelper::shared().openAdRequest) {
        // Once its block is cleared, a request that finishes later has no callback to run through
        // it, so its result is not delivered while the app is away.
        request->requestBlock = nullptr;
    }
}

void AppDelegate::applicationWillEnterForeground(ui::Application&) {
    // Cleared before the ad helper is called, so code that reads the flag during that call already
    // sees the app in the foreground.
    AdManager::shared().isAppBg = false;
    ActiveAdHelper::shared().showActiveAdIfNeeded();
}

void AppDelegate::applicationDidBecomeActive(ui::Application&) {
    postNotification(kApplicationDidBecomeActiveKey);
}

void AppDelegate::applicationWillTerminate(ui::Application&) {
    auto firstStart = ConfigHolder::shared().firstStartHelper;
    // If the first-start helper is absent or not open, the stored flag stays untouched and this
    // session does not end the first-launch state here.
    if (firstStart && firstStart->isOpen) {
        foundation::UserDefaults::standard().set(kFirstLaunchKey, false);
    }
}

void AppDelegate::performActionForShortcutItem(ui::Application&,
                                               const ui::ShortcutItem& item,
                                               std::function<void(bool succeeded)> completion) {
    Touch3DHelper::shared().isShortcutLaunch = true;
    Touch3DHelper::shared().handleShortcut(item.type);
    if (completion) {
        // Reports success even when the action was merely parked in the splash or found no window.
        completion(true);
    }
}

bool AppDelegate::openURLFromSourceApplication(ui::Application&,
                                               const std::string& url,
                                               const std::optional<std::string>&,
                                               const nlohmann::json&) {
    printLog(url);
    // Any address brings the user home, as a quick action of another type does.
    Touch3DHelper::shared().isShortcutLaunch = true;
    Touch3DHelper::shared().handleShortcut(url);
    return true;
}

bool AppDelegate::openURL(ui::Application& application,
                          const std::string& url,
                          const ui::OpenURLOptions& options) {
    // The SDK's answer is returned unchanged, so an address it does not handle is reported to the
    // system as not handled. Touch3DHelper is not involved on this path.
    return sdk::FacebookSdk::shared().openURL(application, url, options.sourceApplication,
                                              options.annotation);
}
