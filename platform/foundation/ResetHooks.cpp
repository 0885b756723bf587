#include "platform/foundation/ResetHooks.h"

#include <mutex>
#include <vector>

namespace foundation {

namespace {

struct Hooks {
    std::mutex mutex;
    std::vector<std::function<void()>> hooks;
};

Hooks& hooks() {
    static auto* h = new Hooks();
    return *h;
}

}  // namespace

void registerResetHook(std::function<void()> hook) {
    auto& h = hooks();
    std::lock_guard lock(h.mutex);
    h.hooks.push_back(std::move(hook));
}

void runResetHooks() {
    std::vector<std::function<void()>> copy;
    {
        auto& h = hooks();
        std::lock_guard lock(h.mutex);
        copy = h.hooks;
    }
    // Newest first: a manager made later may depend on one made earlier.
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        (*it)();
    }
}

}  // namespace foundation
