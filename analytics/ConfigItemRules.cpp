/*
 * Holds the build and country tests that configuration groups apply to their raw JSON items. Both
 * tests refuse an item whose required fields are missing or malformed, so a broken item is skipped
 * rather than applied to everyone.
 */
#include "analytics/ConfigItemRules.h"

#include <algorithm>

#include "analytics/ConfUniversalChannelModel.h"
#include "platform/foundation/DeviceInfo.h"

namespace configrules {

bool versionWindowHolds(const nlohmann::json& item, std::int64_t buildNumber) {
    const auto minimum = confjson::integer(item, "min_version");
    const auto maximum = confjson::integer(item, "max_version");
    // Both bounds are inclusive: a window of 10 to 20 holds for build 20 and not for 21.
    return minimum && maximum && *minimum <= buildNumber && buildNumber <= *maximum;
}

bool countryPasses(const nlohmann::json& item, const std::string& country) {
    const auto countries = confjson::textList(item, "country").value_or(std::vector<std::string>{});
    if (countries.empty()) {
        return false;
    }
    const auto holds = [&](const std::vector<std::string>& list, const std::string& text) {
        return std::find(list.begin(), list.end(), text) != list.end();
    };
    if (!holds(countries, "ALL") && !holds(countries, country)) {
        return false;
    }
    const auto filtered = confjson::textList(item, "filter_ctry").value_or(std::vector<std::string>{});
    // The filter has the last word, even over "ALL"; a missing or malformed filter excludes
    // nobody.
    return !holds(filtered, country);
}

std::string localeCountryCode() {
    return foundation::DeviceInfo::current().regionCode().value_or("unknow");
}

}  // namespace configrules
