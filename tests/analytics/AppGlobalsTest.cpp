#include "analytics/AppGlobals.h"

#include <gtest/gtest.h>

#include "analytics/StatisticShortcuts.h"
#include "platform/foundation/DeviceInfo.h"
#include "tests/support/TestEnvironment.h"

namespace {

struct Controller final : ControllerNode {
    explicit Controller(Kind kind = Kind::Plain) : kind_(kind) {}
    Kind kind() const override { return kind_; }
    std::shared_ptr<ControllerNode> presentedViewController() const override { return presented; }
    std::shared_ptr<ControllerNode> selectedViewController() const override { return selected; }
    std::shared_ptr<ControllerNode> visibleViewController() const override { return visible; }

    Kind kind_;
    std::shared_ptr<ControllerNode> presented, selected, visible;
};

struct Window final : WindowNode {
    Window(double level, std::shared_ptr<ControllerNode> root) : level(level), root(std::move(root)) {}
    double windowLevel() const override { return level; }
    std::shared_ptr<ControllerNode> rootViewController() const override { return root; }
    double level;
    std::shared_ptr<ControllerNode> root;
};

struct Windows final : AppWindowProvider {
    std::shared_ptr<WindowNode> keyWindow() const override { return key; }
    std::vector<std::shared_ptr<WindowNode>> windows() const override { return all; }
    std::shared_ptr<WindowNode> key;
    std::vector<std::shared_ptr<WindowNode>> all;
};

class AppGlobalsTest : public testsupport::AppTest {};

TEST_F(AppGlobalsTest, FirstLaunchIsReadOncePerProcess) {
    EXPECT_TRUE(isFirstLaunch());
    userDefaults().set("FirstLaunchKey", false);
    EXPECT_TRUE(isFirstLaunch()) << "the splash's write shows at the next launch";
}

TEST_F(AppGlobalsTest, FirstLaunchKeyValues) {
    userDefaults().set("FirstLaunchKey", false);
    EXPECT_FALSE(isFirstLaunch());
}

TEST_F(AppGlobalsTest, FirstLaunchKeyThatIsNotABoolCountsAsFirst) {
    userDefaults().set("FirstLaunchKey", std::int64_t{0});
    EXPECT_TRUE(isFirstLaunch());
}

TEST_F(AppGlobalsTest, StoredTextsAndSwitches) {
    EXPECT_FALSE(readIsAllowedNoti());
    userDefaults().set("isAllowedNoti", true);
    EXPECT_TRUE(readIsAllowedNoti()) << "read on every call";
    EXPECT_EQ(authorizationStatusText(), "");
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
    EXPECT_TRUE(isTallScreenHeight(812));
    EXPECT_FALSE(isTallScreenHeight(811));
}

TEST_F(AppGlobalsTest, KeyWindowIsKeptOnceThereIsOne) {
    EXPECT_EQ(keyWindow(), nullptr);
    auto windows = std::make_shared<Windows>();
    AppWindowProvider::setShared(windows);
    EXPECT_EQ(keyWindow(), nullptr);
    auto first = std::make_shared<Window>(0, nullptr);
    windows->key = first;
    EXPECT_EQ(keyWindow(), first);
    windows->key = std::make_shared<Window>(0, nullptr);
    EXPECT_EQ(keyWindow(), first);
}

TEST_F(AppGlobalsTest, TopViewControllerWalk) {
    EXPECT_EQ(topViewController(), nullptr);

    auto windows = std::make_shared<Windows>();
    AppWindowProvider::setShared(windows);
    auto pushed = std::make_shared<Controller>();
    auto navigation = std::make_shared<Controller>(ControllerNode::Kind::Navigation);
    navigation->visible = pushed;
    auto tabs = std::make_shared<Controller>(ControllerNode::Kind::TabBar);
    tabs->selected = navigation;
    auto root = std::make_shared<Controller>();
    root->presented = tabs;
    auto main = std::make_shared<Window>(WindowNode::kNormalLevel, root);
    windows->key = main;
    windows->all = {main};
    EXPECT_EQ(topViewController(), pushed);

    auto alert = std::make_shared<Controller>();
    pushed->presented = alert;
    EXPECT_EQ(topViewController(), alert);

    // A key window above the normal level (an alert window) gives way to the first normal one.
    auto overlayRoot = std::make_shared<Controller>();
    windows->key = std::make_shared<Window>(2000, overlayRoot);
    windows->all = {windows->key, main};
    EXPECT_EQ(topViewController(), alert);

    windows->all = {windows->key};
    EXPECT_EQ(topViewController(), nullptr);
    windows->key = std::make_shared<Window>(WindowNode::kNormalLevel, nullptr);
    EXPECT_EQ(topViewController(), nullptr);
}

}  // namespace
