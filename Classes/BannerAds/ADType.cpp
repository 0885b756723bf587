/*
 * Turns raw integers into the ad enums and gives an ad type its log name and its configuration
 * switch. The integers are checked before the cast, because a cast alone would accept any number
 * and produce a value that matches no case.
 */
#include "Classes/BannerAds/ADType.h"

std::optional<ADType> adTypeFromRawValue(int value) {
    switch (value) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 7:
            return static_cast<ADType>(value);
        default:
            return std::nullopt;
    }
}

std::optional<ADEnterType> adEnterTypeFromRawValue(int value) {
    // Two ranges with a gap: 7 gives NotOpenAnimation, 8 gives none, 11 gives HomePage.
    if ((value >= 1 && value <= 7) || (value >= 11 && value <= 19)) {
        return static_cast<ADEnterType>(value);
    }
    return std::nullopt;
}

std::optional<AdSource> adSourceFromRawValue(int value) {
    if (value == 1 || value == 2) {
        return static_cast<AdSource>(value);
    }
    return std::nullopt;
}

std::string_view caseName(ADType type) {
    switch (type) {
        case ADType::FristStart:
            return "FristStart";
        case ADType::NotFristStart:
            return "NotFristStart";
        case ADType::Feature:
            return "Feature";
        case ADType::Test:
            return "Test";
        case ADType::Active:
            return "Active";
        case ADType::HomePage:
            return "HomePage";
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new case lacks its name.
    return {};
}

std::string_view placementSwitch(ADType type) {
    switch (type) {
        case ADType::FristStart:
            return "start_first_cp";
        case ADType::NotFristStart:
            return "start_notfirst_kp";
        case ADType::Feature:
            return "buy_feature_cp";
        case ADType::Test:
            return "normal_feature_cp";
        case ADType::Active:
            return "app_active_kp";
        case ADType::HomePage:
            return "hp_cp";
    }
    return {};
}
