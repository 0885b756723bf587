/*
 * Decides from stored counters, times and switches whether an entrance to a rewarded video may
 * show. The constructor loads the state, the setters write it back, and the three canShow
 * questions combine it with ConfigRewardedAdHelper's master switch. The day's count exists twice,
 * in memory and in the user defaults; the questions read the stored one, so a change has to go
 * through setWatchVDFullTimes, which saves it and rebuilds the quick actions.
 */
#include "Classes/RewardAd/RewardADManager.h"

#include <cmath>

#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/RewardAd/ConfigRewardedAdHelper.h"
#include "Classes/RewardAd/Touch3DHook.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "statistics/ATDeviceInfo.h"

namespace {

constexpr const char* kFirstOpenKey = "rewarded_firstAppOpenTime_key";
constexpr const char* kLastSaveKey = "kRewardAD_ShowNum_lastLaunchDate";

foundation::UserDefaults& defaults() {
    return foundation::UserDefaults::standard();
}

bool isBrazil() {
    const auto country = ATDeviceInfo::countryCode();
    return country == std::optional<std::string>("br") || country == std::optional<std::string>("BR");
}

}  // namespace

RewardADManager& RewardADManager::shared() {
    return foundation::Environment::current().shared<RewardADManager>(
        +[] { return std::unique_ptr<RewardADManager>(new RewardADManager()); });
}

// Shifts the time by the zone offset, then counts whole days. At offset 7200, 82800 becomes 90000
// and gives day 1, although it is still day 0 in UTC. floor keeps times before 1970 right: -3600
// gives -1, where a plain cast would give 0.
std::int64_t RewardADManager::dayNumber(double seconds) {
    const double local = seconds + foundation::DeviceInfo::current().timeZoneOffsetSeconds();
    return static_cast<std::int64_t>(std::floor(local / 86400.0));
}

RewardADManager::RewardADManager() : currentSlotID(AdUnitIdTables::shared().current().rewardedPangle) {
    auto& store = defaults();
    isCanShowShotAdEnter = store.boolForKey("rewarded_isCanShowShotAdEnter_key");
    isCanShowHomeAdEnter = store.boolForKey("rewarded_isCanShowHomeAdEnter_key");
    firstAppOpenTime = store.optionalDouble(kFirstOpenKey).value_or(0);
    isDid3DTouchEnter = store.boolForKey("rewarded_isDid3DTouchEnter_key");
    activityAutoShowType_ = store.stringForKey("rewarded_activityAutoShowType_key");
    const double now = foundation::nowSeconds();
    const auto refresh = store.dateForKey("refreshDate");
    // The count is taken over only within the same calendar day. Otherwise just the copy in memory
    // starts at 0; the stored count is cleared by resetDailyShowCountIfNeeded.
    if (refresh && dayNumber(*refresh) == dayNumber(now)) {
        watchVDFullTimes_ = store.integerForKey("WatchVDFullTime");
    } else {
        store.setDate("refreshDate", now);
        store.synchronize();
        watchVDFullTimes_ = 0;
    }
}

// Writes once and keeps the first value, because the minimum install time is measured from it.
void RewardADManager::saveFirstAppOpenTime() {
    if (defaults().objectForKey(kFirstOpenKey)) {
        return;
    }
    firstAppOpenTime = foundation::nowSeconds();
    defaults().set(kFirstOpenKey, firstAppOpenTime);
}

void RewardADManager::setWatchVDFullTimes(std::int64_t count) {
    watchVDFullTimes_ = count;
    save();
}

void RewardADManager::save() {
    // This date tells resetDailyShowCountIfNeeded which day the count belongs to, so it is renewed
    // with every save.
    defaults().setDate(kLastSaveKey, foundation::nowSeconds());
    defaults().set("WatchVDFullTime", watchVDFullTimes_);
    printLog("已完整观看广告次数:", storedWatchVDFullTime(), ", 下发广告上限:", rewardADShowNum());
    Touch3DHook::setupShortcutItems();
}

void RewardADManager::setActivityAutoShowType(std::optional<std::string> type) {
    activityAutoShowType_ = std::move(type);
    // An empty optional removes the key, so that the next start reads no type.
    if (activityAutoShowType_) {
        defaults().set("rewarded_activityAutoShowType_key", *activityAutoShowType_);
    } else {
        defaults().removeObjectForKey("rewarded_activityAutoShowType_key");
    }
}

