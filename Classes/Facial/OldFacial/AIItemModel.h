#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The kind of an AI-centre entry, by the store-module service's raw numbers.
enum class AIType {
    Unknown = -1,
    Palm = 3,
    BabyPrediction = 4,
    Polygraph = 5,
    OldFacial = 7,
    BabySimilar = 8,
    ComingSoon = 10
};

// One AI-centre entry. The face-ageing entry's `extraParam` joins every face-ageing request body.
// Decoded from the store-module reply by the AI centre's loader.
struct AIItemModel {
    std::int64_t id = 0;
    std::string title;
    std::string descript;
    std::string banner;
    AIType type = AIType::Unknown;
    std::string moduleId = "0";
    // Only ever a JSON object.
    std::optional<nlohmann::json> extraParam;
};
