#pragma once

#include <string>

#include "core/ServiceSettings.h"

// The base URLs of the maker's services, chosen by the device's country.
//
// Devices whose country code is China's, written exactly "cn" or "CN", talk to the domestic set; all
// others ("Cn", "cN" and the empty text included) to the overseas set. Each role except the data
// service is chosen once, on first use, and kept for the life of the process even when the country
// code changes later; the data-service host is chosen afresh for every request. The quiz host is the
// overseas one whenever the built-in "isTestService" switch is on, and the palm host is one fixed
// value for every country. Values come from the settings (ServiceSettings) and are never logged.
//
// Thread-safe: the first reader of a role makes the choice under a lock; later readers get the kept
// text.
class ServiceHosts {
public:
    ServiceHosts() = delete;

    [[nodiscard]] static std::string storeModuleHost();
    [[nodiscard]] static std::string configurationHost();
    // Scheme, host and the path "/e".
    [[nodiscard]] static std::string statisticsEndpoint();
    [[nodiscard]] static std::string quizHost();
    [[nodiscard]] static std::string palmHost();
    [[nodiscard]] static std::string faceServiceHost();
    // Not kept: decided for every call.
    [[nodiscard]] static std::string dataServiceHost();

    // The set the device's country code selects now.
    [[nodiscard]] static ServiceHostSet setForCountry();

    // Forgets every kept choice; a new environment starts without any.
    static void resetForTesting();
};
