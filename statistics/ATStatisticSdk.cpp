/*
 * Turns the host's start-up call, the application's life-cycle notifications and network changes
 * into work for the statistics tools. initSdk fills ATBasicDataModel first, because the later
 * steps read isNeed19, appleId and time back from it instead of taking arguments. From then on the
 * registered handlers lead: activation and network recovery reach check(), trips to the background
 * and back measure foreground time, and failure notifications go on to the host's delegate.
 * Protocol-19 calls pass through tool_19(), which gives a null pointer while isNeed19 is off, so
 * those steps drop out by themselves.
 */
#include "statistics/ATStatisticSdk.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "statistics/AT19Tool.h"
#include "statistics/AT45Tool.h"
#include "statistics/ATAppFlyerManager.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATEventRequestController.h"
#include "statistics/ATLog.h"
#include "statistics/ATModelProtocol.h"
#include "statistics/ATNetworkTool.h"
#include "statistics/ATReachabilityManager.h"
#include "statistics/ATUserActionCreator.h"
#include "statistics/ATUserInfo.h"

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the platform's reference date.
constexpr double kReferenceDateSince1970 = 978307200.0;

// The type name of protocol-45 records, whose failed batches the host hears of.
constexpr std::string_view kAT45ModelType = "AT45Model";

}  // namespace

// The entries only say how to get a tool. None is made until an entry is called, so building this
// struct as a member's initial value starts nothing.
ATStatisticComponents ATStatisticSdk::standardComponents() {
    ATStatisticComponents components;
    components.make19Tool = [] { return AT19Tool::make(); };
    components.tool45 = [] { return AT45Tool::shareTool(); };
    components.appFlyerManager = [] { return ATAppFlyerManager::shareManager(); };
    return components;
}

// The environment holds the instance. The constructor is private, so the factory uses new inside a
// member function, where make_unique would have no access; the plus sign turns the lambda into a
// plain function pointer.
ATStatisticSdk& ATStatisticSdk::sharedInstance() {
    return foundation::Environment::current().shared<ATStatisticSdk>(
        +[] { return std::unique_ptr<ATStatisticSdk>(new ATStatisticSdk()); });
}

std::int64_t ATStatisticSdk::absoluteTimeNow() {
    // With a clock reading of 978307260.9 the difference is 60.9 and the result 60.
    return static_cast<std::int64_t>(std::trunc(foundation::nowSeconds() - kReferenceDateSince1970));
}

void ATStatisticSdk::initSdk(std::optional<std::string> url,
                             std::optional<std::string> productNum,
                             std::optional<std::string> productPublicKey,
                             std::optional<std::string> appleId,
                             std::optional<std::string> abtestId,
                             std::int32_t channelId,
                             std::optional<std::string> afDevKey,
                             bool isLogEnable,
                             std::int64_t loopCount,
                             bool isNeed19,
                             const ATStatisticInitModel& model) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& settings = ATBasicDataModel::sharedManager();
    settings.url = std::move(url);
    settings.productNum = std::move(productNum);
    settings.productPublicKey = std::move(productPublicKey);
    settings.appleId = std::move(appleId);
    settings.setAbtestId(std::move(abtestId));
    settings.channelId = channelId;
    settings.devKey = std::move(afDevKey);
    settings.isLogEnable = isLogEnable;
    settings.loopCount = loopCount;
    settings.isNeed19 = isNeed19;
    // Opens the first foreground span. applicationDidEnterBackground() subtracts this value, and
    // applicationWillEnterForeground() replaces it for the next span.
    settings.time = absoluteTimeNow();
    settings.isZYOpen = model.isOpen;
    settings.desKey = model.desKey;
    settings.chineseUrl = model.chineseUrl;
    settings.prodKey = model.prodKey;
    settings.accesskey = model.accesskey;
    settings.chineseAppleId = model.appleId;

    // Set before the observers exist, so the first activation finds it true and does not repeat
    // the check() made at the end of this method.
    isFirstTime_ = true;
    setupOther();
    addObserver();
    check();
}

// The install facts are updated whatever isNeed19 says; only the steps after the test depend on
// it. The settings must already be stored when this runs.
void ATStatisticSdk::setupOther() {
    ATUserInfo::updateUserInfo();
    const auto& settings = ATBasicDataModel::sharedManager();
    if (!settings.isNeed19) {
        return;
    }
    if (auto tool = tool_19()) {
        tool->updateUserOpenCount(1);
    }
    if (auto manager = appFlyerManager()) {
        // The interface takes plain text, so a setting the host left out arrives as an empty
        // string.
        manager->setupWithAppID(settings.appleId.value_or(""), settings.devKey.value_or(""));
    }
}

