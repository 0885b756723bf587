/*
 * Holds one optional configuration behind a mutex; readers get a copy that shares the credentials
 * provider, so a configuration already fetched keeps its region and provider when a later call
 * installs another.
 */
#include "platform/sdk/ServiceManager.h"

#include "platform/foundation/Environment.h"

namespace sdk {

ServiceManager& ServiceManager::defaultServiceManager() {
    return foundation::Environment::current().shared<ServiceManager>(
        +[] { return std::unique_ptr<ServiceManager>(new ServiceManager()); });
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
