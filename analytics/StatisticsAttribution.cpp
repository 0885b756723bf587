/*
 * Routes each attribution read or instruction to the installed provider's function or, where that
 * is empty, to the statistics library's managers. The choice is made anew on each call and
 * separately for each function, so a provider may cover just some of them. The provider and the
 * last white-list flag share one mutex, which is never held while a provider function or the
 * library runs.
 */
#include "analytics/StatisticsAttribution.h"

#include <mutex>

#include "platform/foundation/Environment.h"
#include "statistics/ATAFUserManager.h"
#include "statistics/ATAppFlyerManager.h"

namespace {

struct State {
    std::mutex mutex;
    StatisticsAttribution::Provider provider;
    bool isIpWhite = false;
};

State& state() {
    return foundation::Environment::current().shared<State>(+[] { return std::make_unique<State>(); });
}

// Returns a copy of the function taken under the lock, and the caller runs it after the lock is
// released. A provider function can thus call back into this class without a deadlock, and
// replacing the provider meanwhile doesn't destroy the function being run.
template <typename Member>
auto installed(Member member) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.provider.*member;
}

}  // namespace

// The mapping is asked of the library directly; an installed provider has no say in it.
std::int64_t StatisticsAttribution::channelUserTypeWithLevel(std::int64_t level) {
    return ATAFUserManager::channelUserTypeWith(level);
}

std::int64_t StatisticsAttribution::userType() {
    if (auto read = installed(&Provider::userType)) {
        return read();
    }
    return ATAFUserManager::shareManager().userType();
}

std::int64_t StatisticsAttribution::channelUserType() {
    if (auto read = installed(&Provider::channelUserType)) {
        return read();
    }
    return ATAFUserManager::shareManager().channelUserType();
}

std::optional<std::string> StatisticsAttribution::campaign() {
    if (auto read = installed(&Provider::campaign)) {
        return read();
    }
    return ATAFUserManager::shareManager().campaign();
}

void StatisticsAttribution::setIsIpWhite(bool isIpWhite) {
    {
        // This block must end before installed locks the same mutex, which isn't recursive.
        // Storing first also means that a provider function reading storedIsIpWhite already gets
        // the new flag.
        auto& s = state();
        std::lock_guard lock(s.mutex);
        s.isIpWhite = isIpWhite;
    }
    if (auto tell = installed(&Provider::setIsIpWhite)) {
        tell(isIpWhite);
    } else {
        ATAppFlyerManager::shareManager()->setIsIpWhite(isIpWhite);
    }
}

void StatisticsAttribution::startFirstAppLaunch() {
    if (auto start = installed(&Provider::startFirstAppLaunch)) {
        start();
    } else {
        ATAppFlyerManager::shareManager()->startFirstAppLaunch();
    }
}

void StatisticsAttribution::setProvider(Provider provider) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The whole provider is replaced, not merged: a function left empty in the new one goes back
    // to the library even if the old one had it.
    s.provider = std::move(provider);
}

void StatisticsAttribution::resetProvider() {
    auto& s = state();
    // One lock covers both resets, so no reader finds the old flag after the provider is gone.
    std::lock_guard lock(s.mutex);
    s.provider = {};
    s.isIpWhite = false;
}

bool StatisticsAttribution::storedIsIpWhite() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.isIpWhite;
}
