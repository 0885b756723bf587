/*
 * Checks how the link state is worked out from the kernel's files and how the shared monitor
 * announces changes to it. Most tests write interfaces and routes into a fake directory tree and
 * read it back through a static function, so the machine's real network plays no part. The last
 * test uses the process-wide monitor instead, and so has to remove its listener and clear its
 * override before it ends.
 */
#include "platform/net/LinkMonitor.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

using net::LinkMonitor;
using net::LinkState;

namespace {

// A fake /sys/class/net and /proc/net to read the kernel's view from.
class FakeKernel {
public:
    explicit FakeKernel(const std::filesystem::path& root) : sys_(root / "sys"), proc_(root / "proc") {
        std::filesystem::create_directories(sys_);
        std::filesystem::create_directories(proc_);
        // The IPv4 table begins with a heading line, as the kernel's does; the IPv6 table has none
        // and starts out empty.
        write(proc_ / "route",
              "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");
        write(proc_ / "ipv6_route", "");
    }

    // Overwrites both files, so a second call for the same name would replace its state, while the
    // route methods add lines.
    void interface(const std::string& name, const std::string& flags, const std::string& operstate) {
        std::filesystem::create_directories(sys_ / name);
        write(sys_ / name / "flags", flags + "\n");
        write(sys_ / name / "operstate", operstate + "\n");
    }
    void ipv4Route(const std::string& iface,
                   const std::string& destination,
                   const std::string& flags,
                   const std::string& mask) {
        append(proc_ / "route",
               iface + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t0\t" + mask + "\t0\t0\t0\n");
    }
    // The prefix length is two hex digits, so "00" with an all-zero destination is the default
    // route. The two other zero addresses are the source and the next hop.
    void ipv6Route(const std::string& iface,
                   const std::string& destination,
                   const std::string& prefix,
                   const std::string& flags) {
        append(proc_ / "ipv6_route", destination + " " + prefix + " " + std::string(32, '0') + " 00 " +
                                         std::string(32, '0') + " 00000400 00000002 00000000 " + flags +
                                         "     " + iface + "\n");
    }
    [[nodiscard]] LinkState read() const { return LinkMonitor::readSystemState(sys_, proc_); }

private:
    static void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }
    static void append(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::app) << text;
    }
    std::filesystem::path sys_;
    std::filesystem::path proc_;
};

class LinkMonitorTest : public ::testing::Test {
protected:
    // Must stay above `kernel`: members are built in the order they are declared, and the kernel's
    // initializer uses this path.
    testsupport::TempHome home;
    FakeKernel kernel{home.path()};
};

TEST_F(LinkMonitorTest, ReachableWithAnUpInterfaceHoldingTheDefaultRoute) {
    kernel.interface("lo", "0x9", "unknown");
    kernel.interface("eth0", "0x1003", "up");
    kernel.ipv4Route("eth0", "000200C0", "0001", "00FFFFFF");
    kernel.ipv4Route("eth0", "00000000", "0003", "00000000");
    const LinkState state = kernel.read();
    EXPECT_TRUE(state.reachable);
    EXPECT_EQ(state.interfaceName, "eth0");
    EXPECT_FALSE(state.cellular);
}

TEST_F(LinkMonitorTest, NotReachableWithoutAUsableDefaultRoute) {
    kernel.interface("lo", "0x9", "unknown");
    kernel.interface("eth0", "0x1003", "up");
    // 0x1002 lacks the lowest bit, IFF_UP, which 0x1003 has, so the default route given to wlan0
    // below cannot be used.
    kernel.interface("wlan0", "0x1002", "down");
    kernel.ipv4Route("eth0", "000200C0", "0001", "00FFFFFF");        // only the local subnet
    kernel.ipv4Route("wlan0", "00000000", "0003", "00000000");       // default route on a link that is down
    kernel.ipv4Route("lo", "00000000", "0001", "00000000");          // loopback never counts
    kernel.ipv6Route("lo", std::string(32, '0'), "00", "00200200");  // the kernel's "unreachable" default
    EXPECT_FALSE(kernel.read().reachable);
}

TEST_F(LinkMonitorTest, AnIPv6DefaultRouteIsEnough) {
    // A tunnel commonly reports "unknown" as its operating state, so that word must not be taken
    // for down.
    kernel.interface("tun0", "0x1091", "unknown");
    kernel.ipv6Route("tun0", std::string(32, '0'), "00", "00000003");
    const LinkState state = kernel.read();
    EXPECT_TRUE(state.reachable);
    EXPECT_EQ(state.interfaceName, "tun0");
}

TEST_F(LinkMonitorTest, MissingFilesReadAsNotReachable) {
    EXPECT_FALSE(LinkMonitor::readSystemState(home.path() / "none", home.path() / "none").reachable);
}

TEST_F(LinkMonitorTest, OverrideIsSeenAndAnnouncedOnlyWhenItChangesTheState) {
    auto& monitor = LinkMonitor::shared();
    std::mutex mutex;
    std::vector<LinkState> heard;
    const auto id = monitor.addListener([&](const LinkState& state) {
        std::lock_guard lock(mutex);
        heard.push_back(state);
    });

    monitor.setOverrideForTesting(LinkState{false, false, false, ""});
    monitor.setOverrideForTesting(LinkState{false, false, false, ""});
    EXPECT_FALSE(monitor.currentState().reachable);
    monitor.setOverrideForTesting(LinkState{true, true, false, "wwan0"});
    EXPECT_TRUE(monitor.currentState().cellular);
    monitor.simulateChangeForTesting();
    // Removed before the override is cleared; otherwise the return to the machine's real link
    // could be recorded as one more change.
    monitor.removeListener(id);
    monitor.setOverrideForTesting(std::nullopt);

    std::lock_guard lock(mutex);
    // The first override may or may not differ from this machine's link; the repeat never does.
    ASSERT_GE(heard.size(), 2u);
    // Two entries come from the cellular override and the simulated change. A third is present
    // when the first offline override differed from the real link. The lower bound also makes
    // size() - 2 a valid index below.
    ASSERT_LE(heard.size(), 3u);
    EXPECT_EQ(heard[heard.size() - 2], (LinkState{true, true, false, "wwan0"}));
    EXPECT_EQ(heard.back(), (LinkState{true, true, false, "wwan0"}))
        << "a simulated change repeats the state";
}

}  // namespace
