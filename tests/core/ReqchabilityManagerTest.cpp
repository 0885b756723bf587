/*
 * Checks how a manager turns reachability notifications into calls of its single stored callback.
 * Registering starts the notifier of the manager's router object but not that of its host object,
 * and a notification counts only if it carries one of these two. A link change travels through the
 * main run loop and the notification centre to the manager's filter, then reaches the callback as
 * a bool. Link monitor, bundle and notification centre are process-wide, so managers alive
 * together hear each other's posts.
 */
#include "core/ReqchabilityManager.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestEnvironment.h"

using foundation::NotificationCenter;
using foundation::RunLoop;
using net::LinkMonitor;
using net::LinkState;

namespace {

const LinkState kWifi{true, false, false, "wlan0"};
// To the callback this is the same as kWifi, since the bool tells reachable from unreachable and
// not one kind of link from another.
const LinkState kCellular{true, true, false, "wwan0"};
const LinkState kOffline{false, false, false, ""};

// The settings hold only the router address. That is enough for the tests here, which need a
// router object to watch and take the host object as the manager makes it.
class ReqchabilityManagerTest : public ::testing::Test {
protected:
    ReqchabilityManagerTest() {
        const auto bundle = home.path() / "bundle";
        std::filesystem::create_directories(bundle);
        std::ofstream(bundle / "Settings.json")
            << R"({"network": {"routerReachabilityAddress": "https://data.zentrova.test/e"}})";
        foundation::Bundle::resetMainForTesting(bundle);
        LinkMonitor::shared().setOverrideForTesting(kWifi);
    }
    // sharedManager() and the monitor outlast each test, so the forced link must not stay behind.
    ~ReqchabilityManagerTest() override { LinkMonitor::shared().setOverrideForTesting(std::nullopt); }

    // Changes the link and delivers the resulting notifications.
    static void link(const LinkState& state) {
        LinkMonitor::shared().setOverrideForTesting(state);
        // Without this turn of the loop a test would read its counters before the callbacks had
        // run.
        RunLoop::main().runPending();
    }

