#include "analytics/FacialStaticsHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <unordered_set>

TEST(FacialStaticsHelper, KindsComeOnlyFromTheirCodes) {
    struct TypeCase {
        int raw;
        std::optional<FacialType> type;
    };
    const TypeCase types[] = {
        {0, std::nullopt},          {1, FacialType::Baby}, {2, FacialType::Hand},        {3, std::nullopt},
        {4, FacialType::OldFacial}, {5, std::nullopt},     {6, FacialType::BabySimilar}, {7, std::nullopt},
        {-1, std::nullopt}};
    for (const auto& c : types) {
        EXPECT_EQ(facialTypeFromRawValue(c.raw), c.type) << c.raw;
    }
    struct EnterCase {
        int raw;
        std::optional<FacialEnterType> enter;
    };
    const EnterCase enters[] = {{0, std::nullopt},           {1, FacialEnterType::Banner},
                                {2, FacialEnterType::Tab},   {3, FacialEnterType::HomeList},
                                {4, FacialEnterType::Reset}, {5, std::nullopt}};
    for (const auto& c : enters) {
        EXPECT_EQ(facialEnterTypeFromRawValue(c.raw), c.enter) << c.raw;
    }
    // Hashable by value: the same kind made twice is one key.
    const std::unordered_set<FacialType> set{*facialTypeFromRawValue(4), FacialType::OldFacial,
                                             FacialType::Hand};
    EXPECT_EQ(set.size(), 2u);
}
