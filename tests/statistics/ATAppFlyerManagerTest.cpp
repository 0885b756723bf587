#include "statistics/ATAppFlyerManager.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/AttributionSdk.h"
#include "statistics/ATAFUserManager.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATStatisticSdk.h"
#include "tests/statistics/StatisticsTestSupport.h"
#include "tools/services/StandIn.h"

namespace {

using sdk::AttributionAnswer;
using stattest::waitFor;

constexpr const char* kAppId = "6447251180";
constexpr const char* kDevKey = "zT4kQ9wE2rT6yU1iO5pA3s";
constexpr const char* kDesKey = "ZY5KD2QW";
constexpr const char* kAccessKey = "K4D5C6R0P4R1R4Y1S0N9F5R6F5Y7J4R3";
constexpr const char* kProdKey = "ZT8Q2K5W9E3R6T1Y4U7I0O2P";
// Contains the app id, so this path matches the polls as long as start() passes the same kAppId.
const std::string kInstallDataPath = std::string("/install_data/v4.0/id") + kAppId;

services::StandInConfig standInConfig() {
    services::StandInConfig config;
    config.attribution = {kDesKey, kProdKey, kDevKey};
    config.keys.dataSigningKey = kAccessKey;
    config.storeIdentifier = kAppId;
    return config;
}

// With times left at -1 the reply serves repeated requests, which the five-poll test relies on.
// The failure tests pass 1 and script a different reply afterwards.
services::ScriptedReply jsonReply(nlohmann::json json, int status = 200, int times = -1) {
    services::ScriptedReply reply;
    reply.status = status;
    reply.json = std::move(json);
    reply.times = times;
    return reply;
}

class ATAppFlyerManagerTest : public stattest::StatisticsServiceTest {
protected:
    void SetUp() override {
        StatisticsServiceTest::SetUp();
        writeSettings(nlohmann::json{{"statistics",
                                      {{"uploadKey", "HQ4DN7RW"},
                                       {"domesticRetryBudget", 2},
                                       {"attribution", {{"installDataHost", standIn.baseURL()}}}}},
                                     {"attributionSdk", {{"latencySeconds", 0.5}}}}
                          .dump());
        captureLog();
        changes_ = foundation::NotificationCenter::defaultCenter().addObserver(
            kATAFUserTypeChangeNotificationKey,
            [this](const foundation::Notification& n) { typeChanges.push_back(n.userInfo); });
    }

    void start(bool isZYOpen = false) {
        ATStatisticInitModel model;
        model.isOpen = isZYOpen;
        model.desKey = kDesKey;
        model.chineseUrl = standIn.baseURL();
        model.prodKey = kProdKey;
        model.accesskey = kAccessKey;
        model.appleId = kAppId;
        ATStatisticSdk::sharedInstance().initSdk(server.baseURL(), server.options().productNum,
                                                 server.options().productKey, kAppId, std::nullopt, 7,
                                                 kDevKey, true, 3, true, model);
    }

    static ATAppFlyerManager& manager() { return *ATAppFlyerManager::shareManager(); }
    static sdk::AttributionSdk& attribution() { return sdk::AttributionSdk::shared(); }
    [[nodiscard]] std::size_t polls() const { return standIn.exchangeCount(kInstallDataPath); }

    // The operation codes of the protocol-104 events the service accepted.
    [[nodiscard]] std::vector<std::string> events() const {
        std::vector<std::string> codes;
        for (const auto& record : server.acceptedRecords()) {
            // Records of several protocols arrive in one list and pn tells them apart: 6 for these
            // events, 2 for the records picked by records45().
            if (record.value("pn", 0) == 6) {
                codes.push_back(record.value("op", ""));
            }
        }
        return codes;
    }
    [[nodiscard]] std::optional<nlohmann::json> event(const std::string& code) const {
        // Returns the first match, or nullopt if no such event was accepted. Events travel in
        // batches like other records, so call delivered() before looking one up.
        for (const auto& record : server.acceptedRecords()) {
            if (record.value("pn", 0) == 6 && record.value("op", "") == code) {
                return record;
            }
        }
        return std::nullopt;
    }
    // The protocol-45 records the service accepted.
    [[nodiscard]] std::vector<nlohmann::json> records45() const {
        std::vector<nlohmann::json> found;
        for (const auto& record : server.acceptedRecords()) {
            if (record.value("pn", 0) == 2) {
                found.push_back(record);
            }
        }
        return found;
    }
    // Everything stored has gone out.
    [[nodiscard]] bool delivered() {
        // Idle alone is not enough, since rows can remain stored after a failed send. With the
        // three tables empty as well, acceptedRecords() is complete and exact counts can be
        // checked.
        return waitFor([] {
            return idle() && storedCount("AT104Model") == 0 && storedCount("AT45Model") == 0 &&
                   storedCount("AT19Model") == 0;
        });
    }

