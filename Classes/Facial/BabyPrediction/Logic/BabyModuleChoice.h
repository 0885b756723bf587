#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyGenderType.h"

// The baby's ethnicity as the customization sheet offers it; its raw value starts the module key.
enum class babyEthnicityType { white, yellow, Latin, black };

[[nodiscard]] std::string_view rawValue(babyEthnicityType ethnicity);

// The module the prediction runs with, chosen from the sheet's gender and ethnicity.
struct BabyModuleChoice {
    // Only ever boy or girl: a surprise is drawn before the lookup.
    babyGenderType gender = babyGenderType::girl;
    std::string moduleId;
    // The templates of the first group holding the id; empty when none does.
    AIBabyDataSourceList modules;
    // The usage events' position: the id, with "_surprise" when the gender was drawn.
    std::string eventPosition;
};

// A uniform number below its bound; replaceable so tests can fix the surprise draw.
using BabyRandomSource = std::function<std::uint32_t(std::uint32_t bound)>;

// The module id for a key of the ethnicity's raw text and "Girl" or "Boy"; an unknown key gives the
// white girl's module, which every delivered table holds.
[[nodiscard]] std::string babyModuleId(const std::string& key);

// Draws a surprise gender (1 of 2 is a girl), looks the id up and walks the groups in order.
[[nodiscard]] BabyModuleChoice chooseBabyModule(babyGenderType gender,
                                                babyEthnicityType ethnicity,
                                                const std::vector<AIBabyDataSourceGroup>& groups,
                                                const BabyRandomSource& random = {});
