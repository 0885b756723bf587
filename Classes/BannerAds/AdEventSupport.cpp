/*
 * Supplies the small values that ad events and network choice share, each computed afresh from the
 * device, the clock or the user defaults.
 */
#include "Classes/BannerAds/AdEventSupport.h"

#include <cstdio>
#include <cstdlib>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "statistics/ATDeviceInfo.h"

std::string adEventObject() {
    const auto version = foundation::DeviceInfo::current().systemVersion();
    // atoi reads only the leading number: "13.7" gives 13, "14.2" gives 14, and an unreadable
    // version gives 0, which counts as old.
    if (std::atoi(version.c_str()) < 14) {
        return {};
    }
    return foundation::UserDefaults::standard().stringForKey("kAuthorizationStatusStringKey").value_or("");
}

std::string adElapsedText(double startTime) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", foundation::nowSeconds() - startTime + 1);
    return text;
}

bool adCountryIsChina() {
    const auto country = ATDeviceInfo::countryCode();
    // A missing country code equals neither value, so it counts as not China.
    return country == std::optional<std::string>("cn") || country == std::optional<std::string>("CN");
}

bool adCountryIsBrazil() {
    const auto country = ATDeviceInfo::countryCode();
    return country == std::optional<std::string>("br") || country == std::optional<std::string>("BR");
}

bool adSystemPrefersPangle() {
    const auto version = foundation::DeviceInfo::current().systemVersion();
    // Whole strings are compared, so "13.1.1" does not match.
    return version == "12.1" || version == "13.1" || version == "12.1.0" || version == "13.1.0";
}