    services::StandIn standIn{standInConfig()};
    std::vector<nlohmann::json> typeChanges;

private:
    foundation::ObserverToken changes_;
};

TEST_F(ATAppFlyerManagerTest, NothingIsTrackedBeforeTheFirstLaunchStarts) {
    start();
    EXPECT_EQ(attribution().appleAppID(), kAppId);
    EXPECT_EQ(attribution().appsFlyerDevKey(), kDevKey);
    EXPECT_EQ(attribution().minTimeBetweenSessions(), 3);
    foundation::NotificationCenter::defaultCenter().post(
        foundation::UIApplicationDidBecomeActiveNotification);
    // The activation above and this direct call are both turned away with the same log line, which
    // says that requests must wait for the att dialog. That gives the count of 2 and no SDK start.
    manager().trackAppLaunch();
    EXPECT_EQ(attribution().startCount(), 0);
    EXPECT_EQ(countLog("45统计:当前不可请求，等待att弹窗"), 2u);
    ASSERT_TRUE(delivered());
    const auto sent = events();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "a000_af_request"), 0);
}

// An organic install outside China: one SDK answer, then at most five install-data polls one second
// apart, the first of which gives the organic attribution record.
TEST_F(ATAppFlyerManagerTest, AnOrganicInstallPollsTheInstallDataAtMostFiveTimes) {
    standIn.script(kInstallDataPath, jsonReply({{"af_status", "Organic"}, {"media_source", nullptr}}));
    attribution().scriptAnswers({AttributionAnswer::Organic});
    start();
    manager().startFirstAppLaunch();
    EXPECT_EQ(attribution().startCount(), 1);
    time.advance(0.5);
    // A count of 1 means that the first poll is scheduled, not sent: it goes out one second later,
    // so the loop below starts with no poll made.
    ASSERT_TRUE(waitFor([] { return manager().gcdRequestCount() == 1; }));
    EXPECT_EQ(ATAFUserManager::shareManager().channelUserTypeLevel(), -1);

    for (std::size_t poll = 1; poll <= 5; ++poll) {
        SCOPED_TRACE(poll);
        // Splitting the second into 0.99 and 0.01 pins the interval from both sides: the poll must
        // not be out early and must be out once the full second has passed.
        time.advance(0.99);
        EXPECT_FALSE(waitFor([&] { return polls() == poll; }, 0.1));
        time.advance(0.01);
        ASSERT_TRUE(waitFor([&] { return polls() == poll; }));
        // Answer handled: the next poll is scheduled, or after the fifth none is.
        ASSERT_TRUE(waitFor([&] {
            // The next timer exists only after the reply is handled. Advancing the clock before
            // that would spend the second too early, and the following poll would not come when
            // the loop expects it.
            return poll < 5 ? manager().gcdRequestCount() == static_cast<std::int64_t>(poll + 1)
                            : !manager().gcdIsRequesting();
        }));
    }
    time.advance(30);
    EXPECT_FALSE(waitFor([&] { return polls() > 5; }, 0.1));
    EXPECT_EQ(standIn.exchanges().back().verdict.status, 200) << standIn.exchanges().back().verdict.reason;

    ASSERT_TRUE(delivered());
    const auto records = records45();
    // Five organic replies arrive but one record results. Its aa is the text "null" because the
    // reply names no agency.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value("ga", ""), "utm_source=apple-store&utm_medium=organic");
    EXPECT_EQ(records[0].value("aa", ""), "null");
    const auto codes = events();
    for (const char* code : {"a000_start_request", "a000_af_request", "a000_af_result", "a000_gcd_request",
                             "a000_get_buy_type_time", "a000_gcd_result"}) {
        EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 1) << code;
    }
    const auto result = event("a000_gcd_result");
    ASSERT_TRUE(result.has_value());
    // oj holds the number of polls made: 5 here, and 2 in the test where the second reply decides.
    EXPECT_EQ(result->value("oj", ""), "5");
    EXPECT_EQ(result->value("et", ""), "before");
    EXPECT_EQ(result->value("tb", ""), "-1");
    EXPECT_EQ(result->value("ob", ""), "-1");
    const auto afResult = event("a000_af_result");
    EXPECT_EQ(afResult->value("oj", ""), "suc");
    EXPECT_EQ(afResult->value("ob", ""), "-1_-2_1");
    EXPECT_EQ(afResult->value("et", ""), "0.500000");
    EXPECT_EQ(countLog(kDevKey), 0u) << "the developer key reached the log";
}

