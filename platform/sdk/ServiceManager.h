#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sdk/CognitoCredentialsProvider.h"

namespace sdk {

// What every object-store client of the SDK uses: the service's region and where its credentials
// come from. A value type.
struct ServiceConfiguration {
    std::string region;
    std::shared_ptr<const CognitoCredentialsProvider> credentialsProvider;
};

// The SDK's service manager: the default configuration that the app installs once at launch and
// that the object-store clients read on every transfer.
//
// A single instance in the environment; tests get a fresh one per case. Thread-safe.
class ServiceManager {
public:
    static ServiceManager& defaultServiceManager();

    // None until the app installs one.
    [[nodiscard]] std::optional<ServiceConfiguration> defaultServiceConfiguration() const;
    void setDefaultServiceConfiguration(std::optional<ServiceConfiguration> configuration);

private:
    ServiceManager() = default;

    mutable std::mutex mutex_;
    std::optional<ServiceConfiguration> configuration_;
};

}  // namespace sdk
