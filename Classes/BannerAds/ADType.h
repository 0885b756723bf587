#pragma once

#include <optional>
#include <string_view>

// The shared vocabulary of the ad code. The raw values are outward behaviour: they are the "enter"
// of the ad usage events, part of the interstitial cache keys and the rows of the id tables. A raw
// value outside the listed ones builds no case.

// Which interstitial placement a request is for (5 and 6 are reserved and never built).
enum class ADType { FristStart = 0, NotFristStart = 1, Feature = 2, Test = 3, Active = 4, HomePage = 7 };

// Which entry point of the app asks for an ad (8 to 10 are reserved and never built).
enum class ADEnterType {
    FristStart = 1,
    NotFristStart = 2,
    Feature = 3,
    Test = 4,
    Active = 5,
    OpenAnimation = 6,
    NotOpenAnimation = 7,
    HomePage = 11,
    Ablum_Banner = 12,
    HomePage_Banner = 13,
    InsidePage_Banner = 14,
    QuestionandArticlePage = 15,
    VPlan_Banner = 16,
    WPlan_Banner = 17,
    VPlanAblum_Banner = 18,
    WPlanAblum_Banner = 19,
};

// The ad network that serves a request.
enum class AdSource { Admob = 1, BuAd = 2 };

[[nodiscard]] std::optional<ADType> adTypeFromRawValue(int rawValue);
[[nodiscard]] std::optional<ADEnterType> adEnterTypeFromRawValue(int rawValue);
[[nodiscard]] std::optional<AdSource> adSourceFromRawValue(int rawValue);

[[nodiscard]] constexpr int rawValue(ADType type) {
    return static_cast<int>(type);
}
[[nodiscard]] constexpr int rawValue(ADEnterType type) {
    return static_cast<int>(type);
}
[[nodiscard]] constexpr int rawValue(AdSource source) {
    return static_cast<int>(source);
}

// The case name, as logs show it ("FristStart").
[[nodiscard]] std::string_view caseName(ADType type);
// The placement switch of the ad configuration that governs the type ("start_first_cp").
[[nodiscard]] std::string_view placementSwitch(ADType type);
