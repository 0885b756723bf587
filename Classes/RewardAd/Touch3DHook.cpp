/*
 * Keeps a replaceable set of functions per environment, through which the rewarded-ad code reaches
 * the quick actions without depending on their implementation.
 */
#include "Classes/RewardAd/Touch3DHook.h"

#include "platform/foundation/Environment.h"

namespace {

Touch3DHook::Functions& functions() {
    return foundation::Environment::current().shared<Touch3DHook::Functions>(
        +[] { return std::make_unique<Touch3DHook::Functions>(); });
}

}  // namespace

void Touch3DHook::install(Functions f) {
    functions() = std::move(f);
}

// Before install the answer is false.
bool Touch3DHook::isShortcutLaunch() {
    const auto& f = functions();
    return f.isShortcutLaunch && f.isShortcutLaunch();
}

void Touch3DHook::setupShortcutItems() {
    // Does nothing until a function is installed.
    if (const auto& f = functions(); f.setupShortcutItems) {
        f.setupShortcutItems();
    }
}
