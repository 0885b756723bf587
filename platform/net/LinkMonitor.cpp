/*
 * Works out from the kernel's interface files and route tables whether a usable default route
 * exists, caches the answer and tells listeners when it changes. The constructor takes a first
 * reading before it starts the thread, which then sleeps in waitFor() and calls
 * refreshFromSystem() after link or route events, or at intervals when it has no netlink socket.
 * The cached state, the test override and the listener map share one mutex, and listeners are
 * called with it released. While an override is set, kernel readings are still stored underneath
 * but are neither returned nor announced.
 */
#include "platform/net/LinkMonitor.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"

namespace net {

namespace {

constexpr unsigned kInterfaceUp = 0x1;        // IFF_UP
constexpr unsigned kInterfaceLoopback = 0x8;  // IFF_LOOPBACK
constexpr unsigned kRouteUp = 0x1;            // RTF_UP
constexpr unsigned kRouteReject = 0x200;      // RTF_REJECT

// Without netlink the state is re-read this often.
constexpr int kPollFallbackMilliseconds = 5000;

// Accepts hex with or without the 0x prefix, and only when the whole text is a number: "0x1003"
// gives 4099. An empty text, which readFirstLine() returns for a file it cannot open, gives none.
std::optional<unsigned> parseHex(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string readFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Interfaces that are administratively up, have a working link (operstate "up", or "unknown" for
// devices that do not report one, like tunnels) and are not loopback.
std::set<std::string> usableInterfaces(const std::filesystem::path& sysClassNet) {
    std::set<std::string> usable;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop ends and
    // the interfaces found so far are returned, which may be none.
    for (std::filesystem::directory_iterator it(sysClassNet, error), end; !error && it != end;
         it.increment(error)) {
        const auto flags = parseHex(readFirstLine(it->path() / "flags"));
        if (!flags) {
            continue;
        }
        const std::string operstate = readFirstLine(it->path() / "operstate");
        // Flags 0x9 (up and loopback) fail this test; 0x1003 is up and not loopback, so operstate
        // decides.
        if ((*flags & kInterfaceUp) && !(*flags & kInterfaceLoopback) &&
            (operstate == "up" || operstate == "unknown")) {
            usable.insert(it->path().filename().string());
        }
    }
    return usable;
}

// Interfaces that carry a default route, in table order.
std::vector<std::string> defaultRouteInterfaces(const std::filesystem::path& procNet) {
    std::vector<std::string> interfaces;
    {
        std::ifstream in(procNet / "route");
        std::string line;
        std::getline(in, line);  // column titles
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string iface, destination, gateway, flagsText, refCount, use, metric, mask;
            if (!(fields >> iface >> destination >> gateway >> flagsText >> refCount >> use >> metric >>
                  mask)) {
                continue;
            }
            const unsigned flags = parseHex(flagsText).value_or(0);
            if (destination == "00000000" && mask == "00000000" && (flags & kRouteUp) &&
                !(flags & kRouteReject)) {
                interfaces.push_back(iface);
            }
        }
    }
    {
        std::ifstream in(procNet / "ipv6_route");
        std::string line;
        // This table has no title line, so reading starts with the first row.
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flagsText,
                iface;
            if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >>
                  refCount >> use >> flagsText >> iface)) {
                continue;
            }
            const unsigned flags = parseHex(flagsText).value_or(0);
            // The address is 32 hex digits without colons and the prefix length is hex too, so
            // ::/0 reads as 32 zeros and "00". Flags 00000201 would be up but rejecting, and are
            // passed over.
            if (destination == std::string(32, '0') && prefix == "00" && (flags & kRouteUp) &&
                !(flags & kRouteReject)) {
                interfaces.push_back(iface);
            }
        }
    }
    return interfaces;
}

bool cellularFromSettings() {
    const auto& settings = foundation::Bundle::main()->settings();
    const auto network = settings.find("network");
    if (network == settings.end() || !network->is_object()) {
        return false;
    }
    const auto linkType = network->find("linkType");
    return linkType != network->end() && linkType->is_string() && linkType->get<std::string>() == "cellular";
}

}  // namespace

LinkState LinkMonitor::readSystemState(const std::filesystem::path& sysClassNet,
                                       const std::filesystem::path& procNet) {
    LinkState state;
    const auto usable = usableInterfaces(sysClassNet);
    // Table order decides, IPv4 before IPv6, and the metric plays no part. With default routes on
    // eth0 (down) and then wlan0 (up), the answer is wlan0.
    for (const auto& iface : defaultRouteInterfaces(procNet)) {
        if (usable.count(iface)) {
            state.reachable = true;
            state.interfaceName = iface;
            break;
        }
    }
    return state;
}

LinkMonitor& LinkMonitor::shared() {
    // The constructor is private, so the object is made by a lambda inside this member, which has
    // access; the unary plus turns it into a plain function pointer.
    return foundation::Environment::current().shared<LinkMonitor>(
        +[] { return std::unique_ptr<LinkMonitor>(new LinkMonitor()); });
}

