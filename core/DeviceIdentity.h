#pragma once

#include <functional>
#include <string>

// The device facts that the signed requests and the host choice read from the statistics library:
// the country code, the persistent device identifier, the advertising identifier and the device
// model name.
//
// The statistics library builds on the core services, so the core cannot ask it directly. The app
// installs a provider at start-up, before the first request, that answers from the statistics
// library's device record; until then (and in tests that install none) the answers come from the
// platform's device layer: the locale's region as the system reports it, the identifier for vendor,
// the advertising identifier and the model name of the device's hardware identifier.
//
// Each fact is read afresh on every call, as the statistics library's are. Thread-safe: the provider
// may be installed and read from any thread.
class DeviceIdentity {
public:
    struct Provider {
        // Two letters in the case the system reports them; empty when the locale has no region.
        std::function<std::string()> countryCode;
        std::function<std::string()> UUIDStr;
        std::function<std::string()> IDFAStr;
        std::function<std::string()> deviceTypeStr;
    };

    DeviceIdentity() = delete;

    [[nodiscard]] static std::string countryCode();
    [[nodiscard]] static std::string UUIDStr();
    [[nodiscard]] static std::string IDFAStr();
    [[nodiscard]] static std::string deviceTypeStr();

    // Replaces the provider; a fact the provider leaves unset keeps its platform answer.
    static void setProvider(Provider provider);
    // Back to the platform answers; a new environment starts with them.
    static void resetProvider();
    [[nodiscard]] static Provider platformProvider();
};
