#include "statistics/ATModelFactory.h"

#include <gtest/gtest.h>

#include "statistics/AT101Model.h"
#include "statistics/AT104Model.h"
#include "statistics/AT105Model.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class ATModelFactoryTest : public stattest::StatisticsTest {};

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
    EXPECT_EQ(ATModelFactory::knownTypes().size(), 5u);
}

TEST_F(ATModelFactoryTest, UnknownTypeGivesNoRecord) {
    EXPECT_EQ(ATModelFactory::modelWithJsonStr("AT999Model", "{}"), nullptr);
    EXPECT_EQ(ATModelFactory::modelWithJsonStr("at104model", "{}"), nullptr);
    EXPECT_FALSE(ATModelFactory::isKnownType(""));
}

}  // namespace
