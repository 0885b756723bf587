#pragma once

#include <string_view>

#include "Classes/BannerAds/ADType.h"

// The shared ad state that every ad gate reads. For now it holds the statistics names of the entry
// points, the "acString" of the ad-position events of app-open, interstitial and banner ads.
// Stateless so far; any thread.
class AdManager {
public:
    // "fstart_cp", "start", ...; both app-open entry points are "fstart_kp".
    [[nodiscard]] static std::string_view adPositionStatName(ADEnterType enter);
};