// The app starts the SDK at every activation (with no minimum time between sessions), so a second
// organic SDK answer can arrive while the first install-data poll is waiting. It must not make an
// attribution record of its own: the organic install is recorded once, from the first poll's reply.
TEST_F(ATAppFlyerManagerTest, AnOrganicInstallIsRecordedOnceFromTheFirstPoll) {
    const nlohmann::json installData = {{"af_status", "Organic"}, {"install_time", "2026-01-01 00:00:00"}};
    standIn.script(kInstallDataPath, jsonReply(installData));
    attribution().scriptAnswers({AttributionAnswer::Organic, AttributionAnswer::Organic});
    start();
    // Has to follow start(), which sets the minimum to 3 seconds. With that value the second
    // activation, half a second after the first start, would come too soon to start the SDK again.
    attribution().setMinTimeBetweenSessions(0);
    manager().startFirstAppLaunch();
    time.advance(0.5);
    ASSERT_TRUE(waitFor([] { return manager().gcdRequestCount() == 1; }));

    // An activation before the first poll has gone out: a second organic answer.
    foundation::NotificationCenter::defaultCenter().post(
        foundation::UIApplicationDidBecomeActiveNotification);
    ASSERT_EQ(attribution().startCount(), 2);
    time.advance(0.5);
    // The log line appears once for each SDK answer, so a count of 2 means the second one has been
    // handled. Only half of the poll's second has passed by then, which is why no poll is out yet;
    // the next 0.5 seconds complete it.
    ASSERT_TRUE(waitFor([&] { return countLog("appsFlyer.data===") == 2; }));
    EXPECT_EQ(polls(), 0u);

    time.advance(0.5);
    ASSERT_TRUE(waitFor([&] { return polls() == 1 && manager().gcdRequestCount() == 2; }));
    ASSERT_TRUE(delivered());
    const auto records = records45();
    ASSERT_EQ(records.size(), 1u);
    // Compared as parsed JSON, so spacing and key order play no part. The match, install_time
    // included, ties the record to the poll's reply.
    EXPECT_EQ(nlohmann::json::parse(records[0].value("af", "{}")), installData);
    EXPECT_EQ(records[0].value("ga", ""), "utm_source=apple-store&utm_medium=organic");
}

