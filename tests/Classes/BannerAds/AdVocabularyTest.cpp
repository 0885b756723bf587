/*
 * Pins the raw numbers and statistics names of the ad enums, the shape of the shipped ad unit id
 * tables, and the switch between their production and test sets. The enum cases call pure
 * conversions and need no fixture. The table cases first check row counts and id formats, then
 * turn isTestService off, on and off again and compare the reads with the expected set. Last, the
 * two network start-up helpers run and the SDK objects are asked which ids they received.
 */
#include <regex>

#include <gtest/gtest.h>

#include "Classes/BannerAds/ADType.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/BannerAds/AdmobAdsHelper.h"
#include "platform/sdk/MobileAds.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

TEST(AdVocabulary, RawValuesBuildOnlyTheListedCases) {
    struct Case {
        int raw;
        bool adType, enterType, source;
    };
    // The three enums overlap without being equal: 0 is an ad type only, 5, 11 and 19 are enter
    // types only, and 3 and 7 are both but no source. The gaps 8, 10 and 20 must give no value in
    // any of them.
    const Case cases[] = {{0, true, false, false},  {1, true, true, true},     {2, true, true, true},
                          {3, true, true, false},   {5, false, true, false},   {7, true, true, false},
                          {8, false, false, false}, {10, false, false, false}, {11, false, true, false},
                          {19, false, true, false}, {20, false, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(adTypeFromRawValue(c.raw).has_value(), c.adType) << c.raw;
        EXPECT_EQ(adEnterTypeFromRawValue(c.raw).has_value(), c.enterType) << c.raw;
        EXPECT_EQ(adSourceFromRawValue(c.raw).has_value(), c.source) << c.raw;
    }
    // The table above only shows that a value exists, so these lines pin which case a number
    // gives.
    EXPECT_EQ(adEnterTypeFromRawValue(19), ADEnterType::WPlanAblum_Banner);
    EXPECT_EQ(adEnterTypeFromRawValue(1), ADEnterType::FristStart);
    EXPECT_EQ(adTypeFromRawValue(7), ADType::HomePage);
    EXPECT_EQ(caseName(ADType::FristStart), "FristStart");
}

TEST(AdVocabulary, StatisticsNames) {
    EXPECT_EQ(AdManager::adPositionStatName(ADEnterType::OpenAnimation), "fstart_kp");
    // Two enter types share one name, so a recorded fstart_kp cannot be traced back to a single
    // case.
    EXPECT_EQ(AdManager::adPositionStatName(ADEnterType::NotOpenAnimation), "fstart_kp");
    EXPECT_EQ(AdManager::adPositionStatName(ADEnterType::NotFristStart), "start");
    EXPECT_EQ(AdManager::adPositionStatName(ADEnterType::HomePage), "hp_func");
    EXPECT_EQ(AdManager::adPositionStatName(ADEnterType::WPlanAblum_Banner), "w_album_banner");
}

class AdUnitIdsTest : public testsupport::AppTest {};

TEST_F(AdUnitIdsTest, ShippedTablesHaveTheirShapes) {
    // regex_match has to consume the whole string, so the patterns need no anchors and a stray
    // space or extra digit fails.
    const std::regex admob("ca-app-pub-[0-9]{16}/[0-9]{10}");
    const std::regex pangle("[0-9]{9}");
    const auto& tables = AdUnitIdTables::shared();
    for (const auto* set : {&tables.production(), &tables.test()}) {
        ASSERT_EQ(set->appOpenAdmob.size(), 2u);
        for (const auto& row : set->appOpenAdmob) {
            ASSERT_EQ(row.size(), 2u);
            for (const auto& id : row) {
                EXPECT_TRUE(std::regex_match(id, admob)) << id;
            }
        }
        // These have to be assertions that stop the test, because the loop below indexes both
        // tables up to row 7.
        ASSERT_EQ(set->interstitialAdmob.size(), 8u);
        ASSERT_EQ(set->interstitialPangle.size(), 8u);
        for (std::size_t row = 0; row < 8; ++row) {
            for (const auto& id : set->interstitialAdmob[row]) {
                EXPECT_TRUE(std::regex_match(id, admob)) << id;
            }
            const auto& slot = set->interstitialPangle[row];
            // Rows 1 and 4 have no Pangle slot and must hold an empty string; the other six need
            // nine digits.
            EXPECT_TRUE(row == 1 || row == 4 ? slot.empty() : std::regex_match(slot, pangle)) << row;
        }
        EXPECT_TRUE(std::regex_match(set->pangleAppId, std::regex("[0-9]{7}")));
        EXPECT_TRUE(std::regex_match(set->rewardedPangle, pangle));
    }
    EXPECT_EQ(tables.production().interstitialAdmob[4].size(), 2u);
    EXPECT_EQ(tables.test().interstitialAdmob[4].size(), 1u);
    EXPECT_EQ(tables.test().interstitialAdmob[0][0], "ca-app-pub-3940256099942544/4411468910");
    ASSERT_EQ(tables.testDevices().size(), 7u);
    for (const auto& device : tables.testDevices()) {
        EXPECT_TRUE(std::regex_match(device, std::regex("[0-9a-f]{32}"))) << device;
    }
}

TEST_F(AdUnitIdsTest, EveryReadTakesTheSetOfTheTestServiceSwitch) {
    const auto& tables = AdUnitIdTables::shared();
    // If the two sets were equal here, the comparisons below would pass whichever one was read.
    ASSERT_NE(tables.production().pangleAppId, tables.test().pangleAppId);
    ASSERT_NE(tables.production().interstitialAdmob, tables.test().interstitialAdmob);
    const ADType kinds[] = {ADType::FristStart, ADType::NotFristStart, ADType::Feature,
                            ADType::Test,       ADType::Active,        ADType::HomePage};
    // Going back to false after true catches a set that is chosen once and then kept.
    for (const bool testService : {false, true, false}) {
        SCOPED_TRACE(testService ? "test service" : "production");
        testsupport::TestBundle bundle(
            [&](nlohmann::json& info, nlohmann::json&) { info["configs"]["isTestService"] = testService; });
        const auto& set = testService ? tables.test() : tables.production();
        // Comparing addresses demands the stored set itself, not an equal copy.
        EXPECT_EQ(&tables.current(), &set);
        for (const auto kind : kinds) {
            // The enum's raw value doubles as the row index, so renumbering a case moves it to
            // another row's ids.
            const auto row = static_cast<std::size_t>(rawValue(kind));
            EXPECT_EQ(tables.interstitialIds(AdSource::Admob, kind), set.interstitialAdmob[row]) << row;
            const auto pangle = tables.interstitialIds(AdSource::BuAd, kind);
            // A Pangle read gives a list of one even where the slot is blank: NotFristStart yields
            // one empty string, not an empty list.
            ASSERT_EQ(pangle.size(), 1u) << row;
            EXPECT_EQ(pangle[0].empty(), kind == ADType::NotFristStart || kind == ADType::Active) << row;
        }
        EXPECT_EQ(tables.appOpenIds(AdSource::Admob, 1), set.appOpenAdmob[1]);
        EXPECT_EQ(tables.appOpenIds(AdSource::BuAd, 0), set.appOpenPangle[0]);
        // The table has two rows, so index 2 is just past the end and must give an empty list.
        EXPECT_TRUE(tables.appOpenIds(AdSource::Admob, 2).empty());

        // The launch starts both networks from the same set.
        BUAdsHelper::setPangleAppID();
        EXPECT_EQ(sdk::PangleSdk::shared().appID(), set.pangleAppId);
        AdmobAdsHelper::startMobileAds();
        EXPECT_EQ(sdk::MobileAds::shared().testDeviceIdentifiers(), tables.testDevices());
    }
}

}  // namespace
