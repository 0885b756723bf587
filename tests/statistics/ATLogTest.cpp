/*
 * Checks that the shared log switch gates output: a line logged before it is set and one logged
 * after it is cleared are dropped, while the one between reaches the sink once, behind the prefix.
 */
#include "statistics/ATLog.h"

#include <gtest/gtest.h>

#include "statistics/ATBasicDataModel.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class ATLogTest : public stattest::StatisticsTest {};

TEST_F(ATLogTest, WritesPrefixedLinesOnlyWhileTheSwitchIsOn) {
    std::vector<std::string> lines;
    ATLog::setSinkForTesting([&](const std::string& line) { lines.push_back(line); });
    ATLog::log("silent");
    EXPECT_FALSE(ATLog::isEnabled());
    ATBasicDataModel::sharedManager().isLogEnable = true;
    ATLog::log("程序进入");
    ATBasicDataModel::sharedManager().isLogEnable = false;
    ATLog::log("silent again");
    EXPECT_EQ(lines, std::vector<std::string>{"[🍎Statistic🍎] - 程序进入"});
}

}  // namespace
