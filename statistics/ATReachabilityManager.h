#pragma once

#include <functional>
#include <memory>

#include "core/Reachability.h"
#include "platform/foundation/NotificationCenter.h"

// Watches the network for the statistics facade and tells it, with one flag, whether the network is
// reachable now.
//
// Two monitors, made on first access: `routerReachability` for the host of the settings' statistics
// URL (the host taken out of the URL; the monitors never look a name up) and `hostReachability` for
// the internet at large. addNetworkChangeObserver() keeps the callback, observes
// kNetworkReachabilityChangedNotification and starts both monitors (host first); each change of
// either monitor then calls the callback with true for status 1 or 2 and false for 0. Changes of
// other Reachability objects are ignored.
//
// One instance per process (`sharedManager`); reset between tests. Main thread only: the monitors
// are started there and deliver there.
class ATReachabilityManager {
public:
    using NetworkChangeBlock = std::function<void(bool reachable)>;

    static ATReachabilityManager& sharedManager();

    void addNetworkChangeObserver(NetworkChangeBlock block);
    // Stops observing and stops both monitors; the callback stays stored.
    void removeNetworkChangeObserver();
    void networkChange(const foundation::Notification& notification);

    // The current status of routerReachability: 0 not reachable, 1 Wi-Fi, 2 cellular.
    [[nodiscard]] NetworkStatus networkStatus();

    // None while the settings hold no URL with a host.
    std::shared_ptr<Reachability> routerReachability();
    std::shared_ptr<Reachability> hostReachability();
    [[nodiscard]] const NetworkChangeBlock& networkChangeBlock() const { return networkChangeBlock_; }
    [[nodiscard]] bool isObserving() const { return observer_.isRegistered(); }

    void resetForTesting();

private:
    ATReachabilityManager() = default;

    std::shared_ptr<Reachability> routerReachability_;
    std::shared_ptr<Reachability> hostReachability_;
    NetworkChangeBlock networkChangeBlock_;
    // Stored as the platform's manager keeps it; nothing reads it.
    NetworkStatus storedNetworkStatus_ = NetworkStatus::NotReachable;
    foundation::ObserverToken observer_;
};
