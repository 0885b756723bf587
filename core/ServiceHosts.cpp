/*
 * Picks service hosts by country and remembers most of the picks. A getter passes its role and a
 * choosing function to keptValue(), which runs the function if the role's slot is still empty and
 * returns a copy of the slot. The slots share one mutex and belong to the current environment.
 */
#include "core/ServiceHosts.h"

#include <array>
#include <mutex>
#include <optional>

#include "core/AppSettings.h"
#include "core/DeviceIdentity.h"
#include "platform/foundation/Environment.h"

namespace {

// The values index Kept::values, and Count, which must stay last, gives its size. The data service
// has no entry because its host is not kept.
enum class KeptRole : std::size_t { StoreModule, Configuration, Statistics, Quiz, Palm, FaceService, Count };

struct Kept {
    std::mutex mutex;
    std::array<std::optional<std::string>, static_cast<std::size_t>(KeptRole::Count)> values;
};

// Chosen once per process: a new environment chooses again.
Kept& kept() {
    return foundation::Environment::current().shared<Kept>(+[] { return std::make_unique<Kept>(); });
}

// The first reader chooses while holding the lock, so two first readers agree on one text.
template <typename Choose>
std::string keptValue(KeptRole role, Choose choose) {
    auto& k = kept();
    std::lock_guard lock(k.mutex);
    auto& slot = k.values[static_cast<std::size_t>(role)];
    if (!slot) {
        // Runs under the one non-recursive mutex, so a choosing function must not call another
        // kept getter. An empty text fills the slot like any other; if the function throws, the
        // slot stays empty and the next call chooses again.
        slot = choose();
    }
    return *slot;
}

std::string byCountry(ServiceHostRole role) {
    return ServiceSettings::host(ServiceHosts::setForCountry(), role);
}

}  // namespace

ServiceHostSet ServiceHosts::setForCountry() {
    // The country code is read afresh for each comparison, as the statistics library answers it.
    if (DeviceIdentity::countryCode() == "cn") {
        return ServiceHostSet::Domestic;
    }
    if (DeviceIdentity::countryCode() == "CN") {
        return ServiceHostSet::Domestic;
    }
    return ServiceHostSet::Overseas;
}

std::string ServiceHosts::storeModuleHost() {
    return keptValue(KeptRole::StoreModule, [] { return byCountry(ServiceHostRole::StoreModule); });
}

std::string ServiceHosts::configurationHost() {
    return keptValue(KeptRole::Configuration, [] { return byCountry(ServiceHostRole::Configuration); });
}

std::string ServiceHosts::statisticsEndpoint() {
    return keptValue(KeptRole::Statistics, [] { return byCountry(ServiceHostRole::Statistics); });
}

std::string ServiceHosts::quizHost() {
    return keptValue(KeptRole::Quiz, [] {
        // The switch is consulted only while the slot is empty, so changing it later has no effect
        // until the slot is reset.
        if (isTestService()) {
            return ServiceSettings::host(ServiceHostSet::Overseas, ServiceHostRole::Quiz);
        }
        return byCountry(ServiceHostRole::Quiz);
    });
}

std::string ServiceHosts::palmHost() {
    return keptValue(KeptRole::Palm, [] { return ServiceSettings::palmHost(); });
}

std::string ServiceHosts::faceServiceHost() {
    return keptValue(KeptRole::FaceService, [] { return byCountry(ServiceHostRole::FaceService); });
}

std::string ServiceHosts::dataServiceHost() {
    // Can differ from the kept hosts: if the code changes from "US" to "CN" after the quiz host
    // was chosen, this gives the domestic host while the quiz host stays overseas.
    return byCountry(ServiceHostRole::DataService);
}

void ServiceHosts::resetForTesting() {
    auto& k = kept();
    std::lock_guard lock(k.mutex);
    for (auto& slot : k.values) {
        slot.reset();
    }
}
