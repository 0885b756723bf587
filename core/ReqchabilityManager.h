#pragma once

#include <functional>
#include <memory>

#include "core/Reachability.h"
#include "platform/foundation/NotificationCenter.h"

// Turns reachability change notifications into one Bool callback: is the network usable now.
//
// Sits on two Reachability objects made on first use: `routerReachability` for the settings' router
// address (the full address passed whole as the host name) and `hostReachability` for the internet
// at large. addNetworkChangeObserver() starts only the router's notifier. Every manager observes the
// change notification from any sender, so changes of other managers' objects (the splash's, the
// shared one, the statistics library's) reach it too; networkChange() drops them.
//
// The shared manager lives for the whole run; separately made managers coexist with it. Main thread
// only, like the notifications it receives (notifiers are started on the main thread).
class ReqchabilityManager : public std::enable_shared_from_this<ReqchabilityManager> {
public:
    using NetworkChangeBlock = std::function<void(bool reachable)>;

    // Made once, on first call; the same object afterwards.
    static std::shared_ptr<ReqchabilityManager> sharedManager();
    // Plain creation, for a manager of one's own.
    [[nodiscard]] static std::shared_ptr<ReqchabilityManager> make();

    // Stores the callback (replacing any earlier one), observes the change notification and starts
    // the router's notifier.
    void addNetworkChangeObserver(NetworkChangeBlock block);
    // Stops observing and stops both notifiers; the stored callback stays stored.
    void removeNetworkChangeObserver();
    // The change filter: calls the callback with true for status 1 or 2, false for 0, when the
    // notification's object is one of this manager's two Reachability objects.
    void networkChange(const foundation::Notification& notification);

    // Always computed anew from routerReachability; the stored value is never read back.
    [[nodiscard]] NetworkStatus networkStatus();
    void setNetworkStatus(NetworkStatus status) { networkStatus_ = status; }

    // Made on first use; none when the platform gives no handle (no router address in the settings).
    std::shared_ptr<Reachability> routerReachability();
    std::shared_ptr<Reachability> hostReachability();

    [[nodiscard]] const NetworkChangeBlock& networkChangeBlock() const { return networkChangeBlock_; }
    void setNetworkChangeBlock(NetworkChangeBlock block) { networkChangeBlock_ = std::move(block); }

    // Whether addNetworkChangeObserver() is in force (for tests).
    [[nodiscard]] bool isObserving() const { return observer_.isRegistered(); }

private:
    ReqchabilityManager() = default;

    NetworkStatus networkStatus_ = NetworkStatus::NotReachable;
    std::shared_ptr<Reachability> routerReachability_;
    std::shared_ptr<Reachability> hostReachability_;
    NetworkChangeBlock networkChangeBlock_;
    foundation::ObserverToken observer_;
};
