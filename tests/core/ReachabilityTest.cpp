/*
 * Checks how link states and raw reachability flags become a network status, a net type text and
 * change notifications. The fixture forces the link through the shared LinkMonitor and points the
 * main bundle at a temporary Settings.json, so the expected answers are fixed by the test itself.
 * Status queries see a new override at once, while notifications are looked for only after the
 * main run loop has been drained. Monitor, bundle and device facts are process-wide, so the
 * fixture sets them afresh before each test.
 */
#include "core/Reachability.h"

#include <netinet/in.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestEnvironment.h"

using foundation::RunLoop;
using net::LinkMonitor;
using net::LinkState;
namespace Flag = net::ReachabilityFlag;

namespace {

// The fields read in order as reachable, cellular, connection required and interface name.
// kCellular sets the second and gives ReachableViaWWAN; the ppp0 link further down sets the third
// and makes connectionRequired() true.
const LinkState kWifi{true, false, false, "wlan0"};
const LinkState kCellular{true, true, false, "wwan0"};
const LinkState kOffline{false, false, false, ""};

// home and time are members, so they exist before the constructor body uses home.path() and are
// destroyed only after the destructor body has run.
class ReachabilityTest : public ::testing::Test {
protected:
    ReachabilityTest() {
        const auto bundle = home.path() / "bundle";
        std::filesystem::create_directories(bundle);
        // The unnamed stream closes at the end of this statement, so the settings are fully
        // written before the bundle is switched to the directory.
        std::ofstream(bundle / "Settings.json") << R"({"network": {"netTypeHostName": "www.zentrova.test",
                               "routerReachabilityAddress": "https://data.zentrova.test/e"}})";
        foundation::Bundle::resetMainForTesting(bundle);
        // setRadio() changes shared device facts, so without this reset a radio technology from
        // one test would still be set in the next.
        foundation::DeviceInfo::resetForTesting();
        LinkMonitor::shared().setOverrideForTesting(kWifi);
    }
    // The monitor outlives the fixture, so a forced link has to be taken off again or it would
    // leak into later tests.
    ~ReachabilityTest() override { LinkMonitor::shared().setOverrideForTesting(std::nullopt); }

    // Replaces both facts together. Leaving out the version puts it back to 17.0, and std::nullopt
    // means that the device reports no radio technology.
    static void setRadio(std::optional<std::string> technology, std::string version = "17.0") {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.radioAccessTechnology = technology;
            facts.systemVersion = version;
        });
    }

    testsupport::TempHome home;
    testsupport::ManualClockScope time;
};

// Three rules, applied in turn. Without Reachable the answer is NotReachable, whatever else is
// set. With IsWWAN it is ReachableViaWWAN, even if a connection or intervention is required.
// Otherwise a required connection counts as Wi-Fi only if it can come up on demand or on traffic
// without intervention.
TEST_F(ReachabilityTest, StatusFromFlags) {
    struct Case {
        net::ReachabilityFlags flags;
        NetworkStatus expected;
    };
    // For example, Reachable with ConnectionRequired and ConnectionOnDemand gives
    // ReachableViaWiFi. Adding InterventionRequired, or taking ConnectionOnDemand away, turns the
    // same flags into NotReachable.
    const Case cases[] = {
        {0, NetworkStatus::NotReachable},
        {Flag::ConnectionRequired | Flag::IsWWAN, NetworkStatus::NotReachable},
        {Flag::Reachable | Flag::IsWWAN, NetworkStatus::ReachableViaWWAN},
        {Flag::Reachable | Flag::IsWWAN | Flag::ConnectionRequired | Flag::InterventionRequired |
             Flag::IsDirect,
         NetworkStatus::ReachableViaWWAN},
        {Flag::Reachable, NetworkStatus::ReachableViaWiFi},
        {Flag::Reachable | Flag::ConnectionRequired | Flag::ConnectionOnDemand | Flag::InterventionRequired,
         NetworkStatus::NotReachable},
        {Flag::Reachable | Flag::ConnectionRequired | Flag::ConnectionOnTraffic,
         NetworkStatus::ReachableViaWiFi},
        {Flag::Reachable | Flag::ConnectionRequired | Flag::ConnectionOnDemand,
         NetworkStatus::ReachableViaWiFi},
        {Flag::Reachable | Flag::ConnectionRequired, NetworkStatus::NotReachable},
    };
    // The object is needed only to call the member function. The link stays forced to Wi-Fi
    // throughout, so the differing results can come only from the flags passed in.
    auto reachability = Reachability::reachabilityForInternetConnection();
    ASSERT_TRUE(reachability);
    for (const auto& c : cases) {
        EXPECT_EQ(reachability->networkStatusForFlags(c.flags), c.expected) << c.flags;
    }
}

