/*
 * Checks who answers attribution questions: a callback set in the provider comes first, and the
 * statistics library answers for whatever the provider leaves unset. The provider is static state,
 * so the test that installs one also resets it.
 */
#include "analytics/StatisticsAttribution.h"

#include <gtest/gtest.h>

#include "statistics/ATAFUserManager.h"
#include "statistics/ATAppFlyerManager.h"
#include "tests/support/TestEnvironment.h"

namespace {

class StatisticsAttributionTest : public testsupport::AppTest {};

TEST_F(StatisticsAttributionTest, WithoutAProviderTheLibraryAnswers) {
    EXPECT_EQ(StatisticsAttribution::userType(), -1);
    EXPECT_EQ(StatisticsAttribution::channelUserType(), -2);
    EXPECT_EQ(StatisticsAttribution::campaign(), std::nullopt);

    auto& library = ATAFUserManager::shareManager();
    library.setUserType(2);
    library.setChannelUserTypeLevel(5);
    library.setCampaign("xm_babys_1");
    EXPECT_EQ(StatisticsAttribution::userType(), 2);
    // The level is translated, not passed on: the 5 stored above reads back as 3.
    EXPECT_EQ(StatisticsAttribution::channelUserType(), 3);
    EXPECT_EQ(StatisticsAttribution::campaign(), "xm_babys_1");

    StatisticsAttribution::setIsIpWhite(true);
    EXPECT_TRUE(StatisticsAttribution::storedIsIpWhite());
    EXPECT_TRUE(ATAppFlyerManager::shareManager()->isIpWhite());
}

TEST_F(StatisticsAttributionTest, LevelsMapToChannelUserTypes) {
    // The mapping follows no order, so each level is listed. Level 7, just past the last mapped
    // one, gives the same -2 as a level of -2.
    const std::pair<std::int64_t, std::int64_t> table[] = {{-2, -2}, {-1, -1}, {0, 0}, {1, 7}, {2, 1},
                                                           {3, 6},   {4, 4},   {5, 3}, {6, 2}, {7, -2}};
    for (const auto& [level, code] : table) {
        EXPECT_EQ(StatisticsAttribution::channelUserTypeWithLevel(level), code) << level;
    }
}

TEST_F(StatisticsAttributionTest, AProviderAnswersWhatItSets) {
    int told = 0;
    StatisticsAttribution::Provider provider;
    provider.channelUserType = [] { return std::int64_t{8}; };
    provider.setIsIpWhite = [&](bool white) { told += white ? 1 : 0; };
    StatisticsAttribution::setProvider(provider);
    EXPECT_EQ(StatisticsAttribution::channelUserType(), 8);
    EXPECT_EQ(StatisticsAttribution::userType(), -1);
    StatisticsAttribution::setIsIpWhite(true);
    EXPECT_EQ(told, 1);
    // The setter callback refers to the local counter, so the provider must be gone before this
    // scope ends.
    StatisticsAttribution::resetProvider();
    EXPECT_EQ(StatisticsAttribution::channelUserType(), -2);
}

}  // namespace
