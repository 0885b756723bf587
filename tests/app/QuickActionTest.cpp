// The home-screen quick action through the launched app: when the icon offers it, a cold start
// through it (parked in the splash until the home screen is in place), a warm one while the splash
// shows, one over presented screens and pushed ones, an address through the older open-URL entry,
// and a window whose root is no navigation controller.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Home/HomeVideoActivityView.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/RewardAd/ConfigRewardedAdHelper.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Classes/Splash/SplashVC.h"
#include "app/AppConnections.h"
#include "app/Touch3DHelper.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

// The type matches the one setupShortcutItems puts on the icon, so handing this item to a launch
// or to performShortcutItem stands for a press on the offered entry.
const ui::ShortcutItem kRewardedAction{.type = "rewardedAds", .localizedTitle = "Free features"};

// Keeps one string per event in order, so a comparison with {"6"} fails on a second touch event as
// well as on another value.
std::vector<std::string> enters(const std::vector<analyticstest::EventFields>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        out.push_back(e.enter);
    }
    return out;
}

class QuickActionTest : public apptest::AppHarness {
protected:
    // Null when the root screen is of another class, so tests assert it or wait for homeOnTop
    // before they dereference it.
    [[nodiscard]] std::shared_ptr<HomeViewController> home() const {
        return std::dynamic_pointer_cast<HomeViewController>(rootController());
    }
    // Asks the window itself for its root, and gives null once that root is not a navigation
    // controller.
    [[nodiscard]] std::shared_ptr<ui::NavigationController> navigation() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(
            delegate()->window()->rootViewController());
    }
};

TEST_F(QuickActionTest, TheIconOffersTheEntranceOnlyWhereAndWhileThePolicyAllows) {
    struct Case {
        const char* name;
        const char* country;
        bool policy;
        bool ballStarted;
        bool offered;
    };
    // Each refused row differs from the first in a single field: the country, the policy or the
    // countdown. A failing name therefore points at the condition that was ignored.
    const std::vector<Case> cases = {
        {"allowed", "US", true, false, true},
        {"Brazil, whatever the policy", "BR", true, false, false},
        {"refused", "US", false, false, false},
        {"the ball's countdown started", "US", true, true, false},
    };
    installAppConnections();
    for (const auto& c : cases) {
        testsupport::setCountry(c.country);
        // Both switches take the same value, so the table shows what they do together, not which
        // of them refuses.
        ConfigRewardedAdHelper::shared().isOpen = c.policy;
        RewardADManager::shared().isCanShowShotAdEnter = c.policy;
        auto& defaults = foundation::UserDefaults::standard();
        if (c.ballStarted) {
            defaults.set("kActivityTimeKey", std::int64_t{1});
        } else {
            // The rows share one set of defaults. A countdown key left from elsewhere would hide
            // the entrance and fail the "allowed" row.
            defaults.removeObjectForKey("kActivityTimeKey");
        }
        Touch3DHelper::setupShortcutItems();
        const auto& items = ui::Application::shared().shortcutItems();
        // Must be an ASSERT, because items[0] is read below and an empty list has no such element.
        // A failure here also skips the remaining rows.
        ASSERT_EQ(items.size(), c.offered ? 1u : 0u) << c.name;
        if (c.offered) {
            EXPECT_EQ(items[0].type, "rewardedAds");
            EXPECT_EQ(items[0].iconTemplateImageName, "shortcutItem_rewardAds");
        }
    }
}