// The line has a fixed width: a group of two and a group of seven, with a dash for each unset
// flag. Letter case matters, since c and C, like D and d, stand for different flags. Reachable
// with IsDirect fills the second place of the first group and the last of the second, giving "-R
// ------d".
TEST_F(ReachabilityTest, FlagStatusLine) {
    EXPECT_EQ(reachabilityFlagStatusLine(0), "Reachability Flag Status: -- ------- networkStatusForFlags");
    EXPECT_EQ(reachabilityFlagStatusLine(Flag::IsWWAN | Flag::Reachable | Flag::TransientConnection |
                                         Flag::ConnectionRequired | Flag::ConnectionOnTraffic |
                                         Flag::InterventionRequired | Flag::ConnectionOnDemand |
                                         Flag::IsLocalAddress | Flag::IsDirect),
              "Reachability Flag Status: WR tcCiDld networkStatusForFlags");
    EXPECT_EQ(reachabilityFlagStatusLine(Flag::Reachable | Flag::IsDirect),
              "Reachability Flag Status: -R ------d networkStatusForFlags");
}

// One object is asked again after each override, with no notifier started and no run loop turn, so
// the status has to be read from the link at call time rather than kept from creation.
TEST_F(ReachabilityTest, StatusAndConnectionRequiredFollowTheLink) {
    auto host = Reachability::reachabilityWithHostName("https://data.zentrova.test/e");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);
    LinkMonitor::shared().setOverrideForTesting(kCellular);
    EXPECT_EQ(host->currentReachabilityStatus(), NetworkStatus::ReachableViaWWAN);
    LinkMonitor::shared().setOverrideForTesting(kOffline);
    EXPECT_EQ(host->currentReachabilityStatus(), NetworkStatus::NotReachable);
    // Being offline is not the same as needing a connection: this follows the third link field,
    // which kOffline leaves false.
    EXPECT_FALSE(host->connectionRequired());
    LinkMonitor::shared().setOverrideForTesting(LinkState{true, false, true, "ppp0"});
    EXPECT_TRUE(host->connectionRequired());
}

// The factories report an unusable target by returning an empty pointer, so callers must test the
// result before using it.
TEST_F(ReachabilityTest, NoHandleGivesNoObject) {
    EXPECT_FALSE(Reachability::reachabilityWithHostName(""));
    EXPECT_FALSE(Reachability::reachabilityWithAddress(nullptr));
    // Only the family is filled in; port and address stay zero, and that is still enough to get an
    // object.
    sockaddr_in six{};
    six.sin_family = AF_INET;
    EXPECT_TRUE(Reachability::reachabilityWithAddress(reinterpret_cast<const sockaddr*>(&six)));
}

TEST_F(ReachabilityTest, NotifierPostsWithTheAppsObjectOnTheMainThread) {
    auto reachability = Reachability::reachabilityForInternetConnection();
    std::vector<const void*> objects;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        "kNetworkReachabilityChangedNotification", [&](const foundation::Notification& n) {
            // These checks run inside the handler, because the delivering thread can be seen only
            // there.
            EXPECT_TRUE(RunLoop::isMainThread());
            EXPECT_TRUE(n.userInfo.is_null());
            objects.push_back(n.object);
        });
    ASSERT_TRUE(reachability->startNotifier());
    // Kept apart from runPending() on purpose: the handler is expected to have run only once the
    // main loop's pending work is done.
    LinkMonitor::shared().setOverrideForTesting(kOffline);
    RunLoop::main().runPending();
    // Exactly one entry also shows that startNotifier() posts nothing of its own. The assertion
    // guards the objects[0] access below.
    ASSERT_EQ(objects, (std::vector<const void*>{reachability.get()}));
    EXPECT_EQ(Reachability::fromNotificationObject(objects[0]), reachability);

    reachability->stopNotifier();
    // Going from offline back to Wi-Fi is a real change, so the missing second entry is due to
    // stopNotifier() and not to an unchanged link.
    LinkMonitor::shared().setOverrideForTesting(kWifi);
    RunLoop::main().runPending();
    EXPECT_EQ(objects.size(), 1u);
}