// Each token is kept in a member because resetting it is how a registration ends. A handler added
// here needs its own member and a reset in resetForTesting().
void ATStatisticSdk::addObserver() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    using foundation::Notification;
    becameActive_ = center.addObserver(foundation::UIApplicationDidBecomeActiveNotification,
                                       [this](const Notification&) { appEnter(); });
    enteredBackground_ = center.addObserver(foundation::UIApplicationDidEnterBackgroundNotification,
                                            [this](const Notification&) { applicationDidEnterBackground(); });
    willEnterForeground_ =
        center.addObserver(foundation::UIApplicationWillEnterForegroundNotification,
                           [this](const Notification&) { applicationWillEnterForeground(); });
    willResignActive_ = center.addObserver(foundation::UIApplicationWillResignActiveNotification,
                                           [this](const Notification&) { appOut(); });
    ATLog::log("111");
    willTerminate_ = center.addObserver(foundation::UIApplicationWillTerminateNotification,
                                        [this](const Notification&) { appWillTerminate(); });
    uploadFailed_ =
        center.addObserver(kUploadFailedNotificationKey,
                           [this](const Notification& notification) { uploadFailed(notification); });
    getUserTypeFailed_ =
        center.addObserver(kGetBuyTypeFailedNotificationKey,
                           [this](const Notification& notification) { getUserTypeFailed(notification); });
    auto& reachability = ATReachabilityManager::sharedManager();
    // Bound through the weak factory, unlike the handlers above: the reachability manager keeps
    // this callback itself, and no token here could end it.
    reachability.addNetworkChangeObserver(
        weakFactory_.bind([this](bool reachable) { networkChanged(reachable); }));

    // Leaves a log line and nothing more; initSdk goes on to check() whatever the network status.
    if (ATDeviceInfo::countryCode() == "cn" && reachability.networkStatus() == NetworkStatus::NotReachable) {
        ATLog::log("网络变化:中国区并且没有网络");
    }
}

void ATStatisticSdk::removeObserver() {
    becameActive_.reset();
    willResignActive_.reset();
    willTerminate_.reset();
    ATReachabilityManager::sharedManager().removeNetworkChangeObserver();
}

void ATStatisticSdk::check() {
    // The setting is tested here because tool45(), unlike tool_19(), does not look at it.
    if (ATBasicDataModel::sharedManager().isNeed19) {
        if (auto tool = tool_19()) {
            tool->checkUploadDataIfNeed();
        }
        if (auto tool = tool45()) {
            tool->checkHaveNotUploadInfo();
        }
    }
    // Fetched with userActionCreator() and not creator(), which would clear the operation fields
    // of the shared builder on every check.
    auto& builder = userActionCreator();
    builder.check101();
    builder.check104();
    builder.check105();
}

void ATStatisticSdk::appEnter() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ATLog::log("程序进入");
    if (ATBasicDataModel::sharedManager().isNeed19) {
        if (auto manager = appFlyerManager()) {
            manager->trackAppLaunch();
        }
    }
    // The flag is read before it is cleared. After initSdk the first activation skips check() and
    // sets the flag to false; the second and later ones run it.
    if (!isFirstTime_) {
        check();
    }
    isFirstTime_ = false;
}

void ATStatisticSdk::applicationDidEnterBackground() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto tool = tool_19()) {
        // A span opened at 1000 and left at 1090 reports 90 seconds.
        tool->updateUserOpenTime(absoluteTimeNow() - ATBasicDataModel::sharedManager().time);
    }
}

void ATStatisticSdk::applicationWillEnterForeground() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Restarted even with protocol 19 off. Without this, the next report would count the time
    // spent in the background as well.
    ATBasicDataModel::sharedManager().time = absoluteTimeNow();
    if (auto tool = tool_19()) {
        tool->updateUserOpenCount(1);
    }
}

// Runs on resign-active, which the platform also sends for short interruptions without a trip to
// the background. Foreground seconds are therefore reported in applicationDidEnterBackground() and
// not here.
void ATStatisticSdk::appOut() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ATUserInfo::enterBackground();
    ATLog::log("程序退出");
}

void ATStatisticSdk::appWillTerminate() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    removeObserver();
    ATLog::log("程序被杀死");
}

