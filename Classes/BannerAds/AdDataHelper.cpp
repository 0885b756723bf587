/*
 * Paces full-screen ads with counters that are loaded from the user defaults once and written back
 * at each change. Callers ask the hourly and cool-down questions first, then record the show when
 * the ad is about to appear; the record methods are what move the window start and the cool-down
 * times that later questions read.
 */
#include "Classes/BannerAds/AdDataHelper.h"

#include <memory>

#include "Classes/BannerAds/ConfigAdHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Whole seconds since `since`, cut toward zero, above `coolSeconds`.
bool cooledDown(double since, std::int64_t coolSeconds) {
    // With a cool-down of 30, 30.9 seconds become 30 and still refuse; the first accepted value is
    // 31. A clock set back gives a negative number, which refuses too.
    const auto elapsed = static_cast<std::int64_t>(foundation::nowSeconds() - since);
    return elapsed > coolSeconds;
}

}  // namespace

AdDataHelper& AdDataHelper::shared() {
    return foundation::Environment::current().shared<AdDataHelper>(
        +[] { return std::unique_ptr<AdDataHelper>(new AdDataHelper()); });
}

AdDataHelper::AdDataHelper() {
    const auto& defaults = foundation::UserDefaults::standard();
    showAdsCount = defaults.integerForKey(ShowAdCountKey);
    firstShowAdsTimer = defaults.doubleForKey(FirstShowAdTimeKey);
    latestAdShowTime = defaults.doubleForKey(LatestAdShowTimekey);
    latestKPAdShowTime = defaults.doubleForKey(LatestKPAdShowTimeKey);
    oneHourShowCount = ConfigAdHelper::shared().maxnum;
}

void AdDataHelper::recordInterstitialShow() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& defaults = foundation::UserDefaults::standard();
    const double now = foundation::nowSeconds();
    // Exactly 3600 seconds still belongs to the old window. A stored start of 0 is far in the
    // past, so the first show opens a window.
    if ((now - firstShowAdsTimer) / 3600.0 > 1.0) {
        // The show being recorded is the first of the new window, hence 1 and not 0.
        showAdsCount = 1;
        defaults.set(ShowAdCountKey, showAdsCount);
        firstShowAdsTimer = now;
        defaults.set(FirstShowAdTimeKey, firstShowAdsTimer);
        printLog("重置插屏广告展示时间及次数");
    } else {
        ++showAdsCount;
        defaults.set(ShowAdCountKey, showAdsCount);
    }
    latestAdShowTime = now;
    defaults.set(LatestAdShowTimekey, latestAdShowTime);
    printLog("插屏广告已经显示了", showAdsCount, "次");
}

bool AdDataHelper::isBelowHourlyMax(bool log) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    refreshHourlyWindow();
    if (log) {
        printLog("插屏广告已经显示了", showAdsCount, "次, 服务器下发", oneHourShowCount, "次");
    }
    // With a maximum of 3, a count of 2 allows the third show and a count of 3 refuses. A maximum
    // of 0 refuses every interstitial.
    return showAdsCount < oneHourShowCount;
}

void AdDataHelper::refreshHourlyWindow() {
    const double hours = (foundation::nowSeconds() - firstShowAdsTimer) / 3600.0;
    if (hours > 1.0) {
        printLog("插屏广告距上次的展示时间", hours, "%f小时，刷新广告显示次数");
        // The start time stays expired, so the next recorded show still takes the new-window
        // branch and sets the count to 1.
        showAdsCount = 0;
        foundation::UserDefaults::standard().set(ShowAdCountKey, std::int64_t{0});
    }
}

bool AdDataHelper::isOutsideIntersCoolDown() const {
    return cooledDown(latestAdShowTime, ConfigAdHelper::shared().cooltimer);
}

bool AdDataHelper::isOutsideOpenAdCoolDown() const {
    return cooledDown(latestKPAdShowTime, ConfigAdHelper::shared().kpCooltimer);
}

void AdDataHelper::recordOpenAdShow() {
    latestKPAdShowTime = foundation::nowSeconds();
    foundation::UserDefaults::standard().set(LatestKPAdShowTimeKey, latestKPAdShowTime);
}
