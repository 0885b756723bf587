#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/foundation/Environment.h"

namespace foundation {

namespace detail {

// The observer list. Shared with the tokens (weakly) so a token never points at a dead center.
// Entries are shared too: a post works on a snapshot of them, and an entry's `active` flag tells
// the post whether it was removed after the snapshot was taken.
class ObserverRegistry {
public:
    struct Entry {
        std::uint64_t id = 0;
        std::string name;
        const void* object = nullptr;
        NotificationHandler handler;
        std::atomic<bool> active{true};
    };

    std::uint64_t add(std::string_view name, NotificationHandler handler, const void* object) {
        auto entry = std::make_shared<Entry>();
        entry->name = std::string(name);
        entry->object = object;
        entry->handler = std::move(handler);
        std::lock_guard lock(mutex_);
        entry->id = ++lastId_;
        entries_.push_back(entry);
        return entry->id;
    }

    void remove(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
        if (it != entries_.end()) {
            (*it)->active = false;
            entries_.erase(it);
        }
    }

    bool contains(std::uint64_t id) const {
        std::lock_guard lock(mutex_);
        return std::any_of(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
    }

    void removeAll() {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_) {
            e->active = false;
        }
        entries_.clear();
    }

    std::vector<std::shared_ptr<Entry>> matching(const Notification& n) const {
        std::vector<std::shared_ptr<Entry>> result;
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_) {
            const bool nameMatches = e->name.empty() || e->name == n.name;
            const bool objectMatches = e->object == nullptr || e->object == n.object;
            if (nameMatches && objectMatches) {
                result.push_back(e);
            }
        }
        return result;
    }

private:
    mutable std::mutex mutex_;
    std::uint64_t lastId_ = 0;
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace detail

ObserverToken::~ObserverToken() {
    reset();
}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        reset();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ObserverToken::reset() {
    if (id_ == 0) {
        return;
    }
    if (auto registry = registry_.lock()) {
        registry->remove(id_);
    }
    registry_.reset();
    id_ = 0;
}

bool ObserverToken::isRegistered() const {
    if (id_ == 0) {
        return false;
    }
    auto registry = registry_.lock();
    return registry && registry->contains(id_);
}

NotificationCenter& NotificationCenter::defaultCenter() {
    return Environment::current().foundationObject<NotificationCenter>(
        Environment::Foundation::notificationCenter,
        +[] { return std::shared_ptr<NotificationCenter>(new NotificationCenter()); });
}

NotificationCenter::NotificationCenter() : registry_(std::make_shared<detail::ObserverRegistry>()) {}

NotificationCenter::~NotificationCenter() {
    registry_->removeAll();
}

ObserverToken NotificationCenter::addObserver(std::string_view name,
                                              NotificationHandler handler,
                                              const void* object) {
    if (!handler) {
        return {};
    }
    const auto id = registry_->add(name, std::move(handler), object);
    return ObserverToken(registry_, id);
}

void NotificationCenter::post(std::string_view name, const void* object, nlohmann::json userInfo) {
    post(Notification{std::string(name), object, std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    // Keep the registry alive for the whole post, even if a handler destroys this center.
    auto registry = registry_;
    for (const auto& entry : registry->matching(notification)) {
        if (entry->active) {
            entry->handler(notification);
        }
    }
}

}  // namespace foundation
