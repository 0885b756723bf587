/*
 * Turns the monitor's cached link state into platform-style flags and a status, and forwards link
 * changes to a chosen queue. A started object registers a listener with LinkMonitor;
 * onLinkChange() runs on the notifying thread and only queues a block, which later calls the
 * callback or posts the notification. The mutex guards callback, queue, listener id and
 * generation, and the generation lets a queued block notice that the notifier was stopped
 * meanwhile. The target host or address has no influence on the answers.
 */
#include "platform/net/Reachability.h"

#include <netinet/in.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URL.h"

namespace net {

std::shared_ptr<Reachability> Reachability::withHostName(std::string_view hostName) {
    if (hostName.empty()) {
        return nullptr;
    }
    // The constructor is public for make_shared, but its Passkey type is private, which steers
    // callers to the factories. Shared ownership matters because the notifier relies on
    // weak_from_this().
    return std::make_shared<Reachability>(Passkey{}, std::string(hostName));
}

std::shared_ptr<Reachability> Reachability::withAddress(const sockaddr* address) {
    if (!address || (address->sa_family != AF_INET && address->sa_family != AF_INET6)) {
        return nullptr;
    }
    // Only the address family is checked; the address itself is not kept.
    return std::make_shared<Reachability>(Passkey{}, std::string());
}

std::shared_ptr<Reachability> Reachability::forInternetConnection() {
    sockaddr_in zero{};
    zero.sin_family = AF_INET;
    return withAddress(reinterpret_cast<const sockaddr*>(&zero));
}

std::optional<std::string> Reachability::hostFromURL(std::string_view urlText) {
    auto url = URL::parse(urlText);
    if (!url || url->host().empty()) {
        return std::nullopt;
    }
    return url->host();
}

Reachability::Reachability(Passkey, std::string hostName) : hostName_(std::move(hostName)) {}

Reachability::~Reachability() {
    stopNotifier();
}

ReachabilityFlags Reachability::flags() const {
    const LinkState state = LinkMonitor::shared().currentState();
    ReachabilityFlags flags = 0;
    if (state.reachable) {
        flags |= ReachabilityFlag::Reachable;
        // IsWWAN is set only together with Reachable: a reachable cellular link gives 0x40002, an
        // unreachable one 0.
        if (state.cellular) {
            flags |= ReachabilityFlag::IsWWAN;
        }
    }
    if (state.connectionRequired) {
        flags |= ReachabilityFlag::ConnectionRequired;
    }
    return flags;
}

NetworkStatus Reachability::statusForFlags(ReachabilityFlags flags) {
    using namespace ReachabilityFlag;
    if (!(flags & Reachable)) {
        return NetworkStatus::NotReachable;
    }
    // Tested before ConnectionRequired, so a cellular link counts as reachable even if it must
    // first be dialled.
    if (flags & IsWWAN) {
        return NetworkStatus::ReachableViaWWAN;
    }
    if (!(flags & ConnectionRequired)) {
        return NetworkStatus::ReachableViaWiFi;
    }
    // Reachable with ConnectionRequired (0x6) falls through to NotReachable; adding
    // ConnectionOnDemand (0x26) gives Wi-Fi, and adding InterventionRequired as well (0x36) gives
    // NotReachable again.
    if ((flags & (ConnectionOnTraffic | ConnectionOnDemand)) && !(flags & InterventionRequired)) {
        return NetworkStatus::ReachableViaWiFi;
    }
    return NetworkStatus::NotReachable;
}

NetworkStatus Reachability::currentReachabilityStatus() const {
    return statusForFlags(flags());
}

bool Reachability::connectionRequired() const {
    return (flags() & ReachabilityFlag::ConnectionRequired) != 0;
}

void Reachability::setCallback(Callback callback) {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
}

bool Reachability::startNotifier() {
    if (foundation::RunLoop::isMainThread()) {
        // The queue is not owned here, so the shared_ptr gets a deleter that does nothing.
        return startNotifier(std::shared_ptr<foundation::DispatchQueue>(&foundation::DispatchQueue::main(),
                                                                        [](foundation::DispatchQueue*) {}));
    }
    if (foundation::DispatchQueue::current() == &foundation::DispatchQueue::global()) {
        return startNotifier(std::shared_ptr<foundation::DispatchQueue>(&foundation::DispatchQueue::global(),
                                                                        [](foundation::DispatchQueue*) {}));
    }
    return false;
}

bool Reachability::startNotifier(std::shared_ptr<foundation::DispatchQueue> queue) {
    if (!queue) {
        return false;
    }
    std::lock_guard lock(mutex_);
    if (listener_) {
        return false;
    }
    queue_ = std::move(queue);
    ++generation_;
    // A strong pointer in the listener would keep this object alive from inside the monitor, and
    // the destructor that unsubscribes would never run.
    std::weak_ptr<Reachability> weak = weak_from_this();
    // The monitor's lock is taken here while mutex_ is held. This cannot deadlock with
    // onLinkChange() as long as the monitor calls listeners with its own lock released.
    listener_ = LinkMonitor::shared().addListener([weak](const LinkState& state) {
        if (auto self = weak.lock()) {
            self->onLinkChange(state);
        }
    });
    return true;
}

void Reachability::stopNotifier() {
    std::optional<LinkMonitor::ListenerId> listener;
    {
        std::lock_guard lock(mutex_);
        // Taking the id out under the lock means that of several stop calls only one removes the
        // listener; the others find none.
        listener = std::exchange(listener_, std::nullopt);
        queue_.reset();
        ++generation_;
    }
    if (listener) {
        LinkMonitor::shared().removeListener(*listener);
    }
}

bool Reachability::isNotifying() const {
    std::lock_guard lock(mutex_);
    return listener_.has_value();
}

void Reachability::onLinkChange(const LinkState&) {
    std::shared_ptr<foundation::DispatchQueue> queue;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (!listener_ || !queue_) {
            return;
        }
        queue = queue_;
        // Starting and stopping each raise the number. A block queued at generation 1 is dropped
        // after a stop (2), and also after a restart (3).
        generation = generation_;
    }
    std::weak_ptr<Reachability> weak = weak_from_this();
    queue->async([weak, generation] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        Callback callback;
        {
            std::lock_guard lock(self->mutex_);
            // Stopped (or restarted) since the change was seen.
            if (self->generation_ != generation || !self->listener_) {
                return;
            }
            // Copied so that it runs without the lock; the callback may then call stopNotifier()
            // or setCallback() itself.
            callback = self->callback_;
        }
        if (callback) {
            // The flags are read at delivery, so after several quick changes a callback sees the
            // latest state, perhaps the same one twice.
            callback(self->flags());
        } else {
            foundation::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification,
                                                                 self.get());
        }
    });
}

}  // namespace net
