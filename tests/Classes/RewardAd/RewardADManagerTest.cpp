// The rewarded-video policy: the order of the entrance rules and the day's count with its cold-start
// reset, on the manual clock and the device's calendar.

#include "Classes/RewardAd/RewardADManager.h"

#include <array>

#include <gtest/gtest.h>

#include "Classes/RewardAd/ConfigRewardedAdHelper.h"
#include "Classes/RewardAd/Touch3DHook.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Checks who may see a rewarded-video entrance and when the day's watch count returns to zero. The
// tests put the inputs into the shared manager, the rewarded helper and the user defaults, then
// ask the manager for its answers. The hook installed by the fixture supplies the quick-action
// state and counts the rebuilds the manager asks for. Because those objects are shared, each case
// sets or removes every input it depends on. The daily reset is played through simulated restarts,
// with the clock and time zone set after each one.
class RewardADManagerTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        foundation::DeviceInfo::current().setRegionCode("US");
        // The first callback reads the member when it is called, so a case only has to assign
        // shortcutLaunch.
        Touch3DHook::install({[this] { return shortcutLaunch; }, [this] { ++rebuilds; }});
    }

    static foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

    bool shortcutLaunch = false;
    int rebuilds = 0;
};

TEST_F(RewardADManagerTest, EntranceRulesInTheirOrder) {
    struct Case {
        const char* what;
        const char* region = "US";
        bool shortcutLaunch = false;
        bool did3DTouch = false;
        bool isOpen = true;
        double sinceFirstOpen = 3600;  // seconds; none stored when negative
        std::optional<std::int64_t> showNum;
        std::int64_t watched = 0;
        // These two have no default that suits most cases; a row that leaves one out silently
        // expects false.
        bool inFeature;
        bool home;
    };
    // Each row breaks a later rule to show that an earlier one decides. The quick action with the
    // switch off still opens the feature entrance but not the home one. The install limit is
    // inclusive: 1799 seconds refuse, 1800 allow. Three watches use up the default limit for the
    // feature entrance, while home ignores the count.
    const Case cases[] = {
        {.what = "Brazil before the quick action",
         .region = "BR",
         .shortcutLaunch = true,
         .inFeature = false,
         .home = true},
        {.what = "lower-case Brazil", .region = "br", .inFeature = false, .home = true},
        {.what = "quick action before the switch",
         .shortcutLaunch = true,
         .isOpen = false,
         .inFeature = true,
         .home = false},
        {.what = "3D touch before the switch",
         .did3DTouch = true,
         .isOpen = false,
         .inFeature = true,
         .home = false},
        {.what = "3D touch skips the install time at home",
         .did3DTouch = true,
         .sinceFirstOpen = 10,
         .inFeature = true,
         .home = true},
        {.what = "switch off", .isOpen = false, .inFeature = false, .home = false},
        {.what = "29:59 after the first open",
         .sinceFirstOpen = 29 * 60 + 59,
         .inFeature = false,
         .home = false},
        {.what = "30:00 after the first open", .sinceFirstOpen = 30 * 60, .inFeature = true, .home = true},
        {.what = "no first open stored", .sinceFirstOpen = -1, .inFeature = true, .home = true},
        {.what = "three watches, default limit", .watched = 3, .inFeature = false, .home = true},
        {.what = "three watches, limit 5", .showNum = 5, .watched = 3, .inFeature = true, .home = true},
        {.what = "two watches, default limit", .watched = 2, .inFeature = true, .home = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        foundation::DeviceInfo::current().setRegionCode(c.region);
        shortcutLaunch = c.shortcutLaunch;
        ConfigRewardedAdHelper::shared().isOpen = c.isOpen;
        // The key must be removed, not skipped, or the limit of 5 from an earlier row would also
        // apply to the rows after it.
        if (c.showNum) {
            defaults().set("RewardADShowNum", *c.showNum);
        } else {
            defaults().removeObjectForKey("RewardADShowNum");
        }
        auto& manager = RewardADManager::shared();
        manager.isDid3DTouchEnter = c.did3DTouch;
        manager.isCanShowHomeAdEnter = true;
        // Zero stands for no stored first open, which passes the install-time rule.
        manager.firstAppOpenTime = c.sinceFirstOpen < 0 ? 0 : foundation::nowSeconds() - c.sinceFirstOpen;
        manager.setWatchVDFullTimes(c.watched);
        EXPECT_EQ(manager.isCanShowRewardEnter(), c.inFeature);
        EXPECT_EQ(manager.canShowHomeRewardEnter(), c.home);
    }
    // The home answer is the remote permission once the other rules pass.
    RewardADManager::shared().isCanShowHomeAdEnter = false;
    // The state is still that of the last row, where home was allowed, so only the permission has
    // changed.
    EXPECT_FALSE(RewardADManager::shared().canShowHomeRewardEnter());
}

TEST_F(RewardADManagerTest, QuickActionEntrance) {
    struct Case {
        const char* what;
        bool isOpen;
        std::optional<nlohmann::json> activityTime;
        bool permitted;
        bool expected;
    };
    // The last two rows hold the same digits as a number and as text. Only the number counts as a
    // shown home activity, so the stored type matters.
    const Case cases[] = {
        {"permitted", true, std::nullopt, true, true},
        {"not permitted", true, std::nullopt, false, false},
        {"switch off", false, std::nullopt, true, false},
        {"home activity shown", true, 1767225600, true, false},
        {"text in the activity time", true, "1767225600", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigRewardedAdHelper::shared().isOpen = c.isOpen;
        if (c.activityTime) {
            defaults().set("kActivityTimeKey", *c.activityTime);
        } else {
            defaults().removeObjectForKey("kActivityTimeKey");
        }
        RewardADManager::shared().isCanShowShotAdEnter = c.permitted;
        EXPECT_EQ(RewardADManager::shared().canShowShortcutRewardEnter(), c.expected);
    }
}

TEST_F(RewardADManagerTest, TheFirstColdStartOfALaterDayResetsTheCount) {
    // An hour east of Greenwich: local midnight is 23:00 on the clock's day before.
    constexpr int kOffset = 3600;
    const auto eastOfGreenwich = [] {
        foundation::DeviceInfo::current().update(
            [](foundation::DeviceFacts& facts) { facts.timeZoneOffsetSeconds = kOffset; });
    };
    const double midnight = foundation::ManualClock::kDefaultStart - kOffset;
    struct Case {
        const char* what;
        std::optional<double> lastSave;
        double now;
        bool reset;
        // The in-memory count of two cold starts half a minute apart.
        std::array<std::int64_t, 2> counts;
    };
    // The calendar day decides, not the time passed: two minutes across midnight reset the count,
    // while 86280 seconds within one day do not. The second cold start comes 30 seconds later,
    // which keeps 23:59 on the same day.
    const Case cases[] = {
        {"23:59 to 00:01", midnight - 60, midnight + 60, true, {0, 0}},
        {"two days later", midnight - 86400 - 60, midnight + 86400, true, {0, 0}},
        {"00:01 to 23:59", midnight + 60, midnight + 86400 - 60, false, {2, 2}},
        // The start-up still starts the day at 0, and the next cold start reads the stored count.
        {"never saved", std::nullopt, midnight + 60, false, {0, 2}},
    };
    auto& environment = *testsupport::TestEnvironment::active();
    auto& clock = time.clock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double dayOfTheCount = c.lastSave.value_or(midnight - 60);
        // Removed first because the never-saved case needs the date to be absent. All of this is
        // stored once before the two cold starts, so the second one finds what the first left
        // behind.
        defaults().removeObjectForKey("kRewardAD_ShowNum_lastLaunchDate");
        defaults().set("WatchVDFullTime", 2);
        defaults().setDate("refreshDate", dayOfTheCount);
        if (c.lastSave) {
            defaults().setDate("kRewardAD_ShowNum_lastLaunchDate", *c.lastSave);
        }
        for (int coldStart = 0; coldStart < 2; ++coldStart) {
            environment.restart();
            clock.setNow(c.now + 30 * coldStart);
            eastOfGreenwich();
            rebuilds = 0;
            Touch3DHook::install({[] { return false; }, [this] { ++rebuilds; }});
            // Read before the reset is requested, so it shows what the start-up alone made of the
            // stored count.
            EXPECT_EQ(RewardADManager::shared().watchVDFullTimes(), c.counts[coldStart]) << coldStart;
            RewardADManager::shared().resetDailyShowCountIfNeeded();
            EXPECT_EQ(RewardADManager::storedWatchVDFullTime(), c.reset ? 0 : 2) << coldStart;
            // Only the first cold start of the new day rebuilds; the second finds the day already
            // handled.
            EXPECT_EQ(rebuilds, c.reset && coldStart == 0 ? 1 : 0) << coldStart;
        }
    }
}

}  // namespace
