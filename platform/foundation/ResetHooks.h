#pragma once

#include <functional>

namespace foundation {

// Shared managers are single instances kept for the life of the process; tests need each case to
// start from a fresh one. A manager registers a hook when it is first created, and the test
// support runs every hook between cases. The app never calls runResetHooks().
void registerResetHook(std::function<void()> hook);
void runResetHooks();

}  // namespace foundation