// A first poll answered with an error page is no reply at all: the organic install is recorded
// from the first reply that is read, and only once however many organic replies follow.
TEST_F(ATAppFlyerManagerTest, AnOrganicInstallWhoseFirstPollFailsIsRecordedFromTheFirstReplyRead) {
    const nlohmann::json organic = {{"af_status", "Organic"}, {"install_time", "2026-01-01 00:00:00"}};
    standIn.script(kInstallDataPath, jsonReply({{"error", "try later"}}, 500, 1));
    attribution().scriptAnswers({AttributionAnswer::Organic});
    start();
    manager().startFirstAppLaunch();
    time.advance(0.5);
    ASSERT_TRUE(waitFor([] { return manager().gcdRequestCount() == 1; }));
    time.advance(1);
    // The failed poll still counts: the request count moves on to 2, so the error uses up one of
    // the five tries and four remain for the loop below.
    ASSERT_TRUE(waitFor([&] { return polls() == 1 && manager().gcdRequestCount() == 2; }));

    // Replaces the script once the error has been served and before the clock moves, so polls 2 to
    // 5 all read the organic body.
    standIn.script(kInstallDataPath, jsonReply(organic));
    for (std::size_t poll = 2; poll <= 5; ++poll) {
        SCOPED_TRACE(poll);
        time.advance(1);
        ASSERT_TRUE(waitFor([&] {
            return polls() == poll &&
                   (poll < 5 ? manager().gcdRequestCount() == static_cast<std::int64_t>(poll + 1)
                             : !manager().gcdIsRequesting());
        }));
    }
    ASSERT_TRUE(delivered());
    const auto records = records45();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(records[0].value("af", "{}")), organic);
    EXPECT_EQ(records[0].value("ga", ""), "utm_source=apple-store&utm_medium=organic");
}

// Only an HTTP 200 reply is install data; a paid one decides, makes the record and ends the polling.
TEST_F(ATAppFlyerManagerTest, APaidInstallDataReplyEndsThePolling) {
    const nlohmann::json paid = {{"af_status", "Non-organic"},
                                 {"media_source", "Facebook Ads"},
                                 {"is_fb", true},
                                 {"campaign", "xm_palm_7"},
                                 {"adset", ""},
                                 {"adset_name", "  palm set "},
                                 {"agency", "starcom"}};
    // The body would decide level 6 if it were read. Sending it with status 503 first shows that
    // the status is checked before the content, because the level stays at -1.
    standIn.script(kInstallDataPath, jsonReply(paid, 503, 1));
    attribution().scriptAnswers({AttributionAnswer::Organic});
    start();
    manager().startFirstAppLaunch();
    time.advance(0.5);
    ASSERT_TRUE(waitFor([] { return manager().gcdRequestCount() == 1; }));
    time.advance(1);
    ASSERT_TRUE(waitFor([&] { return polls() == 1 && manager().gcdRequestCount() == 2; }));
    EXPECT_EQ(ATAFUserManager::shareManager().channelUserTypeLevel(), -1) << "a 503 body is not install data";

    standIn.script(kInstallDataPath, jsonReply(paid));
    time.advance(1);
    ASSERT_TRUE(waitFor([&] { return polls() == 2 && !manager().gcdIsRequesting(); }));
    // "xm_palm_7" starts with "xm" and has underscores, so the Facebook install gets level 6. The
    // agency in the same reply does not lower it to 3.
    EXPECT_EQ(ATAFUserManager::shareManager().channelUserTypeLevel(), 6);
    time.advance(10);
    EXPECT_EQ(polls(), 2u);
    // The change to level 6 is queued on the main run loop and not posted during the call, so the
    // loop must run before the list is read.
    foundation::RunLoop::main().runPending();
    ASSERT_FALSE(typeChanges.empty());
    EXPECT_EQ(typeChanges.back(), (nlohmann::json{{"channelUserType", 6}, {"userType", 2}}));

    ASSERT_TRUE(delivered());
    const auto records = records45();
    ASSERT_EQ(records.size(), 1u) << "the organic record is made only by a first poll that says organic";
    // The empty adset gives way to adset_name, which is trimmed from "  palm set " to "palm set".
    // The reply has no adgroup_name, so the click id becomes the text "null".
    EXPECT_EQ(
        records[0].value("ga", ""),
        "utm_source=fb&utm_medium=banner&utm_campaign=xm_palm_7&ckey_channel=palm set&tkey_click_id=null");
    EXPECT_EQ(records[0].value("aa", ""), "starcom");
    EXPECT_EQ(nlohmann::json::parse(records[0].value("af", "{}")), paid);
    EXPECT_EQ(event("a000_gcd_result")->value("oj", ""), "2");
}

