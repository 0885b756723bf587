/*
 * Checks how link states become reachability flags and statuses, and how a started notifier
 * delivers changes. The fixture puts a fixed state into the shared link monitor, and tests then
 * override it to play a change of network. Delivery takes two steps: the override queues work, and
 * that work runs only when the test pumps the main run loop. Several tests act between those two
 * steps, by stopping or destroying the object, to show that queued work is then dropped.
 */
#include "platform/net/Reachability.h"

#include <netinet/in.h>
#include <sys/un.h>

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestEnvironment.h"

using foundation::NotificationCenter;
using foundation::RunLoop;
using net::LinkMonitor;
using net::LinkState;
using net::NetworkStatus;
using net::Reachability;
namespace Flag = net::ReachabilityFlag;

namespace {

// The third value marks a link on which a connection must first be made; it is false in these
// three states and set in one test below.
const LinkState kWifi{true, false, false, "wlan0"};
const LinkState kCellular{true, true, false, "wwan0"};
const LinkState kOffline{false, false, false, ""};

class ReachabilityTest : public ::testing::Test {
protected:
    // Starting each test on Wi-Fi keeps its result independent of the machine's own network. The
    // monitor is shared by the whole process, so the destructor has to lift the override again.
    ReachabilityTest() { LinkMonitor::shared().setOverrideForTesting(kWifi); }
    ~ReachabilityTest() override { LinkMonitor::shared().setOverrideForTesting(std::nullopt); }

    testsupport::TempHome home;
    testsupport::ManualClockScope time;
};

TEST_F(ReachabilityTest, StatusFollowsTheFlagsByThePlatformsRule) {
    struct Case {
        net::ReachabilityFlags flags;
        NetworkStatus expected;
    };
    // Without Reachable, no other flag helps. With it, IsWWAN wins even where a connection is
    // required and needs the user. Otherwise a required connection still counts as Wi-Fi if
    // traffic brings it up, but not if the user must step in or nothing starts it.
    const Case cases[] = {
        {0, NetworkStatus::NotReachable},
        {Flag::IsWWAN, NetworkStatus::NotReachable},
        {Flag::Reachable, NetworkStatus::ReachableViaWiFi},
        {Flag::Reachable | Flag::IsWWAN | Flag::ConnectionRequired | Flag::InterventionRequired,
         NetworkStatus::ReachableViaWWAN},
        {Flag::Reachable | Flag::ConnectionRequired | Flag::ConnectionOnDemand | Flag::InterventionRequired,
         NetworkStatus::NotReachable},
        {Flag::Reachable | Flag::ConnectionRequired | Flag::ConnectionOnTraffic,
         NetworkStatus::ReachableViaWiFi},
        {Flag::Reachable | Flag::ConnectionRequired, NetworkStatus::NotReachable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reachability::statusForFlags(c.flags), c.expected) << c.flags;
    }
}

TEST_F(ReachabilityTest, EveryTargetFollowsTheLink) {
    auto internet = Reachability::forInternetConnection();
    // A whole URL is taken as the name and handed back unchanged; cutting it down to a host is
    // left to hostFromURL().
    auto host = Reachability::withHostName("https://stats.example.com/e");
    ASSERT_TRUE(internet);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->hostName(), "https://stats.example.com/e");

    EXPECT_EQ(internet->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);
    // No notifier is running and the objects already exist, so the status has to be worked out
    // when asked for, not kept from creation.
    LinkMonitor::shared().setOverrideForTesting(kCellular);
    EXPECT_EQ(host->currentReachabilityStatus(), NetworkStatus::ReachableViaWWAN);
    EXPECT_TRUE(host->flags() & Flag::IsWWAN);
    LinkMonitor::shared().setOverrideForTesting(kOffline);
    EXPECT_EQ(internet->currentReachabilityStatus(), NetworkStatus::NotReachable);
    EXPECT_FALSE(internet->connectionRequired());
    // The link is up but still needs a connection and nothing starts it, so the status is
    // NotReachable although the reachable field is true.
    LinkMonitor::shared().setOverrideForTesting(LinkState{true, false, true, "ppp0"});
    EXPECT_TRUE(internet->connectionRequired());
    EXPECT_EQ(internet->currentReachabilityStatus(), NetworkStatus::NotReachable);
}

TEST_F(ReachabilityTest, FactoriesRefuseWhatIsNoTarget) {
    EXPECT_FALSE(Reachability::withHostName(""));
    // The pointer passed is valid here; it is the address family that gets it refused. An IPv6
    // address is accepted below even when it is all zeros.
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    EXPECT_FALSE(Reachability::withAddress(reinterpret_cast<const sockaddr*>(&local)));
    EXPECT_FALSE(Reachability::withAddress(nullptr));
    sockaddr_in6 six{};
    six.sin6_family = AF_INET6;
    EXPECT_TRUE(Reachability::withAddress(reinterpret_cast<const sockaddr*>(&six)));
}

