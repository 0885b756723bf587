/*
 * Reports network changes to one stored callback by listening for reachability notifications from
 * two lazily made monitors. A notification passes from the notification centre to networkChange,
 * which drops foreign senders, reads the sender's present status and hands the callback a single
 * flag. networkStatus answers on demand from the router monitor and needs no registered observer.
 * The state has no lock; it is confined to the main thread, which the monitor and observer methods
 * assert.
 */
#include "statistics/ATReachabilityManager.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/net/Reachability.h"
#include "statistics/ATBasicDataModel.h"

ATReachabilityManager& ATReachabilityManager::sharedManager() {
    return foundation::Environment::current().shared<ATReachabilityManager>(
        +[] { return std::unique_ptr<ATReachabilityManager>(new ATReachabilityManager()); });
}

std::shared_ptr<Reachability> ATReachabilityManager::routerReachability() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Nothing is cached while the URL yields no host, so a later call tries again. Once made, the
    // monitor keeps its host even if the setting changes, until resetForTesting().
    if (!routerReachability_) {
        const auto& url = ATBasicDataModel::sharedManager().url;
        // The monitor wants a host name; the setting is a whole URL.
        if (const auto host = url ? net::Reachability::hostFromURL(*url) : std::nullopt) {
            routerReachability_ = Reachability::reachabilityWithHostName(*host);
        }
    }
    return routerReachability_;
}

std::shared_ptr<Reachability> ATReachabilityManager::hostReachability() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!hostReachability_) {
        hostReachability_ = Reachability::reachabilityForInternetConnection();
    }
    return hostReachability_;
}

void ATReachabilityManager::addNetworkChangeObserver(NetworkChangeBlock block) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Stored before the monitors start, so a change reported during start-up already finds its
    // callback. A second call replaces the earlier callback.
    networkChangeBlock_ = std::move(block);
    observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
        kNetworkReachabilityChangedNotification,
        [this](const foundation::Notification& notification) { networkChange(notification); });
    if (auto host = hostReachability()) {
        (void)host->startNotifier();
    }
    if (auto router = routerReachability()) {
        (void)router->startNotifier();
    }
}

void ATReachabilityManager::removeNetworkChangeObserver() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    observer_.reset();
    // Reads the members rather than the accessors, which would create a monitor merely to stop it.
    if (hostReachability_) {
        hostReachability_->stopNotifier();
    }
    if (routerReachability_) {
        routerReachability_->stopNotifier();
    }
}

void ATReachabilityManager::networkChange(const foundation::Notification& notification) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto reachability = Reachability::fromNotificationObject(notification.object);
    // The null test must come first: a null sender would compare equal to a monitor not yet made
    // and reach the dereference below.
    if (!reachability || (reachability != routerReachability_ && reachability != hostReachability_)) {
        return;
    }
    const NetworkStatus status = reachability->currentReachabilityStatus();
    storedNetworkStatus_ = status;
    if (networkChangeBlock_) {
        networkChangeBlock_(status == NetworkStatus::ReachableViaWiFi ||
                            status == NetworkStatus::ReachableViaWWAN);
    }
}

NetworkStatus ATReachabilityManager::networkStatus() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto router = routerReachability();
    return router ? router->currentReachabilityStatus() : NetworkStatus::NotReachable;
}

void ATReachabilityManager::resetForTesting() {
    // Runs while the monitors are still held; if they were dropped first, stopNotifier() would be
    // skipped.
    removeNetworkChangeObserver();
    routerReachability_.reset();
    hostReachability_.reset();
    networkChangeBlock_ = nullptr;
    storedNetworkStatus_ = NetworkStatus::NotReachable;
}
