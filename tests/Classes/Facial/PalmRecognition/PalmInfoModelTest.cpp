// The palm reading record: its dictionary form, the derived values on the service's structure and
// on short or odd content lists, the love/wisdom/health split, and the store that keeps the last
// reading over a restart.

#include "Classes/Facial/PalmRecognition/PalmInfoModel.h"

#include <gtest/gtest.h>

#include "Classes/Facial/PalmRecognition/PAResultHelper.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Each record goes through initFromDictionary, so the derived values are tested on parsed data.
// The score stays at 80 because the tests using this helper judge the line and the contents alone.
PalmInfoModel record(std::vector<std::string> contents, std::string line = "heart") {
    return PalmInfoModel::initFromDictionary({{"hand_line", line}, {"score", 80}, {"contents", contents}});
}

TEST(PalmInfoModelTest, ReadsTheDictionaryAndTreatsOtherTypesAsMissing) {
    struct Case {
        const char* name;
        nlohmann::json dict;
        std::string line;
        float score;
        std::vector<std::string> contents;
    };
    // A value of the wrong type gives the same default as a missing key: an empty line, score 0 or
    // no contents. One entry that is not a string drops the whole list, so {"a", 2} gives nothing
    // rather than {"a"}.
    const std::vector<Case> cases = {
        {"full",
         {{"hand_line", "head"}, {"score", 72.5}, {"contents", {"a", "b"}}},
         "head",
         72.5F,
         {"a", "b"}},
        {"no score", {{"hand_line", "life"}}, "life", 0, {}},
        {"score as text", {{"score", "72"}}, "", 0, {}},
        {"numbers for contents", {{"contents", {1, 2}}}, "", 0, {}},
        {"mixed contents", {{"contents", {"a", 2}}}, "", 0, {}},
        {"line as number", {{"hand_line", 3}, {"extra", true}}, "", 0, {}},
        {"not an object", nlohmann::json::array({1}), "", 0, {}},
    };
    for (const auto& c : cases) {
        const auto model = PalmInfoModel::initFromDictionary(c.dict);
        EXPECT_EQ(model.handLine, c.line) << c.name;
        EXPECT_FLOAT_EQ(model.score, c.score) << c.name;
        EXPECT_EQ(model.lineContents, c.contents) << c.name;
    }
}

TEST(PalmInfoModelTest, LineValueIsTheWholeNumberOverOneHundredFifty) {
    // The value comes from the first non-empty piece between stars in the second string:
    // "**75*text" gives 75, and 75 / 150 = 0.5. A leading space, a trailing letter, inf, nan or
    // hex turns the piece into 0, and so does a list with fewer than two strings.
    const std::vector<std::pair<std::vector<std::string>, double>> cases = {
        {{"x", "75*text"}, 0.5},
        {{"x", "150"}, 1},
        {{"x", "**75*text"}, 0.5},
        {{"x", " 75*text"}, 0},
        {{"x", "75a*text"}, 0},
        {{"x", "inf*text"}, 0},
        {{"x", "-inf"}, 0},
        {{"x", "nan"}, 0},
        {{"x", "0x10"}, 0},
        {{"x", "*"}, 0},
        {{"75"}, 0},
        {{}, 0},
    };
    for (const auto& [contents, value] : cases) {
        EXPECT_DOUBLE_EQ(record(contents).lineValue(), value) << testing::PrintToString(contents);
    }
}

TEST(PalmInfoModelTest, LinePointsTakeOneGroupOfTheFirstPart) {
    // The first string is cut at stars, its first piece at semicolons into groups, and the chosen
    // group at commas. Empty pieces vanish at each level, so group 1 of "1,,2;;3" is {"3"}. A
    // group index past the end gives an empty list.
    const std::vector<std::tuple<std::string, std::size_t, std::vector<std::string>>> cases = {
        {"1,2;3,4*note", 1, {"3", "4"}}, {"1,2;3,4*note", 0, {"1", "2"}},
        {"1,,2;;3", 0, {"1", "2"}},      {"1,,2;;3", 1, {"3"}},
        {"1,2;3,4*note", 2, {}},         {"*note", 0, {"note"}},  // the empty piece before "*" is dropped
    };
    for (const auto& [first, index, points] : cases) {
        EXPECT_EQ(record({first}).linePoints(index), points) << first << " " << index;
    }
    EXPECT_TRUE(record({}).linePoints(0).empty());
}

