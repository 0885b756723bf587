#pragma once

#include <string_view>

// Which feature a gender or ethnicity picker serves; only the similarity role logs its taps.
enum class BabyCustomizationType { AIBaby, BabySimilar };

// "aibaby" and "babysimilar".
[[nodiscard]] constexpr std::string_view stringValue(BabyCustomizationType type) {
    return type == BabyCustomizationType::BabySimilar ? "babysimilar" : "aibaby";
}
