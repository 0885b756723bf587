/*
 * Turns a gender and an ethnicity into a module id and the templates filed under it.
 * chooseBabyModule first settles a surprise into boy or girl, then joins the raw texts into a key,
 * maps it through babyModuleId and takes the first group that holds the id.
 */
#include "Classes/Facial/BabyPrediction/Logic/BabyModuleChoice.h"

#include <map>
#include <random>

std::string_view rawValue(babyEthnicityType ethnicity) {
    switch (ethnicity) {
        case babyEthnicityType::white:
            return "white";
        case babyEthnicityType::yellow:
            return "yellow";
        case babyEthnicityType::Latin:
            return "Latin";
        case babyEthnicityType::black:
            return "black";
    }
    return "white";
}

std::string babyModuleId(const std::string& key) {
    static const std::map<std::string, std::string> ids = {
        {"whiteGirl", "146825"}, {"whiteBoy", "146831"}, {"yellowGirl", "146813"}, {"yellowBoy", "146819"},
        {"LatinGirl", "146849"}, {"LatinBoy", "146855"}, {"blackGirl", "146837"},  {"blackBoy", "146843"},
    };
    const auto found = ids.find(key);
    return found == ids.end() ? "146825" : found->second;
}

BabyModuleChoice chooseBabyModule(babyGenderType gender,
                                  babyEthnicityType ethnicity,
                                  const std::vector<AIBabyDataSourceGroup>& groups,
                                  const BabyRandomSource& random) {
    BabyModuleChoice choice;
    choice.gender = gender;
    if (gender == babyGenderType::surprise) {
        std::uint32_t draw = 0;
        if (random) {
            draw = random(2);
        } else {
            // Static, so the engine is seeded once and later draws continue its sequence.
            static std::mt19937 engine{std::random_device{}()};
            draw = std::uniform_int_distribution<std::uint32_t>(0, 1)(engine);
        }
        choice.gender = draw == 1 ? babyGenderType::girl : babyGenderType::boy;
    }
    const bool girl = choice.gender == babyGenderType::girl;
    // Latin with a drawn girl makes the key "LatinGirl", which maps to 146849.
    choice.moduleId = babyModuleId(std::string(rawValue(ethnicity)) + (girl ? "Girl" : "Boy"));
    for (const auto& group : groups) {
        if (const auto found = group.find(choice.moduleId); found != group.end()) {
            choice.modules = found->second;
            break;
        }
    }
    // Tests the requested gender, not the drawn one: yellow with a surprise that came out as boy
    // gives "146819_surprise".
    choice.eventPosition = choice.moduleId + (gender == babyGenderType::surprise ? "_surprise" : "");
    return choice;
}