LinkMonitor::LinkMonitor() {
    cellularSetting_ = cellularFromSettings();
    // No lock is needed for these writes because the thread does not exist yet. That also means
    // the first currentState() call already finds a real reading.
    systemState_ = readSystemState();
    systemState_.cellular = systemState_.reachable && cellularSetting_;
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        stopPipe_[0] = stopPipe_[1] = -1;
    }
    // Started last, since monitor() uses the stop pipe, the cached state and the cellular setting
    // from its first moments.
    thread_ = std::thread([this] { monitor(); });
}

LinkMonitor::~LinkMonitor() {
    if (stopPipe_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(stopPipe_[1], &byte, 1);
        // The pipe ends may be closed only after the join, because the thread polls the read end
        // until it leaves monitor().
        thread_.join();
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
    } else {
        // Without a way to wake it the thread cannot be stopped; it only reads files and sockets.
        thread_.detach();
    }
}

// Also watches the stop pipe, so even a wait without time-out ends when the destructor writes its
// byte.
bool LinkMonitor::waitFor(int fd, int timeoutMilliseconds) {
    pollfd entries[2] = {{stopPipe_[0], POLLIN, 0}, {fd, POLLIN, 0}};
    const nfds_t count = fd >= 0 ? 2 : 1;
    if (::poll(entries, count, timeoutMilliseconds) < 0) {
        // A failed poll, for instance one interrupted by a signal, counts as an ordinary wake-up;
        // true therefore does not prove that fd is readable.
        return true;
    }
    // The stop byte is never read, so the pipe stays readable and later calls return false at
    // once.
    return !(entries[0].revents & (POLLIN | POLLHUP));
}

LinkState LinkMonitor::currentState() const {
    std::lock_guard lock(mutex_);
    return override_.value_or(systemState_);
}

LinkMonitor::ListenerId LinkMonitor::addListener(Listener listener) {
    std::lock_guard lock(mutex_);
    // Ids count upward and are not handed out again, so removing an old id cannot hit a newer
    // listener.
    const ListenerId id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void LinkMonitor::removeListener(ListenerId id) {
    std::lock_guard lock(mutex_);
    listeners_.erase(id);
}

void LinkMonitor::setOverrideForTesting(std::optional<LinkState> state) {
    LinkState before;
    LinkState after;
    {
        std::lock_guard lock(mutex_);
        // Compares what callers see before and after, so setting an override equal to the current
        // kernel state, or clearing such a one, notifies nobody.
        before = override_.value_or(systemState_);
        override_ = std::move(state);
        after = override_.value_or(systemState_);
    }
    if (before != after) {
        notify(after);
    }
}

void LinkMonitor::simulateChangeForTesting() {
    notify(currentState());
}

void LinkMonitor::notify(const LinkState& state) {
    // Listeners are copied and called with the mutex released, because it is not recursive and a
    // listener may call currentState() or removeListener(). In return, a listener removed during
    // this call can still be called once more.
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, listener] : listeners_) {
            listeners.push_back(listener);
        }
    }
    for (const auto& listener : listeners) {
        listener(state);
    }
}

void LinkMonitor::refreshFromSystem() {
    // The files are read before the lock is taken, so currentState() does not wait for file
    // access.
    LinkState fresh = readSystemState();
    fresh.cellular = fresh.reachable && cellularSetting_;
    bool changed = false;
    LinkState visible;
    {
        std::lock_guard lock(mutex_);
        // The interface name is part of the comparison: moving from eth0 to wlan0 is announced
        // even though both states are reachable.
        changed = fresh != systemState_ && !override_;
        systemState_ = fresh;
        visible = override_.value_or(systemState_);
    }
    if (changed) {
        notify(visible);
    }
}

void LinkMonitor::monitor() {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    bool subscribed = false;
    if (fd >= 0) {
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
        // Binding with the group mask is what subscribes the socket; if it fails, no events would
        // arrive and the timed loop below takes over.
        subscribed = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    if (!subscribed) {
        if (fd >= 0) {
            ::close(fd);
        }
        while (waitFor(-1, kPollFallbackMilliseconds)) {
            refreshFromSystem();
        }
        return;
    }

    // The messages are only a signal and their contents are thrown away, so one cut off at the
    // buffer's size loses nothing that is used.
    std::vector<char> buffer(16384);
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        if (!waitFor(fd, -1)) {
            break;
        }
        // Asks again without waiting, since waitFor() also returns true after a failed poll;
        // without a real event the loop goes back to sleep.
        if (::poll(&entry, 1, 0) <= 0) {
            continue;
        }
        if (entry.revents & POLLNVAL) {
            // The socket is gone: fall back to reading the state now and then.
            while (waitFor(-1, kPollFallbackMilliseconds)) {
                refreshFromSystem();
            }
            return;
        }
        // Drain every queued event, then read the state once for the whole burst.
        while (::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT) > 0) {
        }
        refreshFromSystem();
    }
    ::close(fd);
}

}  // namespace net
