#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/ConfUniversalChannelModel.h"
#include "analytics/ConfUniversalMainModel.h"

// Who an ad configuration is picked for: the targeting facts of the universal configurations plus
// the attribution's media source.
struct AdAudience {
    // Country "unkown" when the locale has none.
    ConfAudience audience;
    std::optional<std::string> mediaSource;

    [[nodiscard]] static AdAudience current();
};

// One candidate configuration of "ads_configure": countries, channels, weight, pacing numbers and
// the ten placement switches. Immutable once built.
class ConfAdModel {
public:
    // Builds the item; `systemVersion` decides the item's system window. An item outside its window
    // keeps the start values (no countries, percent 100) and so can never be chosen.
    [[nodiscard]] static ConfAdModel initWithDict(const nlohmann::json& dict,
                                                  const std::string& systemVersion);

    std::vector<std::string> countryArrays;
    std::vector<std::string> filterCountryArrays;
    std::string name;
    bool ab_retention = true;
    std::int64_t percent = 100;
    std::int64_t maxnum = 3;
    std::int64_t cooltimer = 15;
    std::int64_t kpCooltimer = 60;
    ConfUniversalChannelModel channelModel =
        ConfUniversalChannelModel::initWithDict(nlohmann::json::object());
    bool startFirstKP = true;
    bool startNotFirst = true;
    bool appActive = true;
    bool startFirst = true;
    bool buyFeature = true;
    bool normalFeature = true;
    bool homePageCP = false;
    bool albumBanner = true;
    bool homePageBanner = false;
    bool inSideBanner = true;

    // The ten switches by their names, in the position-key order.
    [[nodiscard]] nlohmann::json switches() const;
    [[nodiscard]] std::string description() const;
};

// One group of "ads_configure": a build window and its items. None when the element is not an
// object, a required key is missing or mistyped, or the build is outside the window.
class ConfAdMainModel {
public:
    [[nodiscard]] static std::optional<ConfAdMainModel> initWithDict(const nlohmann::json& dict,
                                                                     std::int64_t buildNumber,
                                                                     const std::string& systemVersion);

    [[nodiscard]] const std::vector<ConfAdModel>& styleArrays() const { return styleArrays_; }
    // The items that fit the audience, in order.
    [[nodiscard]] std::vector<ConfAdModel> selectModels(const AdAudience& audience) const;

private:
    std::vector<ConfAdModel> styleArrays_;
};

// The placement switch names in their order (AdPositionKey).
enum class AdPositionKey {
    startFirstKP,
    startNotFirst,
    appActive,
    startFirst,
    buyFeature,
    normalFeature,
    homePageCP,
    albumBanner,
    homePageBanner,
    inSideBanner,
};
[[nodiscard]] std::string_view key(AdPositionKey position);
