// The home module's items as the store module sends them, and the two lists of one answer.

#include "Classes/Home/HomeItemModel.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Feeds small JSON objects to HomeItemModel::initWithDict and compares the members that come out,
// so the result for each missing, mistyped or malformed value is pinned. One table checks type,
// numbers and comments together. A second test covers the texts and picture addresses, and a last
// one covers the conversion from a raw number to a type without any JSON around it.
TEST(HomeItemModel, ReadsEachMemberWithItsFallback) {
    struct Case {
        const char* name;
        json dict;
        HomeItemType type;
        std::int64_t id, energy, heatRate;
        std::vector<std::string> comments;
    };
    // Fixes layout at 1, so the type stays Question and a row varies the copywriting object alone.
    const auto with = [](json copywriting) {
        return json{{"layout", 1}, {"copywriting", std::move(copywriting)}};
    };
    // A missing or non-integer layout expects Default, while an integer outside the known values,
    // such as 0 or 9, expects Question. Numbers must parse as a whole: "12a" gives 0, not 12, and
    // a value one past the 64-bit maximum gives 0 as well. A title is cut at underscores and its
    // first and last pieces count, so "8_x_1500" gives 8 and 1500, while "8" alone gives neither.
    // skipUrl is cut at a backslash followed by n, not at a real line feed, and empty pieces stay
    // as a pair of quotes.
    const Case cases[] = {
        {"no layout", json{{"moduleName", "x"}}, HomeItemType::Default, 0, 0, 0, {}},
        {"layout 3", json{{"layout", 3}}, HomeItemType::Hand, 0, 0, 0, {}},
        {"layout 0", json{{"layout", 0}}, HomeItemType::Question, 0, 0, 0, {}},
        {"layout 9", json{{"layout", 9}}, HomeItemType::Question, 0, 0, 0, {}},
        {"layout as text", json{{"layout", "3"}}, HomeItemType::Default, 0, 0, 0, {}},
        {"subTitle 123", with({{"subTitle", "123"}}), HomeItemType::Question, 123, 0, 0, {"\"\""}},
        {"subTitle 12a", with({{"subTitle", "12a"}}), HomeItemType::Question, 0, 0, 0, {"\"\""}},
        {"subTitle empty", with({{"subTitle", ""}}), HomeItemType::Question, 0, 0, 0, {"\"\""}},
        {"subTitle +5", with({{"subTitle", "+5"}}), HomeItemType::Question, 5, 0, 0, {"\"\""}},
        {"subTitle -3", with({{"subTitle", "-3"}}), HomeItemType::Question, -3, 0, 0, {"\"\""}},
        {"subTitle number", with({{"subTitle", 77}}), HomeItemType::Question, 0, 0, 0, {"\"\""}},
        {"subTitle past 64 bits",
         with({{"subTitle", "9223372036854775808"}}),
         HomeItemType::Question,
         0,
         0,
         0,
         {"\"\""}},
        {"title 8_1500", with({{"title", "8_1500"}}), HomeItemType::Question, 0, 8, 1500, {"\"\""}},
        {"title 8", with({{"title", "8"}}), HomeItemType::Question, 0, 0, 0, {"\"\""}},
        {"title 8_x_1500", with({{"title", "8_x_1500"}}), HomeItemType::Question, 0, 8, 1500, {"\"\""}},
        {"title x_1500", with({{"title", "x_1500"}}), HomeItemType::Question, 0, 0, 1500, {"\"\""}},
        {"skipUrl backslash n",
         with({{"skipUrl", "Nice\\nGreat"}}),
         HomeItemType::Question,
         0,
         0,
         0,
         {"\"Nice\"", "\"Great\""}},
        {"skipUrl line feed",
         with({{"skipUrl", "Nice\nGreat"}}),
         HomeItemType::Question,
         0,
         0,
         0,
         {"\"Nice\nGreat\""}},
        {"skipUrl empty pieces",
         with({{"skipUrl", "\\nA\\n"}}),
         HomeItemType::Question,
         0,
         0,
         0,
         {"\"\"", "\"A\"", "\"\""}},
        {"copywriting not an object", json{{"copywriting", "x"}}, HomeItemType::Default, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        // Failed expectations let the loop go on, so the trace tells which row they belong to.
        SCOPED_TRACE(c.name);
        const auto item = HomeItemModel::initWithDict(c.dict);
        EXPECT_EQ(item.type, c.type);
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.energy, c.energy);
        EXPECT_EQ(item.heatRate, c.heatRate);
        EXPECT_EQ(item.commmentArray, c.comments);
    }
}

TEST(HomeItemModel, TextsAndPictures) {
    const auto item = HomeItemModel::initWithDict(json{
        {"moduleName", "Palm"},
        {"copywriting", {{"description", "Read it"}}},
        {"bannerInfo", {{"icon", "http://a/icon.png"}, {"banner", "http://a/banner.png"}}},
        {"unknown", 1},
    });
    EXPECT_EQ(item.title, "Palm");
    EXPECT_EQ(item.questionContent, "Read it");
    // The names cross over: the JSON's icon fills banner, and the JSON's banner fills
    // questionBanner.
    EXPECT_EQ(item.banner, "http://a/icon.png");
    EXPECT_EQ(item.questionBanner, "http://a/banner.png");
    EXPECT_EQ(item.articleType, "");

    // Members of the wrong JSON type leave the texts empty, and the rest of the object is still
    // read.
    const auto partial = HomeItemModel::initWithDict(json{{"moduleName", 5}, {"bannerInfo", {{"icon", 1}}}});
    EXPECT_EQ(partial.title, "");
    EXPECT_EQ(partial.banner, "");
}

TEST(HomeItemType, RawValuesOneToEight) {
    EXPECT_EQ(homeItemTypeFromRawValue(1), HomeItemType::Question);
    EXPECT_EQ(homeItemTypeFromRawValue(6), HomeItemType::Default);
    EXPECT_EQ(homeItemTypeFromRawValue(8), HomeItemType::BabySimilar);
    // The conversion itself reports 0 and 9 as no value; the Question fallback seen in the table
    // is added by initWithDict.
    EXPECT_EQ(homeItemTypeFromRawValue(0), std::nullopt);
    EXPECT_EQ(homeItemTypeFromRawValue(9), std::nullopt);
}

}  // namespace