void RewardADManager::setDid3DTouchEnter() {
    isDid3DTouchEnter = true;
    defaults().set("rewarded_isDid3DTouchEnter_key", true);
}

std::int64_t RewardADManager::storedWatchVDFullTime() {
    return defaults().optionalInteger("WatchVDFullTime").value_or(0);
}

// The default of 3 equals the fallback used when a configuration item has no "show_num".
std::int64_t RewardADManager::rewardADShowNum() {
    return defaults().optionalInteger("RewardADShowNum").value_or(3);
}

std::int64_t RewardADManager::minInstallTime() {
    return defaults().optionalInteger("rewarded_minInstallTime_key").value_or(30);
}

bool RewardADManager::isMoreThanOneDaySinceLastSave() {
    const auto last = defaults().dateForKey(kLastSaveKey);
    // Strictly more than 86400 seconds; with no saved date the answer is false.
    if (last && foundation::nowSeconds() - *last > 86400) {
        printLog("已超过24小时");
        return true;
    }
    printLog("未超过24小时");
    return false;
}

void RewardADManager::resetDailyShowCountIfNeeded() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto last = defaults().dateForKey(kLastSaveKey);
    if (!last) {
        printLog("非次日冷启动，不需要重置激励广告入口已展示次数");
        return;
    }
    // Yesterday's date is enough, however little time has passed: saved at 23:50 and started at
    // 00:10, the count is reset after 20 minutes. The 24-hour test covers longer gaps, such as
    // three days. The reset saves today's date, so a second call on the same day changes nothing.
    if (dayNumber(*last) == dayNumber(foundation::nowSeconds()) - 1 || isMoreThanOneDaySinceLastSave()) {
        setWatchVDFullTimes(0);
        printLog("次日启动重置激励广告入口已展示次数");
    }
}

std::int64_t RewardADManager::minutesSinceFirstOpen() const {
    // Both steps round down: 1799.9 seconds become 1799, then 29 minutes, still below a minimum of
    // 30.
    return static_cast<std::int64_t>(foundation::nowSeconds() - firstAppOpenTime) / 60;
}

// The order of the checks matters. Brazil refuses before anything else; a launch from a quick
// action, or an earlier entry through one, then allows the entrance without looking at the master
// switch, the waiting time or the daily cap.
bool RewardADManager::isCanShowRewardEnter() const {
    if (isBrazil()) {
        printLog("巴西不显示激励视频");
        return false;
    }
    if (Touch3DHook::isShortcutLaunch()) {
        printLog("从菜单栏进入，可以展示激励视频入口");
        return true;
    }
    if (isDid3DTouchEnter) {
        printLog("从3D touch广告入口进入过，满足激励视频入口展示条件");
        return true;
    }
    if (!ConfigRewardedAdHelper::shared().isOpen) {
        printLog("配置项为关，不显示激励视频");
        return false;
    }
    if (minutesSinceFirstOpen() < minInstallTime()) {
        return false;
    }
    // With a cap of 3, a stored count of 2 still passes and 3 does not.
    if (storedWatchVDFullTime() < rewardADShowNum()) {
        printLog("满足全部条件，可以展示激励视频入口");
        return true;
    }
    printLog("不满足条件，不显示广告入口，激励入口已展示次数:", storedWatchVDFullTime(),
             ", 下发激励入口展示次数:", rewardADShowNum());
    return false;
}

bool RewardADManager::canShowHomeRewardEnter() const {
    if (!ConfigRewardedAdHelper::shared().isOpen) {
        printLog("配置项为关，不显示激励视频");
        return false;
    }
    // An earlier quick action entry waives only the waiting time here; the master switch still
    // applies. The daily cap is not consulted.
    if (!isDid3DTouchEnter && minutesSinceFirstOpen() < minInstallTime()) {
        return false;
    }
    return isCanShowHomeAdEnter;
}

bool RewardADManager::canShowShortcutRewardEnter() const {
    if (!ConfigRewardedAdHelper::shared().isOpen) {
        printLog("配置项为关，不显示激励视频");
        return false;
    }
    // The mere presence of the key counts, whatever its value.
    if (defaults().optionalInteger("kActivityTimeKey")) {
        printLog("首页活动入口已经展示过，不再显示菜单栏入口");
        return false;
    }
    if (isCanShowShotAdEnter) {
        return true;
    }
    printLog("下发配置项为关，不显示菜单栏广告入口");
    return false;
}