TEST_F(ReachabilityTest, HostFromURL) {
    EXPECT_EQ(Reachability::hostFromURL("https://stats.example.com:8443/upload?x=1"), "stats.example.com");
    EXPECT_EQ(Reachability::hostFromURL("http://127.0.0.1:9000"), "127.0.0.1");
    // Without a scheme the text gives no host, even though it looks like one. A file URL has a
    // scheme but an empty host.
    EXPECT_FALSE(Reachability::hostFromURL("stats.example.com"));
    EXPECT_FALSE(Reachability::hostFromURL("file:///x"));
}

TEST_F(ReachabilityTest, StartedNotifierPostsEachChangeOnTheMainQueueWithItselfAsObject) {
    auto reachability = Reachability::withHostName("stats.example.com");
    std::vector<const void*> objects;
    std::vector<NetworkStatus> statuses;
    auto token = NotificationCenter::defaultCenter().addObserver(
        net::kReachabilityChangedNotification, [&](const foundation::Notification& n) {
            EXPECT_TRUE(RunLoop::isMainThread());
            objects.push_back(n.object);
            // Read inside the observer, so it records what a listener sees when the notification
            // arrives, not when the link changed.
            statuses.push_back(reachability->currentReachabilityStatus());
        });

    ASSERT_TRUE(reachability->startNotifier());
    // The refused second start must also leave no second registration behind, or the object list
    // below would hold more than two entries.
    EXPECT_FALSE(reachability->startNotifier()) << "already started";
    LinkMonitor::shared().setOverrideForTesting(kOffline);
    EXPECT_TRUE(objects.empty()) << "delivered on the main queue, not inline";
    RunLoop::main().runPending();
    // The state is still offline, so this shows that an announcement is passed on even when the
    // status has not changed.
    LinkMonitor::shared().simulateChangeForTesting();
    RunLoop::main().runPending();

    EXPECT_EQ(objects, (std::vector<const void*>{reachability.get(), reachability.get()}));
    EXPECT_EQ(statuses,
              (std::vector<NetworkStatus>{NetworkStatus::NotReachable, NetworkStatus::NotReachable}));

    reachability->stopNotifier();
    // Going from offline to Wi-Fi is a real change, so the silence that follows can only come from
    // the stop.
    LinkMonitor::shared().setOverrideForTesting(kWifi);
    RunLoop::main().runPending();
    EXPECT_EQ(objects.size(), 2u) << "stopped";
}

TEST_F(ReachabilityTest, ChangeSeenBeforeStopIsNotDeliveredAfterIt) {
    auto reachability = Reachability::forInternetConnection();
    int posts = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(
        net::kReachabilityChangedNotification, [&](const foundation::Notification&) { ++posts; });
    ASSERT_TRUE(reachability->startNotifier());
    LinkMonitor::shared().setOverrideForTesting(kOffline);
    // The change is already queued for the main queue here but has not run, so stopping has to
    // cancel that delivery as well as future ones.
    reachability->stopNotifier();
    RunLoop::main().runPending();
    EXPECT_EQ(posts, 0);
}

TEST_F(ReachabilityTest, CallbackReplacesTheNotification) {
    auto reachability = Reachability::forInternetConnection();
    int posts = 0;
    std::vector<net::ReachabilityFlags> flags;
    auto token = NotificationCenter::defaultCenter().addObserver(
        net::kReachabilityChangedNotification, [&](const foundation::Notification&) { ++posts; });
    reachability->setCallback([&](net::ReachabilityFlags f) { flags.push_back(f); });
    ASSERT_TRUE(reachability->startNotifier());

    LinkMonitor::shared().setOverrideForTesting(kCellular);
    RunLoop::main().runPending();

    EXPECT_EQ(posts, 0);
    // The callback receives the flags themselves, and a plain cellular link sets these two and no
    // others.
    EXPECT_EQ(flags, (std::vector<net::ReachabilityFlags>{Flag::Reachable | Flag::IsWWAN}));
}

TEST_F(ReachabilityTest, DestroyedReachabilityPostsNothing) {
    int posts = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(
        net::kReachabilityChangedNotification, [&](const foundation::Notification&) { ++posts; });
    {
        auto reachability = Reachability::forInternetConnection();
        ASSERT_TRUE(reachability->startNotifier());
        // Queues a delivery just before the object is destroyed at the end of this block. When the
        // loop runs, that work must notice the object is gone and not touch it.
        LinkMonitor::shared().setOverrideForTesting(kOffline);
    }
    RunLoop::main().runPending();
    EXPECT_EQ(posts, 0);
}

TEST_F(ReachabilityTest, NotifierNeedsAThreadWithAQueue) {
    auto reachability = Reachability::forInternetConnection();
    // Starts as true so that the false checked below must have come from the call. The join makes
    // it readable without a lock.
    bool started = true;
    std::thread([&] { started = reachability->startNotifier(); }).join();
    EXPECT_FALSE(started);
    // Naming a queue removes the need for a current one, and the failed attempt has not left the
    // object marked as started.
    EXPECT_TRUE(reachability->startNotifier(foundation::DispatchQueue::makeSerial("test.reachability")));
}

}  // namespace