// A notification's object is an untyped pointer that may lead to an int or to a destroyed object,
// so it has to be matched by address against live objects before anything is read through it.
TEST_F(ReachabilityTest, OnlyLiveReachabilitiesAreRecognised) {
    auto reachability = Reachability::reachabilityForInternetConnection();
    const void* address = reachability.get();
    int other = 0;
    EXPECT_EQ(Reachability::fromNotificationObject(address), reachability);
    EXPECT_FALSE(Reachability::fromNotificationObject(reachability->reachabilityRef().get()));
    EXPECT_FALSE(Reachability::fromNotificationObject(&other));
    EXPECT_FALSE(Reachability::fromNotificationObject(nullptr));
    // The pointers returned by the lookups above were temporaries, so this drops the last owner.
    // The lookup must not keep objects alive itself, or the old address would still be recognised.
    reachability.reset();
    EXPECT_FALSE(Reachability::fromNotificationObject(address));
}

TEST_F(ReachabilityTest, NetTypeNamesTheLink) {
    EXPECT_EQ(Reachability::getNetType(), "Wifi");
    LinkMonitor::shared().setOverrideForTesting(kOffline);
    EXPECT_EQ(Reachability::getNetType(), "no network");

    // On a cellular link the text comes from the radio technology. Without one the answer is "no
    // network", although the link itself is up.
    LinkMonitor::shared().setOverrideForTesting(kCellular);
    setRadio(std::string(foundation::CTRadioAccessTechnologyLTE));
    EXPECT_EQ(Reachability::getNetType(), "4G");
    setRadio(std::nullopt);
    EXPECT_EQ(Reachability::getNetType(), "no network");
}

// The link is still forced to Wi-Fi, so "no network" here comes from the absent host setting
// alone: the new bundle directory holds no Settings.json.
TEST_F(ReachabilityTest, NetTypeWithoutTheHostSettingIsNoNetwork) {
    const auto bundle = home.path() / "empty-bundle";
    std::filesystem::create_directories(bundle);
    foundation::Bundle::resetMainForTesting(bundle);
    EXPECT_EQ(Reachability::getNetType(), "no network");
}

TEST_F(ReachabilityTest, RadioTechnologyTable) {
    using namespace foundation;
    struct Case {
        std::optional<std::string_view> technology;
        std::string version;
        std::string expected;
    };
    // The 5G names also depend on the system version: 14.0 and 14.0.1 give "no network", while
    // 14.1 and a bare "15" are accepted. LTE has no such limit at 12.0, and an unknown or absent
    // technology gives "no network".
    const Case cases[] = {
        {CTRadioAccessTechnologyGPRS, "17.0", "GPRS"},
        {CTRadioAccessTechnologyEdge, "17.0", "2.75G EDGE"},
        {CTRadioAccessTechnologyWCDMA, "17.0", "3G"},
        {CTRadioAccessTechnologyHSDPA, "17.0", "3.5G HSDPA"},
        {CTRadioAccessTechnologyHSUPA, "17.0", "3.5G HSUPA"},
        {CTRadioAccessTechnologyCDMA1x, "17.0", "2G"},
        {CTRadioAccessTechnologyCDMAEVDORev0, "17.0", "3G"},
        {CTRadioAccessTechnologyCDMAEVDORevA, "17.0", "3G"},
        {CTRadioAccessTechnologyCDMAEVDORevB, "17.0", "3G"},
        {CTRadioAccessTechnologyeHRPD, "17.0", "HRPD"},
        {CTRadioAccessTechnologyLTE, "12.0", "4G"},
        {CTRadioAccessTechnologyNRNSA, "14.1", "5G NSA"},
        {CTRadioAccessTechnologyNR, "17.0", "5G"},
        {CTRadioAccessTechnologyNR, "14.0", "no network"},
        {CTRadioAccessTechnologyNRNSA, "14.0.1", "no network"},
        {CTRadioAccessTechnologyNR, "15", "5G"},
        {"CTRadioAccessTechnologySomethingNew", "17.0", "no network"},
        {std::nullopt, "17.0", "no network"},
    };
    // Needed for the getNetType() half of the loop, which would answer "Wifi" for each row on the
    // fixture's default link.
    LinkMonitor::shared().setOverrideForTesting(kCellular);
    for (const auto& c : cases) {
        // Converted by hand so that an absent technology stays absent instead of becoming an empty
        // string.
        std::optional<std::string> technology;
        if (c.technology) {
            technology = std::string(*c.technology);
        }
        EXPECT_EQ(netTypeForRadioAccessTechnology(technology, c.version), c.expected)
            << c.technology.value_or("none") << " " << c.version;
        // The same row is checked again through the device facts, which shows that getNetType()
        // passes both technology and version on to the table.
        setRadio(technology, c.version);
        EXPECT_EQ(Reachability::getNetType(), c.expected)
            << c.technology.value_or("none") << " " << c.version;
    }
}

}  // namespace
