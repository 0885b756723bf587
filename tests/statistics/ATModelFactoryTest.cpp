/*
 * Rebuilds records from a type name and a JSON text and checks that the type, the fields and the
 * written text come out right, and that an unknown name gives null. The first test crosses the
 * known types with three A/B ids and two texts. The id lives in the shared settings, so it is set
 * before the records are built.
 */
#include "statistics/ATModelFactory.h"

#include <gtest/gtest.h>

#include "statistics/AT101Model.h"
#include "statistics/AT104Model.h"
#include "statistics/AT105Model.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATJSONWriter.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class ATModelFactoryTest : public stattest::StatisticsTest {};

// Records that write their text directly must give the bytes of their dictionary written out.
TEST_F(ATModelFactoryTest, EveryRecordsTextIsItsDictionaryWritten) {
    // Gathers what a hand-made writer can get wrong: slash, quotes, backslash, control characters,
    // multi-byte text and two stray bytes that are not well-formed UTF-8.
    const std::string tricky = "a/b \"q\" \\ \n\t\x01 中文 🍎 \xff\xc3";
    const nlohmann::json fields = {{"op", tricky}, {"oj", ""},    {"mk", "x"},      {"ap", tricky},
                                   {"ad", "1"},    {"pi", "p/i"}, {"ct", "stored"}, {"ch", 9}};
    for (const auto& abtest :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("ab/1")}) {
        ATBasicDataModel::sharedManager().setAbtestId(abtest);
        for (const auto type : ATModelFactory::knownTypes()) {
            // By default dump throws on ill-formed UTF-8; with the replace handler the stray bytes
            // reach the factory as U+FFFD.
            for (const std::string& text :
                 {std::string("{}"), fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)}) {
                SCOPED_TRACE(std::string(type) + " " + text + " at:" + abtest.value_or("none"));
                const auto record = ATModelFactory::modelWithJsonStr(type, text);
                ASSERT_NE(record, nullptr);
                EXPECT_EQ(record->getJsonString(), ATJSONWriter::write(record->getJson()));
            }
        }
    }
}

TEST_F(ATModelFactoryTest, RecreatesEachRecordTypeByItsName) {
    struct Case {
        const char* type;
        const char* key;
    };
    const Case cases[] = {{"AT101Model", "ac"},
                          {"AT104Model", "ac"},
                          {"AT105Model", "ac"},
                          {"AT19Model", "os"},
                          {"AT45Model", "ga"}};
    for (const auto& c : cases) {
        const auto record =
            ATModelFactory::modelWithJsonStr(c.type, std::string(R"({"pn":9,")") + c.key + R"(":"x"})");
        ASSERT_TRUE(record) << c.type;
        EXPECT_EQ(record->getType(), c.type);
        EXPECT_EQ(record->fmbdId(), 0);
        EXPECT_EQ(record->getJson()["pn"], 9);
        EXPECT_EQ(record->getJson()[c.key], "x");
        EXPECT_TRUE(ATModelFactory::isKnownType(c.type));
    }
    // Ties the count to the five cases above, so a newly added type fails here until it gets its
    // own case.
    EXPECT_EQ(ATModelFactory::knownTypes().size(), 5u);
}

TEST_F(ATModelFactoryTest, UnknownTypeGivesNoRecord) {
    EXPECT_EQ(ATModelFactory::modelWithJsonStr("AT999Model", "{}"), nullptr);
    // The lookup is case-sensitive.
    EXPECT_EQ(ATModelFactory::modelWithJsonStr("at104model", "{}"), nullptr);
    EXPECT_FALSE(ATModelFactory::isKnownType(""));
}

}  // namespace