#ifndef NDEBUG
// The override exists in debug and test builds only.
TEST_F(ATAppFlyerManagerTest, TheTestOverrideReplacesInstallDataBodiesWhenLongEnough) {
    standIn.script(kInstallDataPath, jsonReply({{"af_status", "Organic"}}));
    attribution().scriptAnswers({AttributionAnswer::Organic});
    manager().setTestGCDData("{ }");
    start();
    manager().startFirstAppLaunch();
    // Covers the SDK latency of 0.5 seconds plus the second before the first poll.
    time.advance(1.5);
    ASSERT_TRUE(waitFor([] { return manager().gcdRequestCount() == 2; }));
    EXPECT_EQ(ATAFUserManager::shareManager().channelUserTypeLevel(), -1);

    manager().setTestGCDData(R"({"media_source":"googleadwords_int","campaign":"g"})");
    time.advance(1);
    ASSERT_TRUE(waitFor([&] { return polls() == 2 && !manager().gcdIsRequesting(); }));
    // Google without an agency is level 4, and its code happens to be 4 as well.
    EXPECT_EQ(ATAFUserManager::shareManager().channelUserType(), 4);
    ASSERT_TRUE(delivered());
    // The first poll was read and said organic, which makes one record; the overridden second poll
    // adds the paid one. The paid test above ends with a single record because its first poll
    // failed.
    ASSERT_EQ(records45().size(), 2u);
    EXPECT_EQ(records45()[1].value("ga", ""),
              "utm_source=adwords&utm_medium=banner&utm_campaign=g&ckey_channel=&tkey_click_id=");
}
#endif

TEST_F(ATAppFlyerManagerTest, AChineseDeviceAsksTheDomesticServiceFirst) {
    ATDeviceInfo::overrideRawCountryCodeForTesting("CN");
    standIn.script(
        "/ISO1818002",
        jsonReply({{"status", 1}, {"userInfo", {{"userFrom", 7}, {"channel", " huawei "}, {"pid", "p"}}}}));
    // The domestic switch is on and the country is China, so the first launch goes to the domestic
    // service and the SDK is not started.
    start(true);
    manager().startFirstAppLaunch();
    EXPECT_EQ(attribution().startCount(), 0);
    EXPECT_TRUE(manager().isRequest());
    // A second request while the first is in flight is dropped with a log line. The exchange count
    // of 1 below confirms that nothing more was sent.
    manager().requestChineseData();
    EXPECT_EQ(countLog("45统计:自研接口请求中。。。"), 1u);
    ASSERT_TRUE(waitFor([] { return !manager().isRequest(); }));
    EXPECT_EQ(standIn.exchangeCount("/ISO1818002"), 1u);
    // userFrom 7 maps to level 1, whose code is 7.
    EXPECT_EQ(ATAFUserManager::shareManager().channelUserTypeLevel(), 1);
    // The channel is stored as received, spaces included. Trimming happens when the campaign text
    // is built, so the record below says "utm_source=huawei".
    EXPECT_EQ(ATAFUserManager::shareManager().media_source(), " huawei ");

    ASSERT_TRUE(delivered());
    ASSERT_EQ(records45().size(), 1u);
    EXPECT_EQ(records45()[0].value("ga", ""), "utm_source=huawei");
    EXPECT_EQ(event("a000_zgy_result")->value("oj", ""), "suc");
    ATDeviceInfo::clearCountryCodeOverrideForTesting();
}

// In China with the domestic switch off and nothing decided, the SDK is started once a second, at
// most loopCount + 1 times, and no longer once a type is decided.
TEST_F(ATAppFlyerManagerTest, TheChineseLoopStartsTheSdkOnceASecondWithinItsCount) {
    ATDeviceInfo::overrideRawCountryCodeForTesting("CN");
    // Ten failures are more than this loop can use up, so no type gets decided and the count alone
    // has to stop it.
    attribution().scriptAnswers(std::vector<AttributionAnswer>(10, AttributionAnswer::Failure));
    start(false);
    manager().startFirstAppLaunch();
    EXPECT_EQ(attribution().startCount(), 0);
    for (int second = 1; second <= 6; ++second) {
        time.advance(1);
        // The loop count is 3, which allows 4 starts: one in each of seconds 1 to 4, then the
        // number stays at 4 through seconds 5 and 6.
        EXPECT_EQ(attribution().startCount(), std::min(second, 4)) << second;
    }
    EXPECT_EQ(countLog("开启循环获取买量类型逻辑, time:3"), 1u);

    // A second loop shares the counter: it is already past, so one tick and it stops.
    attribution().scriptAnswers({AttributionAnswer::Organic});
    manager().loopGetUserType();
    time.advance(5);
    // Five seconds pass but the total rises just from 4 to 5, the single tick that the used-up
    // counter still allows.
    EXPECT_EQ(attribution().startCount(), 5);
    ATDeviceInfo::clearCountryCodeOverrideForTesting();
    ASSERT_TRUE(delivered());
}

