#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/ConfUniversalModel.h"
#include "analytics/LarkspurDataHelper.h"

// Who the selection of a universal configuration is made for: the device's country and the user's
// acquisition and classification, as they are at the moment of the selection.
struct ConfAudience {
    // The locale's country code, "unknow" when the locale has none; compared with case.
    std::string country;
    // The statistics library's acquisition type (2: bought traffic).
    std::int64_t userType = -1;
    // The channel user type code (-1: unknown channel).
    std::int64_t channelUserType = -2;
    LarkspurUserType larkspurType = LarkspurUserType::unknow;

    // The values now: locale, statistics library, data-service classification.
    [[nodiscard]] static ConfAudience current();
};

// A universal configuration: a root valid for a window of app builds ("min_version" to
// "max_version", both inclusive, whole numbers) holding the items of "ad_set". The root fails as a
// whole when a bound or "ad_set" is missing or malformed; items that fail are dropped. "ab_retention"
// (default true) is copied into every item. Immutable once built; the consumer builds it again
// whenever its configuration arrives.
class ConfUniversalMainModel {
public:
    // None when the dictionary does not apply to this build or is malformed.
    [[nodiscard]] static std::optional<ConfUniversalMainModel> initWithDict(const nlohmann::json& dict);
    // The same for a given build number.
    [[nodiscard]] static std::optional<ConfUniversalMainModel> initWithDict(const nlohmann::json& dict,
                                                                            std::int64_t buildNumber);

    [[nodiscard]] const std::vector<ConfUniversalModel>& styleArrays() const { return styleArrays_; }

    // The items that fit this device and user now, in order (possibly none).
    [[nodiscard]] std::vector<ConfUniversalModel> selectModel() const;
    [[nodiscard]] std::vector<ConfUniversalModel> selectModel(const ConfAudience& audience) const;

    // Whether an item's channel types fit: the first type that matches decides; 0 matches a user of
    // bought traffic; a WhiteList user of unknown channel (-1) counts as channel type 8 only;
    // otherwise a type matches the channel user type equal to it. No type never fits.
    [[nodiscard]] static bool channelTypesMatch(const std::vector<std::int64_t>& types,
                                                const ConfAudience& audience);

private:
    ConfUniversalMainModel() = default;

    std::vector<ConfUniversalModel> styleArrays_;
};
