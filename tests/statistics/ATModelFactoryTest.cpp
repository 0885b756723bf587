#include "statistics/ATModelFactory.h"

#include <gtest/gtest.h>

#include "statistics/AT101Model.h"
#include "statistics/AT104Model.h"
#include "statistics/AT105Model.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class ATModelFactoryTest : public stattest::StatisticsTest {};

TEST_F(ATModelFactoryTest, RecreatesEachRecordTypeByItsName) {
    for (const char* type : {"AT101Model", "AT104Model", "AT105Model"}) {
        const auto record = ATModelFactory::modelWithJsonStr(type, R"({"pn":9,"ac":"x"})");
        ASSERT_TRUE(record) << type;
        EXPECT_EQ(record->getType(), type);
        EXPECT_EQ(record->fmbdId(), 0);
        EXPECT_EQ(record->getJson()["pn"], 9);
        EXPECT_EQ(record->getJson()["ac"], "x");
        EXPECT_TRUE(ATModelFactory::isKnownType(type));
    }
    EXPECT_EQ(ATModelFactory::knownTypes().size(), 3u);
}

TEST_F(ATModelFactoryTest, UnknownTypeGivesNoRecord) {
    EXPECT_EQ(ATModelFactory::modelWithJsonStr("AT999Model", "{}"), nullptr);
    EXPECT_EQ(ATModelFactory::modelWithJsonStr("at104model", "{}"), nullptr);
    EXPECT_FALSE(ATModelFactory::isKnownType(""));
}

}  // namespace
