#pragma once

#include <string>

#include "platform/foundation/DeviceInfo.h"
#include "statistics/ATDeviceInfo.h"

namespace testsupport {

// Puts the device in a region, both where the platform reads it and where the statistics library
// reads its raw country code, so every country rule sees the same place.
inline void setCountry(const char* region) {
    foundation::DeviceInfo::current().setRegionCode(std::string(region));
    ATDeviceInfo::overrideRawCountryCodeForTesting(std::string(region));
}

// The system version the device reports.
inline void setSystem(const char* version) {
    foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& f) { f.systemVersion = version; });
}

}  // namespace testsupport
