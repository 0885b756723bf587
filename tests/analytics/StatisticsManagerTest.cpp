#include "analytics/StatisticsManager.h"

#include <gtest/gtest.h>

#include "analytics/UmengStatisicsManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/CrashReportingSdk.h"
#include "platform/sdk/UmengSdk.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATStatisticSdk.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using analyticstest::AnalyticsTest;

class StatisticsManagerTest : public AnalyticsTest {};

TEST_F(StatisticsManagerTest, SubChannelOfTheCampaign) {
    struct Case {
        const char* campaign;
        SubChannelType type;
    };
    // Words are found anywhere in the campaign and in either case. Where several fit, precedence
    // decides: "xm_old_babys_01" contains old, baby and babys and must give babys, and "hand-old"
    // must give hand, so a reordered lookup fails here.
    const Case cases[] = {
        {"xm_old_babys_01", SubChannelType::babys},
        {"XM_Brain_us", SubChannelType::brain},
        {"hand-old", SubChannelType::hand},
        {"young", SubChannelType::young},
        {"baby", SubChannelType::baby},
        {"", SubChannelType::none},
        {"none", SubChannelType::none},
        {"fitness", SubChannelType::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatisticsManager::subChannelTypeOfCampaign(c.campaign), c.type) << c.campaign;
    }
    attribution->campaign = "promo_OLD";
    EXPECT_EQ(StatisticsManager::subChannelType(), SubChannelType::old);
    // A missing campaign has to end like a text without a known word, in none.
    attribution->campaign.reset();
    EXPECT_EQ(StatisticsManager::subChannelType(), SubChannelType::none);
    EXPECT_EQ(textValue(SubChannelType::babys), "babys");
}

TEST_F(StatisticsManagerTest, AttributionAnswersPassThrough) {
    attribution->userType = 2;
    attribution->channelUserType = 6;
    EXPECT_EQ(StatisticsManager::userType(), 2);
    EXPECT_EQ(StatisticsManager::channelUserType(), 6);
}

TEST_F(StatisticsManagerTest, SetupStartsEveryServiceInOrder) {
    startStandIn();
    startStatisticsServer();
    // Has to be stored before setup, which takes it as the A/B test id. With nothing stored, the
    // id is "1", as the last test expects.
    foundation::UserDefaults::standard().set("st_us_type", "B");
    // Starts from a value other than 0, so that the 0 expected below proves setup wrote it.
    sdk::AttributionSdk::shared().setMinTimeBetweenSessions(30);

    StatisticsManager::setupSDKs();

    const auto& settings = ATBasicDataModel::sharedManager();
    EXPECT_EQ(settings.url, statisticsServer->baseURL());
    EXPECT_EQ(settings.productNum, "zentrova-ios");
    EXPECT_EQ(settings.productPublicKey, "5f1c0e7a9b3d48e2a6c4f0b1d2e3a4c5");
    EXPECT_EQ(settings.appleId, "1234567890");
    EXPECT_EQ(settings.abtestId(), "B");
    EXPECT_EQ(settings.channelId, 1);
    EXPECT_EQ(settings.devKey, "zT4kQ9wE2rT6yU1iO5pA3s");
    EXPECT_EQ(settings.loopCount, 15);
    EXPECT_TRUE(settings.isNeed19);
    EXPECT_FALSE(settings.isZYOpen);
    EXPECT_EQ(settings.chineseAppleId, "1234567890");
    // The data service's signing key of the test bundle: the domestic request is signed with it.
    EXPECT_EQ(settings.accesskey, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");

    EXPECT_EQ(sdk::AttributionSdk::shared().minTimeBetweenSessions(), 0);
    // Nothing starts crash reporting here; the next test puts an app id into the configuration and
    // expects to find it in the SDK.
    EXPECT_FALSE(sdk::CrashReportingSdk::shared().isStarted());

    auto& umeng = sdk::UmengSdk::shared();
    EXPECT_EQ(umeng.appKey(), "6a50ed8a6c2320667a8d2fee");
    EXPECT_EQ(umeng.channel(), "App Store");
    EXPECT_EQ(umeng.scenarioType(), 0);
    EXPECT_FALSE(umeng.isLogEnabled());
    const auto calls = umeng.recorder().calls();
    // The order counts as well as the number: logging is switched before the SDK is initialised,
    // and the scenario type is set after it.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].call, "setLogEnabled");
    EXPECT_EQ(calls[1].call, "initWithAppkey");
    EXPECT_EQ(calls[2].call, "setScenarioType");
    // This link is what carries the library's upload failures to the Umeng manager.
    EXPECT_EQ(ATStatisticSdk::sharedInstance().delegate(), UmengStatisicsManager::sharedInstance());
}

TEST_F(StatisticsManagerTest, CrashReportingAndChinaSettingsComeFromTheBundle) {
    // Edits the bundle's configuration before setup reads it; a change made after setupSDKs would
    // not show in the values checked below.
    startStandIn([](nlohmann::json& info, nlohmann::json&) {
        info["configs"]["BUGLY_APP_ID"] = "bugly-7";
        info["configs"]["isShowLog"] = true;
    });
    device.setCountryCode("CN");
    StatisticsManager::setupSDKs();
    EXPECT_EQ(sdk::CrashReportingSdk::shared().appId(), "bugly-7");
    EXPECT_TRUE(ATBasicDataModel::sharedManager().isZYOpen);
    EXPECT_EQ(ATBasicDataModel::sharedManager().abtestId(), "1");
    EXPECT_TRUE(sdk::UmengSdk::shared().isLogEnabled());
}

}  // namespace
