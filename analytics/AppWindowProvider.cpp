/*
 * Keeps the one shared provider behind a mutex: reading it takes only the lock, while installing
 * it also requires the main thread.
 */
#include "analytics/AppWindowProvider.h"

#include <mutex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetHooks.h"

namespace {

struct Slot {
    std::mutex mutex;
    std::shared_ptr<AppWindowProvider> provider;
};

Slot& slot() {
    // Created on first use and not deleted, because the reset hook keeps the raw pointer. A reset
    // empties the provider but leaves the slot usable.
    static Slot* shared = [] {
        auto* created = new Slot();
        foundation::registerResetHook([created] {
            std::lock_guard lock(created->mutex);
            created->provider.reset();
        });
        return created;
    }();
    return *shared;
}

}  // namespace

std::shared_ptr<AppWindowProvider> AppWindowProvider::shared() {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    return s.provider;
}

void AppWindowProvider::setShared(std::shared_ptr<AppWindowProvider> provider) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    s.provider = std::move(provider);
}
