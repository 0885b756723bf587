/*
 * Answers four questions about the device by calling whichever set of functions is installed at
 * that moment. The set sits in one mutex-guarded state per foundation environment and starts out
 * as the platform's own. A query copies the set under the lock and calls its function afterwards;
 * installing or resetting swaps the whole set under the same lock.
 */
#include "core/DeviceIdentity.h"

#include <mutex>

#include "core/MobileInfoHelp.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Environment.h"

namespace {

struct State {
    std::mutex mutex;
    DeviceIdentity::Provider provider = DeviceIdentity::platformProvider();
};

State& state() {
    return foundation::Environment::current().shared<State>(+[] { return std::make_unique<State>(); });
}

// Returns a copy so that the caller runs the provider's function with the mutex released; a
// function that itself called setProvider would otherwise lock a mutex its own thread holds.
DeviceIdentity::Provider current() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.provider;
}

}  // namespace

DeviceIdentity::Provider DeviceIdentity::platformProvider() {
    Provider provider;
    provider.countryCode = [] { return foundation::DeviceInfo::current().regionCode().value_or(""); };
    provider.UUIDStr = [] { return foundation::DeviceInfo::current().identifierForVendor(); };
    provider.IDFAStr = [] { return foundation::DeviceInfo::current().advertisingIdentifier(); };
    provider.deviceTypeStr = [] { return MobileInfoHelp::deviceModelName(); };
    return provider;
}

std::string DeviceIdentity::countryCode() {
    return current().countryCode();
}

std::string DeviceIdentity::UUIDStr() {
    return current().UUIDStr();
}

std::string DeviceIdentity::IDFAStr() {
    return current().IDFAStr();
}

std::string DeviceIdentity::deviceTypeStr() {
    return current().deviceTypeStr();
}

void DeviceIdentity::setProvider(Provider provider) {
    // Gaps are filled before storing because the getters call the functions unchecked, and an
    // empty std::function throws. They are filled from the platform, not from the provider being
    // replaced.
    const Provider fallback = platformProvider();
    if (!provider.countryCode) {
        provider.countryCode = fallback.countryCode;
    }
    if (!provider.UUIDStr) {
        provider.UUIDStr = fallback.UUIDStr;
    }
    if (!provider.IDFAStr) {
        provider.IDFAStr = fallback.IDFAStr;
    }
    if (!provider.deviceTypeStr) {
        provider.deviceTypeStr = fallback.deviceTypeStr;
    }
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.provider = std::move(provider);
}

void DeviceIdentity::resetProvider() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.provider = platformProvider();
}
