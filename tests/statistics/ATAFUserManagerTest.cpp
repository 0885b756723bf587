/*
 * Checks how attribution data is turned into a level and a user type, and how the stored decision
 * moves as replies arrive. Two table tests cover the mapping of SDK data and of domestic replies;
 * the others feed the shared manager a sequence of replies and compare the action it returns, the
 * values it stores and the changes it announces. An announcement may be posted during the call or
 * queued on the main run loop, so tests read the heard list directly to tell the two apart and
 * call announced() to collect the queued ones.
 */
#include "statistics/ATAFUserManager.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATDeviceInfo.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

using Classification = ATAFUserManager::Classification;

ATDictionary dict(const char* json) {
    return ATDictionary::parse(json);
}

class ATAFUserManagerTest : public stattest::StatisticsTest {
protected:
    void SetUp() override {
        StatisticsTest::SetUp();
        observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
            kATAFUserTypeChangeNotificationKey,
            [this](const foundation::Notification& n) { heard.push_back(n.userInfo); });
    }

    static ATAFUserManager& manager() { return ATAFUserManager::shareManager(); }
    // What has been announced, once the main queue has run.
    std::vector<nlohmann::json> announced() {
        foundation::RunLoop::main().runPending();
        // Hands over the list and leaves it empty, so the next check sees just what was announced
        // after this one.
        return std::exchange(heard, {});
    }
    static nlohmann::json change(std::int64_t level, std::int64_t userType) {
        return {{"channelUserType", level}, {"userType", userType}};
    }

    std::vector<nlohmann::json> heard;

private:
    // Declared after the heard list, so it is destroyed before the vector that the callback writes
    // to.
    foundation::ObserverToken observer_;
};

