#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/LinkMonitor.h"

namespace net {

// Posted by a started Reachability when the link changes, with the Reachability as the object and
// no user information.
inline constexpr std::string_view kReachabilityChangedNotification =
    "kNetworkReachabilityChangedNotification";

// The flag bits of a reachability answer, with the platform service's values.
using ReachabilityFlags = std::uint32_t;
namespace ReachabilityFlag {
inline constexpr ReachabilityFlags TransientConnection = 1u << 0;
inline constexpr ReachabilityFlags Reachable = 1u << 1;
inline constexpr ReachabilityFlags ConnectionRequired = 1u << 2;
inline constexpr ReachabilityFlags ConnectionOnTraffic = 1u << 3;
inline constexpr ReachabilityFlags InterventionRequired = 1u << 4;
inline constexpr ReachabilityFlags ConnectionOnDemand = 1u << 5;
inline constexpr ReachabilityFlags IsLocalAddress = 1u << 16;
inline constexpr ReachabilityFlags IsDirect = 1u << 17;
inline constexpr ReachabilityFlags IsWWAN = 1u << 18;
}  // namespace ReachabilityFlag

enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

// Whether a host, an address or the internet at large can be reached, and news when that changes.
//
// On Linux every target follows the machine's link (LinkMonitor): reachable while a non-loopback
// interface is up and holds a default route; over the cellular radio only when the settings or a
// test say the link is cellular. A host name is not looked up: a name query per question would block
// and would tell nothing more about the link. Answers come from the monitor's cached state, so every
// query is cheap and may be made on any thread.
//
// Notifier: startNotifier() subscribes to the monitor; each link change then posts
// kReachabilityChangedNotification on the default NotificationCenter (or calls the callback set with
// setCallback()) on the queue that started it: the main queue when started on the main thread.
// Destroying the object stops its notifier. Made through the factories, held by shared_ptr; all
// members are thread-safe.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    using Callback = std::function<void(ReachabilityFlags flags)>;

    // None for an empty name. Any other text is accepted as the platform's service accepts it (a
    // full URL included); hostFromURL() gives the host of a URL when that is what is wanted.
    [[nodiscard]] static std::shared_ptr<Reachability> withHostName(std::string_view hostName);
    // None unless the address is IPv4 or IPv6.
    [[nodiscard]] static std::shared_ptr<Reachability> withAddress(const sockaddr* address);
    // The all-zero IPv4 address: "the internet" as a target.
    [[nodiscard]] static std::shared_ptr<Reachability> forInternetConnection();
    // "stats.example.com" for "https://stats.example.com:8443/upload?x=1"; none when the text is not
    // a URL with a host.
    [[nodiscard]] static std::optional<std::string> hostFromURL(std::string_view urlText);

    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    [[nodiscard]] ReachabilityFlags flags() const;
    [[nodiscard]] NetworkStatus currentReachabilityStatus() const;
    [[nodiscard]] bool connectionRequired() const;
    // The status a set of flags stands for (the platform's rule).
    [[nodiscard]] static NetworkStatus statusForFlags(ReachabilityFlags flags);

    // With a callback the notifier calls it with the new flags instead of posting the notification;
    // nullptr goes back to posting. Takes effect for the next change.
    void setCallback(Callback callback);
    // Delivers on the calling thread's queue: the main queue on the main thread, the global queue
    // on its threads. False on any other thread (it has no loop to deliver on), or when started.
    bool startNotifier();
    // The same, delivering on `queue`.
    bool startNotifier(std::shared_ptr<foundation::DispatchQueue> queue);
    void stopNotifier();
    [[nodiscard]] bool isNotifying() const;

    // The name given to withHostName(); empty for address targets.
    [[nodiscard]] const std::string& hostName() const { return hostName_; }

private:
    struct Passkey {};

public:
    Reachability(Passkey, std::string hostName);

private:
    void onLinkChange(const LinkState& state);

    const std::string hostName_;
    mutable std::mutex mutex_;
    Callback callback_;
    std::shared_ptr<foundation::DispatchQueue> queue_;
    std::optional<LinkMonitor::ListenerId> listener_;
    std::uint64_t generation_ = 0;
};

}  // namespace net
