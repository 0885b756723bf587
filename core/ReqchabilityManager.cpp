/*
 * Feeds changes of two lazily made Reachability objects into one stored callback.
 * addNetworkChangeObserver() registers for the change notification and starts the router's
 * notifier; each notification then passes through networkChange(), which lets through those sent
 * by this manager's own objects. The work is bound to the main thread, which is why the members
 * need no lock.
 */
#include "core/ReqchabilityManager.h"

#include <mutex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

std::shared_ptr<ReqchabilityManager> ReqchabilityManager::sharedManager() {
    return foundation::Environment::current().sharedPointer<ReqchabilityManager>(+[] { return make(); });
}

std::shared_ptr<ReqchabilityManager> ReqchabilityManager::make() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The constructor is private, so std::make_shared could not call it. Shared ownership is
    // required, because addNetworkChangeObserver() uses weak_from_this().
    return std::shared_ptr<ReqchabilityManager>(new ReqchabilityManager());
}

std::shared_ptr<Reachability> ReqchabilityManager::routerReachability() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A failed creation is not remembered: the pointer stays null, and the next call reads the
    // setting and tries again.
    if (!routerReachability_) {
        routerReachability_ =
            Reachability::reachabilityWithHostName(networkSetting("routerReachabilityAddress"));
    }
    return routerReachability_;
}

std::shared_ptr<Reachability> ReqchabilityManager::hostReachability() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!hostReachability_) {
        hostReachability_ = Reachability::reachabilityForInternetConnection();
    }
    return hostReachability_;
}

void ReqchabilityManager::addNetworkChangeObserver(NetworkChangeBlock block) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    networkChangeBlock_ = std::move(block);
    // One observation per manager: a second registration replaces the callback and must not make
    // each change call it twice.
    std::weak_ptr<ReqchabilityManager> weak = weak_from_this();
    observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
        kNetworkReachabilityChangedNotification, [weak](const foundation::Notification& notification) {
            if (auto self = weak.lock()) {
                self->networkChange(notification);
            }
        });
    if (auto router = routerReachability()) {
        // A false result (no queue on this thread) is ignored: the callback then never fires.
        (void)router->startNotifier();
    }
}

void ReqchabilityManager::removeNetworkChangeObserver() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Dropped first, so this manager no longer observes while the notifiers are being stopped. A
    // later addNetworkChangeObserver() registers afresh.
    observer_.reset();
    if (auto host = hostReachability()) {
        host->stopNotifier();
    }
    if (auto router = routerReachability()) {
        router->stopNotifier();
    }
}

void ReqchabilityManager::networkChange(const foundation::Notification& notification) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto reachability = Reachability::fromNotificationObject(notification.object);
    if (!reachability) {
        return;
    }
    const NetworkStatus status = reachability->currentReachabilityStatus();
    // Compares the members, not the accessors, so a foreign notification does not create either
    // object. A member still null cannot match, because `reachability` is not null here.
    if (reachability != routerReachability_ && reachability != hostReachability_) {
        return;
    }
    if (networkChangeBlock_) {
        networkChangeBlock_(status == NetworkStatus::ReachableViaWiFi ||
                            status == NetworkStatus::ReachableViaWWAN);
    }
}

NetworkStatus ReqchabilityManager::networkStatus() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Works without a started notifier, since the flags are queried directly.
    auto router = routerReachability();
    return router ? router->currentReachabilityStatus() : NetworkStatus::NotReachable;
}