TEST_F(QuickActionTest, ALaterAllowanceIsOfferedAtTheNextBackgroundTransition) {
    attribution->userType = 2;
    decideTracking();
    storeReturning();
    launch();
    ASSERT_TRUE(settleUntil([&] { return homeOnTop(); }));
    // Starts from a known empty list: with the policy off, the explicit setup call withdraws
    // whatever the launch had offered.
    ConfigRewardedAdHelper::shared().isOpen = false;
    Touch3DHelper::setupShortcutItems();
    EXPECT_TRUE(ui::Application::shared().shortcutItems().empty());
    ConfigRewardedAdHelper::shared().isOpen = true;
    RewardADManager::shared().isCanShowShotAdEnter = true;
    foundation::UserDefaults::standard().removeObjectForKey("kActivityTimeKey");
    EXPECT_TRUE(ui::Application::shared().shortcutItems().empty()) << "nothing changes before";
    // The background transition runs the setup again, and this is where the list picks up the
    // switches changed above: 0 items before, 1 after.
    ui::Application::shared().enterBackground();
    EXPECT_EQ(ui::Application::shared().shortcutItems().size(), 1u);
    ui::Application::shared().enterForeground();
}

TEST_F(QuickActionTest, AColdStartThroughTheActionIsParkedUntilTheHomeScreenTakesOver) {
    attribution->userType = 2;
    decideTracking();
    storeReturning();
    // The item arrives with the launch itself instead of through performShortcutItem, so there is
    // no home screen yet to act on it and the splash has to keep its type.
    launch({.shortcutItem = kRewardedAction});
    const auto splashVC = splash();
    ASSERT_TRUE(splashVC);
    EXPECT_EQ(splashVC->shortCutJumpKey, "rewardedAds");
    EXPECT_TRUE(Touch3DHelper::shared().isShortcutLaunch);
    EXPECT_TRUE(Touch3DHelper::shared().isShotcutLaunch_cool);
    // Gives the app time to act too early. Without this wait the two empty event lists below would
    // prove little.
    settle();
    EXPECT_TRUE(events("c000_touch_cli").empty()) << "nothing before the hand-over";
    EXPECT_TRUE(events("c000_ad_unlock_menu").empty());

    ASSERT_TRUE(settleUntil([&] { return homeOnTop(); }));
    // One more second after home is on top, so that a duplicate event arriving late would be
    // counted too.
    settle(1);
    EXPECT_EQ(enters(events("c000_touch_cli")), std::vector<std::string>{"6"});
    EXPECT_EQ(events("c000_ad_unlock_menu").size(), 1u);
    // The visit is recorded twice, in the manager's memory and in the user defaults, and both must
    // agree.
    EXPECT_TRUE(RewardADManager::shared().isDid3DTouchEnter);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(Touch3DHelper::kDid3DTouchEnterKey));
    ASSERT_TRUE(home());
    // False means that home has switched from its own section to the rewarded entrance. An action
    // of another type leaves it true.
    EXPECT_FALSE(home()->isHome);
}

TEST_F(QuickActionTest, AWarmActionWhileTheSplashShowsEndsItAtOnce) {
    decideTracking();
    launch();
    ASSERT_TRUE(splash());
    // No settle follows before homeOnTop is checked: the splash has to hand over within this call,
    // not at the end of its usual wait.
    ui::Application::shared().performShortcutItem({.type = "other"});
    EXPECT_TRUE(homeOnTop());
    settle(1);
    // An unknown type still logs one touch, with an empty enter, but opens no entrance and so logs
    // no unlock menu event.
    EXPECT_EQ(enters(events("c000_touch_cli")), std::vector<std::string>{""});
    EXPECT_TRUE(events("c000_ad_unlock_menu").empty());
}

