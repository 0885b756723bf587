#pragma once

#include <sys/socket.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/Reachability.h"

// The status code of every reachability query.
enum class NetworkStatus : int {
    NotReachable = 0,      // also: no handle, or flags that cannot be read
    ReachableViaWiFi = 1,  // reachable, not over the cellular radio (Wi-Fi or wired)
    ReachableViaWWAN = 2,  // reachable over the cellular radio
};

// The notification a started Reachability posts on the default center at each change of its flags,
// with itself as the object and no user information.
inline constexpr std::string_view kNetworkReachabilityChangedNotification =
    "kNetworkReachabilityChangedNotification";

// Whether the network is up, and over which kind of link, for the app's own code.
//
// Wraps one platform reachability handle (`reachabilityRef`), released with the object. Queries are
// synchronous, cheap and may be made from any thread. startNotifier() delivers on the calling
// thread's queue (the app starts notifiers on the main thread): every change then posts
// kNetworkReachabilityChangedNotification with this object. Made by the factories, which answer
// nullptr where the platform gives no handle; held by shared_ptr.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    [[nodiscard]] static std::shared_ptr<Reachability> reachabilityWithHostName(std::string_view hostName);
    [[nodiscard]] static std::shared_ptr<Reachability> reachabilityWithAddress(const sockaddr* hostAddress);
    // reachabilityWithAddress() with the all-zero IPv4 address.
    [[nodiscard]] static std::shared_ptr<Reachability> reachabilityForInternetConnection();

    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    // Installs the change callback and schedules the handle on the calling thread's queue; false when
    // either fails (on a thread that has no queue).
    bool startNotifier();
    void stopNotifier();

    [[nodiscard]] NetworkStatus currentReachabilityStatus() const;
    // Writes the "Reachability Flag Status" diagnostic line, then applies the platform's rule.
    [[nodiscard]] NetworkStatus networkStatusForFlags(net::ReachabilityFlags flags) const;
    [[nodiscard]] bool connectionRequired() const;

    // The current link as a short text: "Wifi", a cellular generation ("4G", "5G NSA", ...) or
    // "no network". Worked out anew on each call.
    [[nodiscard]] static std::string getNetType();

    // The live Reachability a notification names as its object; nullptr for any other object.
    [[nodiscard]] static std::shared_ptr<Reachability> fromNotificationObject(const void* object);

    [[nodiscard]] const std::shared_ptr<net::Reachability>& reachabilityRef() const {
        return reachabilityRef_;
    }

private:
    struct Passkey {};

public:
    Reachability(Passkey, std::shared_ptr<net::Reachability> handle);

private:
    struct LiveObjects;
    [[nodiscard]] static std::shared_ptr<Reachability> make(std::shared_ptr<net::Reachability> handle);

    // The table this object is listed in, kept alive by it: an object may be destroyed after its
    // environment dropped the table (a manager made before the table's first use).
    std::shared_ptr<LiveObjects> liveObjects_;
    std::shared_ptr<net::Reachability> reachabilityRef_;
};

// The text of `key` in the "network" section of the bundle's settings; empty when missing. The
// addresses the reachability objects watch are settings: "routerReachabilityAddress" (a full web
// address of the maker's, ending in "/e") and "netTypeHostName" (a public host name).
[[nodiscard]] std::string networkSetting(std::string_view key);

// The diagnostic line of networkStatusForFlags(), without its trailing line feed:
// "Reachability Flag Status: WR tcCiDld networkStatusForFlags" with '-' for each clear bit.
[[nodiscard]] std::string reachabilityFlagStatusLine(net::ReachabilityFlags flags);

// The link name of a cellular radio access technology, by the table of getNetType(); "no network"
// for none or an unknown one. The 5G names need system version 14.1 or later.
[[nodiscard]] std::string netTypeForRadioAccessTechnology(const std::optional<std::string>& technology,
                                                          std::string_view systemVersion);
