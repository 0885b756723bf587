#include "statistics/ATUserDefault.h"

#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class ATUserDefaultTest : public stattest::StatisticsTest {};

TEST_F(ATUserDefaultTest, StoresTheClocksTimeAndReadsZeroWhenNone) {
    EXPECT_EQ(ATUserDefault::readDateWithKey("time_101"), 0.0);
    time.clock().setNow(1767225600.25);
    ATUserDefault::saveDateWithKey("time_101");
    EXPECT_EQ(ATUserDefault::readDateWithKey("time_101"), 1767225600.25);
    EXPECT_EQ(foundation::UserDefaults::standard().optionalDouble("time_101"), 1767225600.25);
    EXPECT_EQ(ATUserDefault::readDateWithKey("time_104"), 0.0);

    // Kept across a restart of the store.
    foundation::UserDefaults::resetStandardForTesting();
    EXPECT_EQ(ATUserDefault::readDateWithKey("time_101"), 1767225600.25);
}

}  // namespace