TEST_F(QuickActionTest, PresentedAndPushedScreensGoWithoutAnimationAndTheEntranceOpens) {
    attribution->userType = 2;
    decideTracking();
    storeReturning();
    launch();
    ASSERT_TRUE(settleUntil([&] { return homeOnTop(); }));
    settle(2);
    const auto nav = navigation();
    // Builds both kinds of cover at once: a screen pushed over home, "first" presented from it,
    // and "second" presented from "first". The action has to clear two presented layers and one
    // pushed screen.
    nav->pushViewController(ui::make<ui::ViewController>(), false);
    auto first = ui::make<ui::ViewController>();
    auto second = ui::make<ui::ViewController>();
    nav->topViewController()->presentViewController(first, false);
    first->presentViewController(second, false);
    settle(1);
    // Proves that the covers are really up. Otherwise the checks after the action could pass with
    // nothing to dismiss.
    ASSERT_TRUE(second->presentingViewController());

    ui::Application::shared().performShortcutItem(kRewardedAction);
    // Zero seconds leave no room for an animation, so a dismissal or pop that was animated would
    // still show in the checks below.
    settle(0);
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_FALSE(first->presentedViewController());
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->topViewController(), home());
    EXPECT_FALSE(home()->isHome);
    EXPECT_TRUE(RewardADManager::shared().isDid3DTouchEnter);
    settle(1);
    EXPECT_EQ(enters(events("c000_touch_cli")), std::vector<std::string>{"6"});
}

TEST_F(QuickActionTest, AnAddressThroughTheOlderEntryBringsTheUserHome) {
    decideTracking();
    storeReturning();
    launch();
    ASSERT_TRUE(settleUntil([&] { return homeOnTop(); }));
    // Stands in for an open activity card, placed on home's view before another screen covers it.
    const auto card = ui::make<HomeVideoActivityView>();
    home()->view()->addSubview(card);
    const auto nav = navigation();
    nav->pushViewController(ui::make<ui::ViewController>(), false);
    settle(1);
    // The address names no known action, so it is expected to bring the user home and log a touch
    // with an empty enter, without opening the entrance.
    EXPECT_TRUE(delegate()->openURLFromSourceApplication(ui::Application::shared(), "zentrova://anything",
                                                         std::string("mail"), {}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(Touch3DHelper::shared().isShortcutLaunch);
    // The card goes in two steps: it is marked at once, and it has left its superview when checked
    // a second later.
    EXPECT_TRUE(card->isRemove) << "open activity cards close";
    settle(1);
    EXPECT_FALSE(card->superview());
    EXPECT_TRUE(home()->isHome) << "no entrance for another type";
    EXPECT_EQ(enters(events("c000_touch_cli")), std::vector<std::string>{""});
}

TEST_F(QuickActionTest, BeforeTheListLoadedTheEntranceWaitsForIt) {
    installAppConnections();
    // Made directly and never put on a window, so its list has not loaded. The request must be
    // remembered in isNeedShowRewardEnter while the section switch and the visit flag take effect
    // at once.
    const auto notLoaded = ui::make<HomeViewController>();
    Touch3DHelper::enterHomeRewardEntrance(notLoaded);
    EXPECT_TRUE(notLoaded->isNeedShowRewardEnter);
    EXPECT_FALSE(notLoaded->isHome);
    EXPECT_TRUE(RewardADManager::shared().isDid3DTouchEnter);

    // The first half left this true. Without the reset the check for the plain controller would
    // read the old value.
    RewardADManager::shared().isDid3DTouchEnter = false;
    Touch3DHelper::enterHomeRewardEntrance(ui::make<ui::ViewController>());
    EXPECT_FALSE(RewardADManager::shared().isDid3DTouchEnter) << "only the home screen has the entrance";
}

TEST_F(QuickActionTest, ARootThatIsNoNavigationControllerOnlyLogs) {
    decideTracking();
    storeReturning();
    launch();
    ASSERT_TRUE(settleUntil([&] { return homeOnTop(); }));
    // Swapped after a normal launch, so that the missing navigation controller is the one thing
    // that can stop the action: neither a touch event nor the visit flag may appear.
    delegate()->window()->setRootViewController(ui::make<ui::ViewController>());
    ui::Application::shared().performShortcutItem(kRewardedAction);
    settle(1);
    EXPECT_TRUE(events("c000_touch_cli").empty());
    EXPECT_FALSE(RewardADManager::shared().isDid3DTouchEnter);
}

}  // namespace
