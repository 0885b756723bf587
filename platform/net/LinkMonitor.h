#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace net {

// What the machine's network link looks like right now.
struct LinkState {
    // A usable path to the internet exists: a non-loopback interface that is up and running holds a
    // default route (IPv4 or IPv6).
    bool reachable = false;
    // That link is a cellular radio. Linux cannot tell a phone's radio from Wi-Fi on its own, so this
    // comes from the settings (section "network", "linkType": "cellular", read once at start-up) or
    // from a test.
    bool cellular = false;
    // A connection must be brought up before traffic flows (a dial-on-demand link). Never set by the
    // kernel reading; tests may set it.
    bool connectionRequired = false;
    // The interface of the default route, when reachable ("eth0", "wlan0").
    std::string interfaceName;

    bool operator==(const LinkState&) const = default;
};

// The process-wide view of the network link, behind every Reachability.
//
// One monitor thread listens on a netlink socket for link and route changes (RTMGRP_LINK,
// RTMGRP_IPV4_ROUTE, RTMGRP_IPV6_ROUTE); on each event it re-reads /sys/class/net and the kernel's
// route tables, and when the state differs from the last one it tells the listeners. When no netlink
// socket can be had (some sandboxes), it re-reads every few seconds instead. currentState() only
// reads the cached state: asking is never a blocking query.
//
// Listeners run on the monitor thread (or on the thread that changed the test override); they must
// hand work to their own queue. All members are thread-safe.
class LinkMonitor {
public:
    using Listener = std::function<void(const LinkState& state)>;
    using ListenerId = std::uint64_t;

    // Created, and the monitor thread started, on first use. Never destroyed.
    static LinkMonitor& shared();

    // The override when one is set, else the last state read from the kernel.
    [[nodiscard]] LinkState currentState() const;

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);

    // Replaces the kernel's answer until cleared with none; listeners hear of it when the state
    // seen through currentState() changes. The test support clears it between cases.
    void setOverrideForTesting(std::optional<LinkState> state);
    // Tells every listener, as a kernel event would, even when the state did not change.
    void simulateChangeForTesting();

    // Reads the kernel's view: interfaces from `sysClassNet` (flags of each), default routes from
    // `procNet`/route and `procNet`/ipv6_route. Public so it can be tested on prepared folders.
    [[nodiscard]] static LinkState readSystemState(
        const std::filesystem::path& sysClassNet = "/sys/class/net",
        const std::filesystem::path& procNet = "/proc/net");

    // Stops and joins the watching thread.
    ~LinkMonitor();

private:
    LinkMonitor();
    void monitor();
    // Sleeps until `fd` is readable or the timeout (-1: none) passes; false once the monitor stops.
    bool waitFor(int fd, int timeoutMilliseconds);
    void refreshFromSystem();
    void notify(const LinkState& state);

    mutable std::mutex mutex_;
    LinkState systemState_;
    std::optional<LinkState> override_;
    bool cellularSetting_ = false;
    std::map<ListenerId, Listener> listeners_;
    ListenerId nextId_ = 1;
    // Written once to wake the watching thread when the monitor goes.
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace net
