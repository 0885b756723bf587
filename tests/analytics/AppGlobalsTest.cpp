/*
 * Checks the app-wide helpers for launch state, stored settings, screen size, the key window and
 * the controller on top. Some of them keep their first answer and others read afresh, and several
 * tests change the source after a first call to tell the two apart. Order therefore matters: a
 * value has to be stored before the first read if it is to be seen.
 */
#include "analytics/AppGlobals.h"

#include <gtest/gtest.h>

#include "analytics/StatisticShortcuts.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/support/TestEnvironment.h"

namespace {

class AppGlobalsTest : public testsupport::AppTest {};

TEST_F(AppGlobalsTest, FirstLaunchIsReadOncePerProcess) {
    EXPECT_TRUE(isFirstLaunch());
    // The value is written after the first read, so the answer already kept stays true.
    userDefaults().set("FirstLaunchKey", false);
    EXPECT_TRUE(isFirstLaunch()) << "the splash's write shows at the next launch";
}

TEST_F(AppGlobalsTest, FirstLaunchKeyValues) {
    // Here the write comes before the first read, so it counts. It also relies on the answer kept
    // in the test above not carrying over into this one.
    userDefaults().set("FirstLaunchKey", false);
    EXPECT_FALSE(isFirstLaunch());
}

TEST_F(AppGlobalsTest, FirstLaunchKeyThatIsNotABoolCountsAsFirst) {
    // A stored integer 0 is not taken for false: the type must be boolean, or the launch counts as
    // the first.
    userDefaults().set("FirstLaunchKey", std::int64_t{0});
    EXPECT_TRUE(isFirstLaunch());
}

TEST_F(AppGlobalsTest, StoredTextsAndSwitches) {
    EXPECT_FALSE(readIsAllowedNoti());
    userDefaults().set("isAllowedNoti", true);
    EXPECT_TRUE(readIsAllowedNoti()) << "read on every call";
    EXPECT_EQ(authorizationStatusText(), "");
    // The empty text read one line earlier is already kept, unlike the notification switch, which
    // shows its new value at once.
    userDefaults().set("kAuthorizationStatusStringKey", "_track");
    EXPECT_EQ(authorizationStatusText(), "") << "kept from the first read";
}

TEST_F(AppGlobalsTest, ScreenSize) {
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.screenWidth = 414;
        facts.screenHeight = 896;
    });
    EXPECT_EQ(screenWidth(), 414);
    EXPECT_EQ(screenHeight(), 896);
    EXPECT_TRUE(isTallScreen());
    // The limit is 812 points and is included: 812 is tall, 811 is not.
    EXPECT_TRUE(isTallScreenHeight(812));
    EXPECT_FALSE(isTallScreenHeight(811));
}

TEST_F(AppGlobalsTest, KeyWindowIsKeptOnceThereIsOne) {
    EXPECT_EQ(keyWindow(), nullptr);
    auto first = ui::make<ui::Window>();
    // A null answer is not kept, so the lookup succeeds once a window becomes key.
    EXPECT_EQ(keyWindow(), nullptr) << "a window that is not key yet";
    first->makeKeyWindow();
    EXPECT_EQ(keyWindow(), first);
    auto second = ui::make<ui::Window>();
    second->makeKeyWindow();
    // Making another window key does not replace the one already found.
    EXPECT_EQ(keyWindow(), first);
}

TEST_F(AppGlobalsTest, TopViewControllerWalk) {
    EXPECT_EQ(topViewController(), nullptr);

    auto main = ui::make<ui::Window>();
    main->makeKeyAndVisible();
    auto pushed = ui::make<ui::ViewController>();
    auto navigation = ui::make<ui::NavigationController>(pushed);
    auto tabs = ui::make<ui::TabBarController>();
    tabs->setViewControllers({navigation});
    auto root = ui::make<ui::ViewController>();
    main->setRootViewController(root);
    main->layoutIfNeeded();
    // The walk has to go from the root to the presented tabs, then to the selected stack and its
    // page.
    root->presentViewController(tabs, false);
    time.advance(0.1);
    EXPECT_EQ(topViewController(), pushed);

    auto alert = ui::make<ui::ViewController>();
    // Presented from the innermost page, so the walk must go on through presentations after it has
    // passed the containers.
    pushed->presentViewController(alert, false);
    time.advance(0.1);
    EXPECT_EQ(topViewController(), alert);

    // A key window above the normal level (an alert window) gives way to the first normal one.
    ui::Application::shared().registerWindow(main);
    auto overlay = ui::make<ui::Window>();
    // Level 2000 puts this key window above the normal level although it has a root controller of
    // its own.
    overlay->setWindowLevel(2000);
    overlay->setRootViewController(ui::make<ui::ViewController>());
    overlay->makeKeyAndVisible();
    EXPECT_EQ(topViewController(), alert);

    main->setRootContent(nullptr);
    main.reset();
    // The raised window still has a root controller, but the walk does not settle for it when no
    // normal window offers one.
    EXPECT_EQ(topViewController(), nullptr);
    auto bare = ui::make<ui::Window>();
    bare->makeKeyAndVisible();
    // A normal key window without a root controller also gives null.
    EXPECT_EQ(topViewController(), nullptr);
    overlay->setRootContent(nullptr);
}

}  // namespace