TEST(PalmInfoModelTest, CombinedAndAttributedContent) {
    EXPECT_EQ(record({"a*b", "c"}).combinedContent(), "a\n\nb\n\nc");
    // At most two pieces of a string are used, so z is left out.
    EXPECT_EQ(record({"a*b*z", "c*d"}).combinedContent(), "a\n\nb\n\nc\n\nd");
    // A single string gives empty text, not its own pieces.
    EXPECT_EQ(record({"a"}).combinedContent(), "");

    EXPECT_EQ(record({"a*b", "c", "x", "d"}, "LIFE").attributedContent().text(), "a\n\nb\n\nd")
        << "the life line reads its fourth string, whatever the case";
    // With three strings there is no fourth to read, so the life line falls back to the second
    // one, as other lines do.
    EXPECT_EQ(record({"a*b", "c", "x"}, "life").attributedContent().text(), "a\n\nb\n\nc");
    EXPECT_EQ(record({"a*b", "c", "x", "d"}, "heart").attributedContent().text(), "a\n\nb\n\nc");
    const auto text = record({"Title*body", "c"}).attributedContent();
    EXPECT_GT(text.paragraphStyle().minimumLineHeight, 0);
    ASSERT_FALSE(text.runs().empty());
    EXPECT_EQ(text.runs().front().start, 0U);
    EXPECT_EQ(text.runs().front().length, 5U) << "the title is found by literal search";
}

TEST(PalmInfoModelTest, SplitsTheReadingByLine) {
    // The list order differs from the order of the parts, so a split by position would fail here.
    // "Life" also shows that letter case does not matter.
    const PalmInfoList infos = {record({"h"}, "head"), record({"l"}, "Life"), record({"v"}, "heart")};
    const auto parts = splitReading(infos);
    ASSERT_TRUE(parts.love && parts.wisdom && parts.health);
    EXPECT_EQ(parts.love->lineContents.front(), "v");
    EXPECT_EQ(parts.wisdom->lineContents.front(), "h");
    EXPECT_EQ(parts.health->lineContents.front(), "l");
    // A line name outside the three leaves the part unset instead of filling it with whatever is
    // there.
    EXPECT_FALSE(splitReading({record({"x"}, "fate")}).love);
}

class PAResultHelperTest : public testsupport::AppTest {};

TEST_F(PAResultHelperTest, KeepsTheLastReadingOverARestart) {
    EXPECT_FALSE(PAResultHelper().handImage);
    EXPECT_FALSE(PAResultHelper().handInfos);
    const auto image = gfx::Image::filled(gfx::colors::red, {40, 30});
    ASSERT_TRUE(image);
    // The writing helper is a temporary that is gone after this statement, so what the next
    // instance holds can only have come from the store.
    PAResultHelper().setResult(*image, {record({"1,2*a", "75*b"}, "head")});

    const PAResultHelper restarted;
    ASSERT_TRUE(restarted.handImage);
    EXPECT_EQ(restarted.handImage->size(), (gfx::Size{40, 30}));
    ASSERT_TRUE(restarted.handInfos);
    ASSERT_EQ(restarted.handInfos->size(), 1U);
    EXPECT_EQ(restarted.handInfos->front().handLine, "head");
    // The contents survive as well: the second string "75*b" still gives 75 / 150 = 0.5.
    EXPECT_DOUBLE_EQ(restarted.handInfos->front().lineValue(), 0.5);
}

}  // namespace