    testsupport::TempHome home;
    testsupport::ManualClockScope time;
};

TEST_F(ReqchabilityManagerTest, RouterChangesReachTheCallback) {
    auto manager = ReqchabilityManager::make();
    std::vector<bool> heard;
    manager->addNetworkChangeObserver([&](bool reachable) { heard.push_back(reachable); });

    ASSERT_TRUE(manager->routerReachability());
    // The configured text is kept whole as the host name, with scheme and path still in it.
    EXPECT_EQ(manager->routerReachability()->reachabilityRef()->hostName(), "https://data.zentrova.test/e");
    EXPECT_TRUE(manager->routerReachability()->reachabilityRef()->isNotifying());
    EXPECT_FALSE(manager->hostReachability()->reachabilityRef()->isNotifying()) << "host is not started";

    // Cellular to Wi-Fi is reachable both before and after, yet it still produces a call. The
    // callback therefore reports each link change, not just a change of the bool, and can hear the
    // same value twice running.
    link(kOffline);
    link(kCellular);
    link(kWifi);
    EXPECT_EQ(heard, (std::vector<bool>{false, true, true}));
}

TEST_F(ReqchabilityManagerTest, OtherManagersAndOtherObjectsAreDropped) {
    auto splash = ReqchabilityManager::make();
    auto shared = ReqchabilityManager::sharedManager();
    std::vector<bool> splashHeard;
    std::vector<bool> sharedHeard;
    splash->addNetworkChangeObserver([&](bool reachable) { splashHeard.push_back(reachable); });
    shared->addNetworkChangeObserver([&](bool reachable) { sharedHeard.push_back(reachable); });

    // Both routers post for this one change, so an unfiltered manager would record two entries
    // instead of one.
    link(kOffline);
    // Each manager hears both routers' notifications but calls back for its own only.
    EXPECT_EQ(splashHeard, (std::vector<bool>{false}));
    EXPECT_EQ(sharedHeard, (std::vector<bool>{false}));

    // The objects posted below are an int, a reachability of the net layer, null and an app
    // Reachability that no manager owns. The last is the strictest case: it is a genuine live
    // object, so only the ownership check can drop it.
    int notAReachability = 0;
    auto foreign = net::Reachability::forInternetConnection();
    // No run loop turn follows these direct posts. The final post of this test is checked at once
    // as well, which shows that post() delivers within the call.
    NotificationCenter::defaultCenter().post("kNetworkReachabilityChangedNotification", &notAReachability);
    NotificationCenter::defaultCenter().post("kNetworkReachabilityChangedNotification", foreign.get());
    NotificationCenter::defaultCenter().post("kNetworkReachabilityChangedNotification", nullptr);
    auto stranger = Reachability::reachabilityForInternetConnection();
    NotificationCenter::defaultCenter().post("kNetworkReachabilityChangedNotification", stranger.get());
    EXPECT_EQ(splashHeard.size(), 1u);
    EXPECT_EQ(sharedHeard.size(), 1u);

    // The manager's own host object counts even though the manager never starts it.
    NotificationCenter::defaultCenter().post("kNetworkReachabilityChangedNotification",
                                             splash->hostReachability().get());
    // The second value is false because the link is still offline: the bool is worked out from the
    // link, as the post carries only an object.
    EXPECT_EQ(splashHeard, (std::vector<bool>{false, false}));
    EXPECT_EQ(sharedHeard.size(), 1u);
}

// The manager holds one callback and the latest registration wins. Registering twice must not
// subscribe twice either, or second would reach 2 for one change.
TEST_F(ReqchabilityManagerTest, ASecondRegistrationReplacesTheCallback) {
    auto manager = ReqchabilityManager::make();
    int first = 0;
    int second = 0;
    manager->addNetworkChangeObserver([&](bool) { ++first; });
    manager->addNetworkChangeObserver([&](bool) { ++second; });
    link(kOffline);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "once per change, not once per registration";
}

TEST_F(ReqchabilityManagerTest, RemovingStopsBothNotifiersAndKeepsTheCallback) {
    auto manager = ReqchabilityManager::make();
    int calls = 0;
    manager->addNetworkChangeObserver([&](bool) { ++calls; });
    // Started by hand, since the manager leaves the host alone; otherwise the check that removal
    // stops it would pass without proving anything.
    manager->hostReachability()->startNotifier();
    manager->removeNetworkChangeObserver();

    EXPECT_FALSE(manager->isObserving());
    EXPECT_FALSE(manager->routerReachability()->reachabilityRef()->isNotifying());
    EXPECT_FALSE(manager->hostReachability()->reachabilityRef()->isNotifying());
    // The stored callback survives removal, so its presence says nothing about whether the manager
    // is listening; isObserving() does.
    EXPECT_TRUE(manager->networkChangeBlock());
    link(kOffline);
    EXPECT_EQ(calls, 0);

    auto fresh = ReqchabilityManager::make();
    // Removal is also allowed on a manager that was never registered.
    fresh->removeNetworkChangeObserver();
    EXPECT_TRUE(fresh->hostReachability()) << "made by the removal";
}

// The setter has no lasting effect on what is read: WWAN is stored, but the getter answers Wi-Fi
// from the current link. It needs neither a registration nor a run loop turn.
TEST_F(ReqchabilityManagerTest, NetworkStatusIsComputedAnew) {
    auto manager = ReqchabilityManager::make();
    manager->setNetworkStatus(NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(manager->networkStatus(), NetworkStatus::ReachableViaWiFi);
    LinkMonitor::shared().setOverrideForTesting(kOffline);
    EXPECT_EQ(manager->networkStatus(), NetworkStatus::NotReachable);
}

// make() gives a separate manager with its own callback and reachability objects, while
// sharedManager() hands out the same one each time.
TEST_F(ReqchabilityManagerTest, SharedManagerIsOneObject) {
    EXPECT_EQ(ReqchabilityManager::sharedManager(), ReqchabilityManager::sharedManager());
    EXPECT_NE(ReqchabilityManager::make(), ReqchabilityManager::sharedManager());
}

TEST_F(ReqchabilityManagerTest, WithoutTheRouterSettingNothingIsWatched) {
    const auto bundle = home.path() / "empty-bundle";
    std::filesystem::create_directories(bundle);
    // Switched before the manager is made, so it cannot have picked up the fixture's router
    // address.
    foundation::Bundle::resetMainForTesting(bundle);
    auto manager = ReqchabilityManager::make();
    int calls = 0;
    manager->addNetworkChangeObserver([&](bool) { ++calls; });
    EXPECT_FALSE(manager->routerReachability());
    // The link is still Wi-Fi at this point, so NotReachable follows from the absent router object
    // and not from the network.
    EXPECT_EQ(manager->networkStatus(), NetworkStatus::NotReachable);
    link(kOffline);
    EXPECT_EQ(calls, 0);
}

}  // namespace
