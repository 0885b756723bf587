/*
 * Exercises the settings object shared by the statistics code: an id string that one thread
 * rewrites while four others read it through a record's JSON, and the reset that brings every
 * checked field back to its starting value.
 */
#include "statistics/ATBasicDataModel.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "statistics/AT105Model.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class ATBasicDataModelTest : public stattest::StatisticsTest {};

TEST_F(ATBasicDataModelTest, AbIdReadsAndWritesAreSafeAcrossThreads) {
    auto& settings = ATBasicDataModel::sharedManager();
    const auto record = AT105Model::createModel(*stattest::RecordingBuilder().creator);
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const auto at = record->getJson()["at"].get<std::string>();
                // "1" is what a record shows while no id is set, so readers may see it before the
                // first write.
                ASSERT_TRUE(at == "1" || at.rfind("id-", 0) == 0) << at;
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        // The padding runs from 0 to 60 characters, so the string's size keeps changing under the
        // readers.
        settings.setAbtestId("id-" + std::to_string(i) + std::string(i % 7 * 10, 'x'));
    }
    stop = true;
    for (auto& t : readers) {
        t.join();
    }
    // Only the start is compared, as 1999 % 7 = 4 leaves forty x's behind it.
    EXPECT_EQ(settings.abtestId()->rfind("id-1999", 0), 0u);
}

TEST_F(ATBasicDataModelTest, ResetPutsEveryFieldBack) {
    auto& settings = ATBasicDataModel::sharedManager();
    settings.isLogEnable = true;
    settings.url = "https://stats.local";
    settings.loopCount = 15;
    settings.setAbtestId("x");
    settings.resetForTesting();
    EXPECT_FALSE(settings.isLogEnable);
    EXPECT_EQ(settings.url, std::nullopt);
    EXPECT_EQ(settings.appleId, std::nullopt);
    EXPECT_EQ(settings.channelId, 0);
    EXPECT_EQ(settings.loopCount, 0);
    EXPECT_EQ(settings.abtestId(), std::nullopt);
}

}  // namespace
