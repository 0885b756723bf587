// The prediction's module choice: the ethnicity-and-gender table, the surprise draw and the walk
// over the delivered groups.

#include "Classes/Facial/BabyPrediction/Logic/BabyModuleChoice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Builds a model from a minimal JSON object and then sets the two fields these tests use. The
// template code tells apart models that share one module id.
std::shared_ptr<AIBabyDataSourceModel> module(const std::string& id, const std::string& code) {
    auto model = std::make_shared<AIBabyDataSourceModel>(nlohmann::json{{"id", 1}});
    model->moduleId = id;
    model->extraParam = nlohmann::json{{"baby_template_code", code}};
    return model;
}

// The last two rows show the fallback: an empty key, and "latinGirl" with a small l, both give
// 146825, the white girl's module. The lookup therefore depends on upper and lower case.
TEST(BabyModuleChoiceTest, KeysOfTheTableAndAnyOtherKey) {
    const struct {
        const char* key;
        const char* id;
    } cases[] = {
        {"whiteGirl", "146825"}, {"whiteBoy", "146831"}, {"yellowGirl", "146813"}, {"yellowBoy", "146819"},
        {"LatinGirl", "146849"}, {"LatinBoy", "146855"}, {"blackGirl", "146837"},  {"blackBoy", "146843"},
        {"latinGirl", "146825"}, {"", "146825"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(babyModuleId(c.key), c.id) << c.key;
    }
}

TEST(BabyModuleChoiceTest, GenderAndSurpriseDraw) {
    const struct {
        babyGenderType gender;
        std::uint32_t draw;
        babyGenderType chosen;
        const char* position;
    } cases[] = {
        {babyGenderType::girl, 0, babyGenderType::girl, "146813"},
        {babyGenderType::boy, 1, babyGenderType::boy, "146819"},
        {babyGenderType::surprise, 1, babyGenderType::girl, "146813_surprise"},
        {babyGenderType::surprise, 0, babyGenderType::boy, "146819_surprise"},
    };
    for (const auto& c : cases) {
        // Stays 0 when the draw is never called. That is how the check below shows that girl and
        // boy are taken as chosen, while surprise asks for a number below 2: 1 gives a girl, 0 a
        // boy.
        std::uint32_t askedBound = 0;
        const auto choice =
            chooseBabyModule(c.gender, babyEthnicityType::yellow, {}, [&](std::uint32_t bound) {
                askedBound = bound;
                return c.draw;
            });
        EXPECT_EQ(choice.gender, c.chosen);
        EXPECT_EQ(choice.eventPosition, c.position);
        EXPECT_EQ(askedBound, c.gender == babyGenderType::surprise ? 2U : 0U);
        // No groups were passed, so there are no templates, yet gender and event position are
        // still filled in.
        EXPECT_TRUE(choice.modules.empty());
    }
}

TEST(BabyModuleChoiceTest, FirstGroupHoldingTheIdWins) {
    // Black girl is 146837. The first group lacks it, the second holds two templates and the third
    // one more. The result has two, so the walk stops at the first match and doesn't join groups.
    const std::vector<AIBabyDataSourceGroup> groups = {
        {{"146831", {module("146831", "white_boy")}}},
        {{"146837", {module("146837", "black_girl_a"), module("146837", "black_girl_b")}}},
        {{"146837", {module("146837", "later")}}},
    };
    const auto choice = chooseBabyModule(babyGenderType::girl, babyEthnicityType::black, groups);
    ASSERT_EQ(choice.modules.size(), 2U);
    EXPECT_EQ(choice.modules.front()->extraParam->at("baby_template_code"), "black_girl_a");
    // Latin boy is 146855, which none of the groups holds, so the list is empty and nothing from
    // another module takes its place.
    EXPECT_TRUE(chooseBabyModule(babyGenderType::boy, babyEthnicityType::Latin, groups).modules.empty());
}

}  // namespace