TEST_F(ATAFUserManagerTest, ClassifiesAttributionData) {
    struct Case {
        const char* data;
        Classification expected;
        std::int64_t code;
    };
    // The Facebook rows need is_fb, given as true or 1; the source name alone stays at -1. Level 6
    // takes a campaign that starts with "xm" and has an underscore: "xmA_b_c" passes, while
    // "xmspring" and "spring_xm_a" fall to 5. An agency raises no TikTok row: with "tiktok_int"
    // the source wins and the level is 2, but with the Google source or no source it gives 3. For
    // partner installs, from_channel decides between 0 and 1, and a missing value counts as false.
    const Case cases[] = {
        {R"({"media_source":"Facebook Ads","is_fb":true,"campaign":"xm_spring"})", {6, 2}, 2},
        {R"({"media_source":"Facebook Ads","is_fb":true,"campaign":"xmA_b_c"})", {6, 2}, 2},
        {R"({"media_source":"Facebook Ads","is_fb":true,"campaign":"spring_xm_a"})", {5, 2}, 3},
        {R"({"media_source":"Facebook Ads","is_fb":true,"campaign":"xmspring"})", {5, 2}, 3},
        {R"({"media_source":"Facebook Ads","is_fb":1})", {5, 2}, 3},
        {R"({"media_source":"Facebook Ads"})", {-1, 0}, -1},
        {R"({"media_source":"googleadwords_int","agency":"star"})", {3, 2}, 6},
        {R"({"media_source":"googleadwords_int"})", {4, 2}, 4},
        {R"({"agency":"star"})", {3, 2}, 6},
        {R"({"agency":"star","media_source":"tiktok_int"})", {2, 2}, 1},
        {R"({"media_source":"tiktok_int","af_status":"Non-organic"})", {2, 2}, 1},
        {R"({"media_source":""})", {-1, 0}, -1},
        {R"({"from_boundleId":"com.partner.app","from_channel":true})", {0, 1}, 0},
        {R"({"from_boundleId":"com.partner.app","from_channel":"YES"})", {0, 1}, 0},
        {R"({"from_boundleId":"com.partner.app","from_channel":false})", {1, 1}, 7},
        {R"({"from_boundleId":"com.partner.app"})", {1, 1}, 7},
        {R"({"af_status":"Organic"})", {-1, 0}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const auto found = ATAFUserManager::classify(dict(c.data));
        EXPECT_EQ(found, c.expected);
        // Level and code are different scales: the level ranks decisions, the code is what gets
        // reported. Level 5 gives code 3, level 3 gives code 6 and level 1 gives code 7, so the
        // two must not be swapped.
        EXPECT_EQ(ATAFUserManager::channelUserTypeWith(found.level), c.code);
    }
    EXPECT_EQ(ATAFUserManager::channelUserTypeWith(-2), -2);
    // A level outside the known range gives the same code as the undecided level -2.
    EXPECT_EQ(ATAFUserManager::channelUserTypeWith(9), -2);
}

TEST_F(ATAFUserManagerTest, MapsTheDomesticUserFrom) {
    struct Case {
        const char* reply;
        Classification expected;
    };
    // A reply without userFrom counts as 0, and the text "6" is read as a number. Values 1 and 5
    // share level 2, and 7 to 9 share level 1. The unknown value 12 gives -2 and -1, the same pair
    // as before a decision.
    const Case cases[] = {
        {R"({"userFrom":-1})", {-1, 0}},  {R"({"userFrom":0})", {0, 1}}, {R"({})", {0, 1}},
        {R"({"userFrom":1})", {2, 2}},    {R"({"userFrom":2})", {6, 2}}, {R"({"userFrom":3})", {5, 2}},
        {R"({"userFrom":4})", {4, 2}},    {R"({"userFrom":5})", {2, 2}}, {R"({"userFrom":"6"})", {3, 2}},
        {R"({"userFrom":7})", {1, 1}},    {R"({"userFrom":8})", {1, 1}}, {R"({"userFrom":9})", {1, 1}},
        {R"({"userFrom":12})", {-2, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Resets the per-source pairs to -2 and -1, so a row cannot pass on the result left by the
        // row before it.
        manager().reloadForTesting();
        manager().setAfUserType(2);  // the SDK has answered
        manager().updateUserTypeAndCheckIsUploadChineseWithDict(dict(c.reply));
        EXPECT_EQ(manager().chineseChannelUserTypeLevel(), c.expected.level);
        EXPECT_EQ(manager().chineseUserType(), c.expected.userType);
    }
}

// Steps of one install's decisions: what each answers, what is decided and what is announced.
TEST_F(ATAFUserManagerTest, DecisionsMoveOnlyUpwardsAndAnnounceEveryChange) {
    // The undecided level is the lowest one, so even organic, at -1, counts as a step up from it.
    ASSERT_EQ(manager().channelUserTypeLevel(), -2);
    ASSERT_EQ(manager().userType(), -1);

    // Organic SDK data outside China: stored as organic, then poll the install data.
    EXPECT_EQ(manager().updateUserTypeAndCheckIsUploadWithDict(dict(R"({"af_status":"Organic"})"), false, 0),
              ATAFUserManager::kActionPollInstallData);
    EXPECT_EQ(manager().channelUserTypeLevel(), -1);
    EXPECT_EQ(manager().userType(), 0);
    EXPECT_EQ(manager().media_source(), "apple-store");
    EXPECT_EQ(announced(), (std::vector<nlohmann::json>{change(-1, 0)}));

    // The first organic install-data reply announces at once; later ones do not.
    EXPECT_EQ(manager().updateUserTypeAndCheckIsUploadWithDict(dict(R"({})"), true, 1),
              ATAFUserManager::kActionPollInstallData);
    // Reads the heard list without running the main queue; announced() would run it first and hide
    // whether the post happened inside the call.
    EXPECT_EQ(heard, (std::vector<nlohmann::json>{change(-1, 0)})) << "posted before returning";
    heard.clear();
    EXPECT_EQ(manager().updateUserTypeAndCheckIsUploadWithDict(dict(R"({})"), true, 2),
              ATAFUserManager::kActionPollInstallData);
    EXPECT_TRUE(announced().empty());

    // Paid install data: a higher level, stored with its campaign, announced after returning.
    const auto facebook = dict(R"({"media_source":"Facebook Ads","is_fb":true,"campaign":"spring"})");
    EXPECT_EQ(manager().updateUserTypeAndCheckIsUploadWithDict(facebook, true, 3),
              ATAFUserManager::kActionUpload45);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(announced(), (std::vector<nlohmann::json>{change(5, 2)}));
    EXPECT_EQ(manager().channelUserType(), 3);
    EXPECT_EQ(manager().campaign(), "spring");
    EXPECT_EQ(manager().media_source(), "Facebook Ads");

    // Lower or equal levels change nothing; a higher one replaces it.
    EXPECT_EQ(
        manager().updateUserTypeAndCheckIsUploadWithDict(dict(R"({"media_source":"tiktok_int"})"), false, 0),
        ATAFUserManager::kActionNone);
    EXPECT_EQ(manager().updateUserTypeAndCheckIsUploadWithDict(facebook, false, 0),
              ATAFUserManager::kActionNone);
    // Organic data still asks for polling when a paid level is stored. The action follows the new
    // data, while the stored level stays at 5 because -1 is lower.
    EXPECT_EQ(manager().updateUserTypeAndCheckIsUploadWithDict(dict(R"({"af_status":"Organic"})"), false, 0),
              ATAFUserManager::kActionPollInstallData);
    EXPECT_EQ(manager().channelUserTypeLevel(), 5);
    EXPECT_TRUE(announced().empty());
    EXPECT_EQ(manager().updateUserTypeAndCheckIsUploadWithDict(
                  dict(R"({"media_source":"Facebook Ads","is_fb":true,"campaign":"xm_summer"})"), false, 0),
              ATAFUserManager::kActionUpload45);
    EXPECT_EQ(announced(), (std::vector<nlohmann::json>{change(6, 2)}));

    // A new process reads the decided values back; the per-source pairs start again.
    manager().reloadForTesting();
    EXPECT_EQ(manager().channelUserTypeLevel(), 6);
    EXPECT_EQ(manager().userType(), 2);
    EXPECT_EQ(manager().campaign(), "xm_summer");
    EXPECT_EQ(manager().media_source(), "Facebook Ads");
    EXPECT_EQ(manager().afChannelUserTypeLevel(), -2);
    EXPECT_EQ(manager().afUserType(), -1);
    EXPECT_EQ(manager().chineseChannelUserTypeLevel(), -2);
    // The stored number is the level, not the code: level 6 would be code 2.
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("kATAppFlyerChannelUserType"), 6);
    // userFrom 1 means level 2, which is below the restored 6, so the reply neither uploads nor
    // changes the decision.
    EXPECT_EQ(
        manager().updateUserTypeAndCheckIsUploadChineseWithDict(dict(R"({"userFrom":1,"channel":"x"})")),
        ATAFUserManager::kActionNone);
    EXPECT_EQ(manager().channelUserTypeLevel(), 6);
}

TEST_F(ATAFUserManagerTest, TheDomesticAndSdkSourcesAskForEachOther) {
    // With both of these set, an organic SDK answer leads to the domestic service, where the test
    // above got install-data polling. The level stays undecided until the second source has
    // answered too.
    ATBasicDataModel::sharedManager().isZYOpen = true;
    ATDeviceInfo::overrideRawCountryCodeForTesting("CN");

    // Organic from the SDK before the domestic service answered: ask it.
    EXPECT_EQ(manager().updateUserTypeAndCheckIsUploadWithDict(dict(R"({})"), false, 0),
              ATAFUserManager::kActionAskOtherSource);
    EXPECT_EQ(manager().channelUserTypeLevel(), -2);

    // Organic from the domestic service after the SDK answered: stored with its channel.
    EXPECT_EQ(manager().updateUserTypeAndCheckIsUploadChineseWithDict(
                  dict(R"({"userFrom":-1,"channel":"huawei","campaign":"c1"})")),
              ATAFUserManager::kActionUpload45);
    EXPECT_EQ(manager().channelUserTypeLevel(), -1);
    // An organic decision keeps "apple-store" as its source even though the reply named "huawei".
    // The paid reply below, with userFrom 4, does take over its channel.
    EXPECT_EQ(manager().media_source(), "apple-store");
    EXPECT_EQ(
        manager().updateUserTypeAndCheckIsUploadChineseWithDict(dict(R"({"userFrom":4,"channel":"baidu"})")),
        ATAFUserManager::kActionUpload45);
    EXPECT_EQ(manager().media_source(), "baidu");
    // That reply carried no campaign, so none may be readable, either from the manager or from the
    // stored defaults.
    EXPECT_EQ(manager().campaign(), std::nullopt);
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("kATAppFlyerCampaignKey"), std::nullopt);
    EXPECT_EQ(announced(), (std::vector<nlohmann::json>{change(-1, 0), change(4, 2)}));
    EXPECT_EQ(manager().updateUserTypeAndCheckIsUploadChineseWithDict(std::nullopt),
              ATAFUserManager::kActionNone);

    // Organic from the domestic service before the SDK answered: start the SDK.
    manager().reloadForTesting();
    // The same userFrom -1 uploaded a record earlier in this test. The reload has dropped the note
    // that the SDK answered, so now the SDK is asked first.
    EXPECT_EQ(manager().updateUserTypeAndCheckIsUploadChineseWithDict(dict(R"({"userFrom":-1})")),
              ATAFUserManager::kActionAskOtherSource);
    // The override is set through a static call and not through the fixture, so the test takes it
    // back itself.
    ATDeviceInfo::clearCountryCodeOverrideForTesting();
}

}  // namespace
