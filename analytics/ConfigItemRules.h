#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// The rules the switch groups ("ent_config", "manage_configure") apply to each item of their array
// before it may decide a switch.
namespace configrules {

// "min_version" and "max_version" are whole numbers with min ≤ build ≤ max.
[[nodiscard]] bool versionWindowHolds(const nlohmann::json& item, std::int64_t buildNumber);
// "country" (texts) is not empty and holds "ALL" or `country` exactly (case counts), and
// "filter_ctry" does not hold `country`.
[[nodiscard]] bool countryPasses(const nlohmann::json& item, const std::string& country);
// The locale's country code, "unknow" when the locale has none.
[[nodiscard]] std::string localeCountryCode();

}  // namespace configrules
