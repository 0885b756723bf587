/*
 * Checks the conversions between texts and JSON values, including what comes back when a
 * conversion fails. Failures return nullopt and throw nothing at the caller, and each one adds a
 * log line once captureLog() has run. The fixture's logLines holds those lines in call order, so
 * the log test must start capturing before the calls it counts.
 */
#include "statistics/ATStringUtil.h"

#include <gtest/gtest.h>

#include "tests/statistics/StatisticsTestSupport.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

class ATStringUtilTest : public stattest::StatisticsTest {};

TEST_F(ATStringUtilTest, EmptyStrGivesNullForAnythingButANonEmptyText) {
    EXPECT_EQ(ATStringUtil::emptyStr(std::optional<std::string>("x")), "x");
    EXPECT_EQ(ATStringUtil::emptyStr(std::optional<std::string>("")), "null");
    EXPECT_EQ(ATStringUtil::emptyStr(std::optional<std::string>()), "null");
    EXPECT_EQ(ATStringUtil::emptyStr(json("v")), "v");
    EXPECT_EQ(ATStringUtil::emptyStr(json("")), "null");
    EXPECT_EQ(ATStringUtil::emptyStr(json(42)), "null");
    EXPECT_EQ(ATStringUtil::emptyStr(json(nullptr)), "null");
    EXPECT_EQ(ATStringUtil::emptyStr(ordered_json::array({"a"})), "null");
}

TEST_F(ATStringUtilTest, JsonTextsBothWays) {
    // ordered_json keeps insertion order, so "b" stays ahead of "a"; a plain json object would
    // sort its keys. The slash in "1/2" is written as "\/", and both writers must give the same
    // text.
    const ordered_json value = {{"b", "1/2"}, {"a", 2}};
    EXPECT_EQ(ATStringUtil::objectTOjsonString(value), R"({"b":"1\/2","a":2})");
    EXPECT_EQ(ATStringUtil::convertToJsonData(value), R"({"b":"1\/2","a":2})");

    const auto parsed = ATStringUtil::dictionaryWithJsonString(R"({"z":1,"a":{"k":[1,2]}})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->begin().key(), "z");  // the text's order is kept
    EXPECT_EQ((*parsed)["a"]["k"][1], 2);
    EXPECT_EQ(ATStringUtil::dictionaryWithJsonString(std::nullopt), std::nullopt);
}

TEST_F(ATStringUtilTest, FailuresGiveNothingAndLogOnlyWhenEnabled) {
    EXPECT_EQ(ATStringUtil::dictionaryWithJsonString("not json"), std::nullopt);
    EXPECT_EQ(ATStringUtil::objectTOjsonString(json("top-level text")), std::nullopt);
    EXPECT_TRUE(logLines.empty());

    captureLog();
    EXPECT_EQ(ATStringUtil::dictionaryWithJsonString("{\"a\":"), std::nullopt);
    EXPECT_EQ(ATStringUtil::dictionaryWithJsonString("[1,2]"), std::nullopt);
    EXPECT_EQ(ATStringUtil::dictionaryWithJsonString(""), std::nullopt);
    // nlohmann's own dump would write NaN as null, so getting nullopt here takes an explicit
    // refusal.
    EXPECT_EQ(ATStringUtil::objectTOjsonString(json::array({std::nan("")})), std::nullopt);
    EXPECT_EQ(ATStringUtil::convertToJsonData(json(3)), std::nullopt);
    // One line for each of the five failures since captureLog(): indexes 0 to 2 are the parses, 3
    // the NaN array, 4 the bare number.
    ASSERT_EQ(logLines.size(), 5u);
    EXPECT_EQ(logLines[0].rfind("[🍎Statistic🍎] - json解析失败：", 0), 0u) << logLines[0];
    EXPECT_EQ(logLines[3].rfind("[🍎Statistic🍎] - Got an error: ", 0), 0u) << logLines[3];
    EXPECT_EQ(logLines[4].rfind("[🍎Statistic🍎] - ", 0), 0u);
}

}  // namespace
