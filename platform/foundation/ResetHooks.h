#pragma once

#include <functional>
#include <memory>

namespace foundation {

// Shared managers are single instances kept for the life of the process; tests need each case to
// start from a fresh one. A manager registers a hook when it is first created, and the test
// support runs every hook between cases. The app never calls runResetHooks().
void registerResetHook(std::function<void()> hook);
void runResetHooks();

// The process's one instance of T, made by `make` on first use and dropped by the reset hooks, so
// the first use after a reset makes a fresh one, the way a new process would. `make` is written
// where T's constructor is reachable (the type's own shared()):
//
//   return foundation::resettableInstance<Helper>(+[] { return std::unique_ptr<Helper>(new Helper()); });
//
// The slot is kept for the process. Not thread safe: for managers that live on one thread.
template <typename T>
[[nodiscard]] T& resettableInstance(std::unique_ptr<T> (*make)()) {
    static auto* slot = [] {
        auto* created = new std::unique_ptr<T>();
        registerResetHook([created] { created->reset(); });
        return created;
    }();
    if (!*slot) {
        *slot = make();
    }
    return **slot;
}

}  // namespace foundation