TEST_F(ATAppFlyerManagerTest, CampaignTextsFollowTheDecidedCode) {
    const auto dict = [](const char* json) { return ATDictionary::parse(json); };
    struct Case {
        std::int64_t code;
        const char* data;
        bool chinese;
        const char* ga;
    };
    // Missing values appear as the text "null" in the campaign, and for Facebook also in the click
    // id. Facebook rows prefer adset and fall back to a trimmed adset_name when it is empty.
    // TikTok takes its click id from transaction_id. Domestic paid data uses pid as the source,
    // while codes 0 and 7 use channel and turn to pid when channel is empty. Code -1 ignores the
    // data, and a source made of blanks ends as "null".
    const Case cases[] = {
        {2, R"({"campaign":"xm_a","adset":"","adset_name":" set ","adgroup_name":"g"})", false,
         "utm_source=fb&utm_medium=banner&utm_campaign=xm_a&ckey_channel=set&tkey_click_id=g"},
        {3, R"({"campaign":"c","adset":"s"})", false,
         "utm_source=fb&utm_medium=banner&utm_campaign=c&ckey_channel=s&tkey_click_id=null"},
        {6, R"({"campaign":"w&x"})", false,
         "utm_source=adwords&utm_medium=banner&utm_campaign=w&x&ckey_channel=&tkey_click_id="},
        {4, R"({})", false,
         "utm_source=adwords&utm_medium=banner&utm_campaign=null&ckey_channel=&tkey_click_id="},
        {1, R"({"media_source":"tiktok_int","campaign":"t","transaction_id":"tx"})", false,
         "utm_source=tiktok_int&utm_medium=banner&utm_campaign=t&tkey_click_id=tx&ckey_channel="},
        {1, R"({"pid":"p1","channel":"c1"})", true,
         "utm_source=p1&utm_medium=banner&utm_campaign=null&tkey_click_id=null&ckey_channel="},
        {-1, R"({"media_source":"x"})", false, "utm_source=apple-store&utm_medium=organic"},
        {0, R"({"channel":"","pid":"oppo"})", true, "utm_source=oppo"},
        {7, R"({"channel":"vivo"})", true, "utm_source=vivo"},
        {-2, R"({"media_source":"  "})", false, "utm_source=null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // Takes the code and not the level: 3 is Facebook here, whereas level 3 is Google with an
        // agency.
        EXPECT_EQ(ATAppFlyerManager::campaignText(c.code, dict(c.data), c.chinese), c.ga);
    }
}

TEST_F(ATAppFlyerManagerTest, TheAgencyIsLeftOutOnlyForGoogleWithoutAgency) {
    start();
    const auto data = ATDictionary::parse(R"({"agency":"starcom","referrer":"r","campaign":"c"})");
    for (const std::int64_t level : {3, 4}) {
        // Sets the level directly, so the two uploads use identical data, agency included. Level 3
        // has code 6 and keeps "starcom"; level 4 has code 4 and sends "null". The difference
        // therefore comes from the stored decision and not from the data.
        ATAFUserManager::shareManager().setChannelUserTypeLevel(level);
        manager().upload45StatisticWithDict(data, false);
    }
    ASSERT_TRUE(delivered());
    const auto records = records45();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value("aa", ""), "starcom");
    EXPECT_EQ(records[1].value("aa", ""), "null");
    EXPECT_EQ(records[1].value("re", ""), "r");
}

}  // namespace