void ATStatisticSdk::uploadFailed(const foundation::Notification& notification) {
    const ATUploadFailure* failure = ATUploadFailure::fromNotification(notification);
    // The first record's type stands for the whole batch. The empty test must come before front(),
    // which is undefined on an empty vector.
    if (!failure || failure->models.empty() || failure->models.front()->getType() != kAT45ModelType) {
        return;
    }
    // The shared pointer keeps the host's object alive during the call. The delegate lock is
    // already released, so the host may call setDelegate() from inside its handler.
    if (auto target = delegate()) {
        target->upload45Models(failure->models, failure->error);
    }
}

void ATStatisticSdk::getUserTypeFailed(const foundation::Notification& notification) {
    auto target = delegate();
    if (!target) {
        return;
    }
    std::optional<ATError> error;
    if (notification.userInfo.is_object()) {
        if (const auto entry = notification.userInfo.find("error"); entry != notification.userInfo.end()) {
            error = ATError::fromJson(*entry);
        }
    }
    // The delegate takes a reference and so needs an error in every case. When the notification
    // carries no "error" entry, it gets code -1 with the info text.
    target->userTypeFailed(error.value_or(ATError::library(-1, {{"info", "unknow"}})));
}

void ATStatisticSdk::networkChanged(bool reachable) {
    ATLog::log(std::string("网络变化---") + (reachable ? "1" : "0"));
    if (!reachable) {
        return;
    }
    if (!isFirstTime_) {
        check();
    }
    // Stands outside the first-time test, so a recovery before the first activation still has
    // protocol 19 look at its data.
    if (auto tool = tool_19()) {
        tool->checkUploadDataIfNeed();
    }
}

// All callers share one builder. Starting a second event before the first is done wipes the first
// one's fields.
ATUserActionCreator& ATStatisticSdk::creator() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& builder = userActionCreator();
    builder.clearData();
    return builder;
}

// Does not clear anything. The reference stays good until resetForTesting() lets go of the
// builder.
ATUserActionCreator& ATStatisticSdk::userActionCreator() {
    if (!userActionCreator_) {
        userActionCreator_ =
            std::make_shared<ATUserActionCreator>(ATEventRequestController::controllerFactory());
    }
    return *userActionCreator_;
}

void ATStatisticSdk::setABTestId(std::optional<std::string> abtestId) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // No value means no change, so an id already stored cannot be removed through this call;
    // initSdk, by contrast, stores whatever it is given.
    if (!abtestId) {
        return;
    }
    ATBasicDataModel::sharedManager().setAbtestId(std::move(abtestId));
    if (auto tool = sharedInstance().tool_19()) {
        tool->updateUserOpenCount(0);
    }
}

// The mutex covers only the step from weak to shared pointer. The result is null when no delegate
// was set or the host's object is gone.
std::shared_ptr<ATStatisticSdkDelegate> ATStatisticSdk::delegate() const {
    std::lock_guard lock(delegateMutex_);
    return delegate_.lock();
}

void ATStatisticSdk::setDelegate(std::weak_ptr<ATStatisticSdkDelegate> delegate) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
}

// The setting is tested on each call, ahead of the kept tool. Switching it off hides the tool
// without destroying it, and switching it on again gives the same one. A factory that returns null
// is asked again next time.
std::shared_ptr<AT19ToolProtocol> ATStatisticSdk::tool_19() {
    if (!ATBasicDataModel::sharedManager().isNeed19) {
        return nullptr;
    }
    if (!tool19_ && components_.make19Tool) {
        tool19_ = components_.make19Tool();
    }
    return tool19_;
}

// Neither this nor tool45() keeps its result or tests isNeed19; the callers test it first.
std::shared_ptr<ATAppFlyerManagerProtocol> ATStatisticSdk::appFlyerManager() const {
    return components_.appFlyerManager ? components_.appFlyerManager() : nullptr;
}

std::shared_ptr<AT45ToolProtocol> ATStatisticSdk::tool45() const {
    return components_.tool45 ? components_.tool45() : nullptr;
}

void ATStatisticSdk::setComponents(ATStatisticComponents components) {
    components_ = std::move(components);
    // Without this, tool_19() would go on returning the tool made by the former components.
    tool19_.reset();
}

void ATStatisticSdk::resetForTesting() {
    // Needed for the network callback, which has no token among those reset below.
    removeObserver();
    becameActive_.reset();
    enteredBackground_.reset();
    willEnterForeground_.reset();
    willResignActive_.reset();
    willTerminate_.reset();
    uploadFailed_.reset();
    getUserTypeFailed_.reset();
    userActionCreator_.reset();
    tool19_.reset();
    components_ = standardComponents();
    setDelegate({});
    isFirstTime_ = false;
}
