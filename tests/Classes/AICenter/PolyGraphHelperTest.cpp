// The lie detector's entry: the first-open flag, the daily allowance by the day of the month, the
// way back to the entry screen and the push that turns swipe-back off.

#include "Classes/AICenter/PolyGraphHelper.h"

#include <gtest/gtest.h>

#include "Classes/AICenter/PolyGraphVC.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/Classes/AICenter/PolygraphTestSupport.h"

namespace {

// Stand-ins with the entry screens' class names; the stack search goes by name only.
class HomeViewController : public ui::ViewController {};
class AICenterViewController : public ui::ViewController {};
// Its name matches neither entry screen, so the search passes over it; it serves as filler in the
// stacks below.
class FeatureScreen : public ui::ViewController {};

using PolyGraphHelperTest = polygraphtest::PolygraphTest;

// With nothing stored, both values read as zero. Raw values 0 and 5 lie just outside the accepted
// range and give nullopt rather than a default type.
TEST_F(PolyGraphHelperTest, TheSharedInstanceStartsFromTheStoredValues) {
    auto& helper = PolyGraphHelper::shared();
    EXPECT_EQ(helper.freeCount, 0);
    EXPECT_EQ(helper.lastOpenTime, 0.0);
    EXPECT_EQ(PolyGraphHelper::associateTypeFromRawValue(4), PolygraphAssociateType::Activity);
    EXPECT_EQ(PolyGraphHelper::associateTypeFromRawValue(0), std::nullopt);
    EXPECT_EQ(PolyGraphHelper::associateTypeFromRawValue(5), std::nullopt);
}

// The question changes the answer: the first call returns true and stores the flag, so a second
// call returns false. Callers must ask once per opening and keep the result.
TEST_F(PolyGraphHelperTest, OnlyTheFirstOpeningCountsAsFirst) {
    auto& helper = PolyGraphHelper::shared();
    EXPECT_TRUE(helper.isFirstOpen());
    EXPECT_FALSE(helper.isFirstOpen());
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(PolyGraphHelper::kFirstOpenKey));
}

// The rule compares day numbers only, not dates. A changed day restores the allowance to 2;
// otherwise the count is left as it was.
TEST_F(PolyGraphHelperTest, TheAllowanceComesBackWhenTheDayOfTheMonthChanges) {
    constexpr double kDay = 86400;
    constexpr double kFeb3 = 1770076800;  // 2026-02-03 00:00 UTC
    constexpr double kMar3 = 1772496000;  // 2026-03-03 00:00 UTC
    constexpr double kJan1 = 1767225600;  // 2026-01-01 00:00 UTC
    struct Case {
        const char* name;
        std::optional<double> storedLast;  // none: nothing stored
        int storedCount;
        double now;
        int zoneOffset;  // seconds east of GMT
        int expected;
    };
    // In the third row the last opening is 3 February 01:00 and now is 3 March 02:00; both are day
    // 3, so the count stays 0. In the fifth, now is 1 January 06:00 local time, while time 0 falls
    // on 31 December 23:00, so days 1 and 31 differ and the count becomes 2.
    const Case cases[] = {
        {"a new day", kFeb3, 0, kFeb3 + kDay, 0, 2},
        {"the same day", kFeb3, 1, kFeb3 + 3600, 0, 1},
        {"the same day number a month later", kFeb3 + 3600, 0, kMar3 + 7200, 0, 0},
        // Time 0 is the 1st in UTC and the 31st of December an hour west of it.
        {"nothing stored, on the 1st in UTC", std::nullopt, 0, kJan1 + 3600, 0, 0},
        {"nothing stored, on the 1st west of UTC", std::nullopt, 0, kJan1 + 7 * 3600, -3600, 2},
        // A clock set back leaves the allowance alone.
        {"a last opening in the future", kFeb3 + kDay, 0, kFeb3, 0, 0},
    };
    for (const auto& c : cases) {
        // One instance serves all rows, so each row sets the last time, the count, the zone and
        // the clock before refreshing.
        auto& helper = PolyGraphHelper::shared();
        // What the shared instance reads from an absent key: time 0.
        helper.lastOpenTime = c.storedLast.value_or(0);
        helper.freeCount = c.storedCount;
        // The day number is taken in the device's time zone, so the zone has to be in place before
        // the refresh.
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.timeZoneOffsetSeconds = c.zoneOffset;
            // Names of the Etc/GMT form carry the reversed sign: Etc/GMT+1 is one hour west of
            // Greenwich, which agrees with the offset of -3600.
            facts.timeZoneName = c.zoneOffset == 0 ? "UTC" : "Etc/GMT+1";
        });
        time.clock().setNow(c.now);
        helper.refreshFreeCount();
        EXPECT_EQ(helper.freeCount, c.expected) << c.name;
        // The time is stored on every refresh, even when the allowance did not change and even
        // when the clock has gone backwards.
        EXPECT_EQ(foundation::UserDefaults::standard().doubleForKey(PolyGraphHelper::kLastOpenTimeKey), c.now)
            << c.name;
        // A second opening on the same day changes nothing but the time.
        helper.refreshFreeCount();
        EXPECT_EQ(helper.freeCount, c.expected) << c.name;
    }
}

