#include "platform/sdk/ServiceManager.h"

#include "platform/foundation/ResetHooks.h"

namespace sdk {

ServiceManager& ServiceManager::defaultServiceManager() {
    // Never destroyed: uploads may still read it while the process exits.
    static ServiceManager* manager = [] {
        auto* created = new ServiceManager();
        foundation::registerResetHook([created] { created->setDefaultServiceConfiguration(std::nullopt); });
        return created;
    }();
    return *manager;
}

std::optional<ServiceConfiguration> ServiceManager::defaultServiceConfiguration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

void ServiceManager::setDefaultServiceConfiguration(std::optional<ServiceConfiguration> configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = std::move(configuration);
}

}  // namespace sdk
