/*
 * Drives the reachability manager with simulated link states and checks which host it watches and
 * which changes reach its callback. The link() helper sets a state and then runs the main loop,
 * because the change notifications are delivered there. The manager and the link monitor are
 * shared by the whole process, so state set in one test has to be cleared again.
 */
#include "statistics/ATReachabilityManager.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/LinkMonitor.h"
#include "statistics/ATBasicDataModel.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

const net::LinkState kWifi{true, false, false, "wlan0"};
const net::LinkState kCellular{true, true, false, "wwan0"};
const net::LinkState kOffline{false, false, false, ""};

class ATReachabilityManagerTest : public stattest::StatisticsTest {
protected:
    void SetUp() override {
        StatisticsTest::SetUp();
        // The port, path and query are there to show that only the host name is taken from the
        // URL.
        ATBasicDataModel::sharedManager().url = "https://stats.zentrova.test:8443/e?x=1";
        net::LinkMonitor::shared().setOverrideForTesting(kWifi);
    }
    // The override sits in the process-wide monitor and would otherwise still hold in the next
    // test.
    void TearDown() override { net::LinkMonitor::shared().setOverrideForTesting(std::nullopt); }

    static ATReachabilityManager& manager() { return ATReachabilityManager::sharedManager(); }
    static void link(const net::LinkState& state) {
        net::LinkMonitor::shared().setOverrideForTesting(state);
        foundation::RunLoop::main().runPending();
    }
};

TEST_F(ATReachabilityManagerTest, WatchesTheHostOfTheStatisticsUrl) {
    ASSERT_NE(manager().routerReachability(), nullptr);
    EXPECT_EQ(manager().routerReachability()->reachabilityRef()->hostName(), "stats.zentrova.test");
    EXPECT_EQ(manager().routerReachability(), manager().routerReachability());
    EXPECT_EQ(manager().networkStatus(), NetworkStatus::ReachableViaWiFi);
    link(kCellular);
    EXPECT_EQ(manager().networkStatus(), NetworkStatus::ReachableViaWWAN);

    // The monitor is kept between calls, as the equal pointers above show, so it must be dropped
    // before a new URL can take effect.
    manager().resetForTesting();
    ATBasicDataModel::sharedManager().url = "not a url";
    EXPECT_EQ(manager().routerReachability(), nullptr);
    EXPECT_EQ(manager().networkStatus(), NetworkStatus::NotReachable);
}

TEST_F(ATReachabilityManagerTest, EachMonitorChangeReachesTheCallbackUntilRemoved) {
    std::vector<bool> heard;
    manager().addNetworkChangeObserver([&](bool reachable) { heard.push_back(reachable); });
    EXPECT_TRUE(manager().hostReachability()->reachabilityRef()->isNotifying());
    EXPECT_TRUE(manager().routerReachability()->reachabilityRef()->isNotifying());

    // Both monitors report every change.
    link(kOffline);
    link(kCellular);
    // Two changes times two monitors make four calls, in the order of the changes.
    EXPECT_EQ(heard, (std::vector<bool>{false, false, true, true}));

    // Changes of other monitors, and other objects, are ignored.
    heard.clear();
    auto foreign = Reachability::reachabilityForInternetConnection();
    int notAMonitor = 0;
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(kNetworkReachabilityChangedNotification, foreign.get());
    // The address of an int: the handler has to compare the pointer with its own monitors before
    // treating it as a Reachability.
    center.post(kNetworkReachabilityChangedNotification, &notAMonitor);
    center.post(kNetworkReachabilityChangedNotification, nullptr);
    EXPECT_TRUE(heard.empty());

    manager().removeNetworkChangeObserver();
    EXPECT_FALSE(manager().isObserving());
    EXPECT_FALSE(manager().routerReachability()->reachabilityRef()->isNotifying());
    link(kWifi);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