// The way back depends on how the user came in: the home list and the activity card look for the
// home screen, the tab looks for the AI centre.
TEST_F(PolyGraphHelperTest, BackGoesToTheEntryScreenElseToTheRoot) {
    enum Kind { home, aiCenter, feature };
    struct Case {
        const char* name;
        PolygraphAssociateType entry;
        std::vector<Kind> stack;
        // An index into stack, counted from the root. Everything above it must be popped, so the
        // final size is this plus one.
        std::size_t expectedTop;
    };
    // In the first row the home screen is also the root, so the fallback would give the same
    // result. The second row puts another screen beneath it: ending at index 1 shows that the
    // screen was found by the search.
    const Case cases[] = {
        {"home list", PolygraphAssociateType::PolygraphEnterTypeHomeList, {home, feature, feature}, 0},
        {"activity card", PolygraphAssociateType::Activity, {feature, home, feature, feature}, 1},
        {"AI centre", PolygraphAssociateType::PolygraphEnterTypeTab, {home, aiCenter, feature, feature}, 1},
        {"AI centre not on the stack", PolygraphAssociateType::PolygraphEnterTypeTab, {home, feature}, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<ui::ViewController>> stack;
        for (const Kind kind : c.stack) {
            // Each entry is a separate object, so comparing pointers later tells apart two screens
            // of the same class.
            stack.push_back(kind == home ? std::shared_ptr<ui::ViewController>(ui::make<HomeViewController>())
                            : kind == aiCenter
                                ? std::shared_ptr<ui::ViewController>(ui::make<AICenterViewController>())
                                : std::shared_ptr<ui::ViewController>(ui::make<FeatureScreen>()));
        }
        auto navigation = ui::make<ui::NavigationController>(stack.front());
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        // Starts at 1 because the controller was built with the first screen as its root.
        for (std::size_t i = 1; i < stack.size(); ++i) {
            navigation->pushViewController(stack[i], false);
        }
        host->pump();
        // popToEntry takes no entry type; it reads this shared value, which must therefore be set
        // before the call.
        PolygraphStatisticHelper::shared().polygraphAssociateType = c.entry;
        PolyGraphHelper::shared().popToEntry(*stack.back());
        // Gives the pop a second of clock time to finish before the stack is read.
        host->advance(1);
        EXPECT_EQ(navigation->viewControllers().back(), stack[c.expectedTop]) << c.name;
        EXPECT_EQ(navigation->viewControllers().size(), c.expectedTop + 1) << c.name;
    }
}

TEST_F(PolyGraphHelperTest, ThePushTurnsSwipeBackOff) {
    auto home = ui::make<HomeViewController>();
    auto navigation = ui::make<ui::NavigationController>(home);
    host->window().setRootViewController(navigation);
    host->window().makeKeyAndVisible();
    host->pump();
    PolyGraphHelper::shared().pushPolyGraphVC(*home, FacialEnterType::HomeList);
    host->advance(1);
    auto game = std::dynamic_pointer_cast<PolyGraphVC>(navigation->viewControllers().back());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->facialEnterType, FacialEnterType::HomeList);
    // The switch belongs to the navigation controller, not to the game, so it affects every screen
    // on that stack.
    EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled());

    // Without a navigation controller nothing happens.
    auto alone = ui::make<FeatureScreen>();
    PolyGraphHelper::shared().pushPolyGraphVC(*alone, FacialEnterType::Tab);
    // The other stack still holds just the home and the game, so the second call pushed nothing
    // there either.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

}  // namespace
