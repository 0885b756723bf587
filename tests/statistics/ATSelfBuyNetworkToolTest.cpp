/*
 * Runs the buy-type request against a local service that holds the same keys, and checks the
 * signed request, the reading of the reply and the retry schedule. A result travels two ways: the
 * completion gets the user info or an error, and a failure is also posted as a notification, which
 * the fixture collects in announced. The clock is under the test's control, so pauses of seconds
 * or minutes pass by advancing it. The service address and the keys must be in the shared settings
 * before request() is called.
 */
#include "statistics/ATSelfBuyNetworkTool.h"

#include <atomic>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATStatisticSdk.h"
#include "tests/statistics/StatisticsTestSupport.h"
#include "tests/support/Idle.h"
#include "tests/support/net/LocalHttpServer.h"
#include "tools/services/StandIn.h"

namespace {

using stattest::waitFor;

constexpr const char* kDesKey = "ZY5KD2QW";
constexpr const char* kAccessKey = "K4D5C6R0P4R1R4Y1S0N9F5R6F5Y7J4R3";
constexpr const char* kProdKey = "ZT8Q2K5W9E3R6T1Y4U7I0O2P";

// Takes the same three keys that SetUp puts into the client's settings; if the two sides differed,
// the service could not accept the request.
services::StandInConfig standInConfig() {
    services::StandInConfig config;
    config.attribution.domesticDesKey = kDesKey;
    config.keys.dataSigningKey = kAccessKey;
    config.attribution.domesticProdKey = kProdKey;
    return config;
}

services::ScriptedReply jsonReply(nlohmann::json json) {
    services::ScriptedReply reply;
    reply.json = std::move(json);
    return reply;
}

// Sends the body exactly as given, in contrast to jsonReply, so a test can deliver text the client
// is unable to decipher.
services::ScriptedReply rawReply(std::string body) {
    services::ScriptedReply reply;
    reply.rawBody = std::move(body);
    reply.contentType = "text/plain";
    return reply;
}

// Both members can be empty: a reply with status 1 and no userInfo succeeds without a result.
struct Outcome {
    std::optional<ATDictionary> userInfo;
    std::optional<ATError> error;
};

class ATSelfBuyNetworkToolTest : public stattest::StatisticsTest {
protected:
    void SetUp() override {
        StatisticsTest::SetUp();
        // A budget of 3 lets the retry test reach its end after three pauses.
        writeSettings(R"({"statistics": {"uploadKey": "HQ4DN7RW", "domesticRetryBudget": 3}})");
        auto& settings = ATBasicDataModel::sharedManager();
        settings.chineseUrl = standIn.baseURL();
        settings.desKey = kDesKey;
        settings.accesskey = kAccessKey;
        settings.prodKey = kProdKey;
        settings.chineseAppleId = "6447251180";
        failures_ = foundation::NotificationCenter::defaultCenter().addObserver(
            kGetBuyTypeFailedNotificationKey,
            [this](const foundation::Notification& n) { announced.push_back(n.userInfo); });
    }

    // Starts a request; `outcome` is set when it completes.
    void request() {
        // Cleared first, or answered() would return at once with the outcome of the previous
        // request.
        outcome.reset();
        ATSelfBuyNetworkTool::share().requestBuyType(
            [this](std::optional<ATDictionary> info, std::optional<ATError> e) {
                // Unlike the batch upload, which answers off the main thread, this completion must
                // come on the main thread; outcome and announced are therefore used without a
                // lock.
                EXPECT_TRUE(foundation::RunLoop::isMainThread());
                outcome = Outcome{std::move(info), std::move(e)};
            });
    }
    [[nodiscard]] bool answered() {
        return waitFor([&] { return outcome.has_value(); });
    }

    services::StandIn standIn{standInConfig()};
    std::optional<Outcome> outcome;
    std::vector<nlohmann::json> announced;

private:
    foundation::ObserverToken failures_;
};

TEST_F(ATSelfBuyNetworkToolTest, ASignedEncipheredRequestGetsTheReplysUserInfo) {
    captureLog();
    standIn.script(
        "/ISO1818002",
        jsonReply({{"status", 1}, {"msg", ""}, {"userInfo", {{"userFrom", 3}, {"channel", "huawei"}}}}));
    request();
    ASSERT_TRUE(answered());
    EXPECT_FALSE(outcome->error.has_value());
    ASSERT_TRUE(outcome->userInfo.has_value());
    EXPECT_EQ(outcome->userInfo->value("userFrom", 0), 3);
    EXPECT_EQ(outcome->userInfo->value("channel", ""), "huawei");
    EXPECT_TRUE(announced.empty());

    const auto exchange = standIn.exchanges().at(0);
    EXPECT_EQ(exchange.verdict.status, 200) << exchange.verdict.reason;
    EXPECT_EQ(exchange.request.path(), "/ISO1818002");
    // The query carries the time in milliseconds and the clock is read a second time here, so it
    // must not move during the request.
    EXPECT_EQ(exchange.request.rawQuery(),
              "requesttime=" + std::to_string(static_cast<long long>(foundation::nowSeconds() * 1000)));
    // The fallback is itself one of the characters refused on the next line, so a missing header
    // fails the check as well.
    const auto signature = exchange.request.header("X-signature").value_or("+");
    // The signature must use neither the plain Base64 signs nor padding nor quotes.
    EXPECT_EQ(signature.find_first_of("+/=\""), std::string::npos);
    const nlohmann::json head = *exchange.verdict.device;
    EXPECT_EQ(head.value("udid", ""), stattest::kDeviceId);
    EXPECT_EQ(head.value("idfa", ""), stattest::kAdvertisingId);
    EXPECT_EQ(head.value("cversion", ""), "100");
    EXPECT_EQ(head.value("country", ""), "us");
    EXPECT_EQ(head.value("lang", ""), "en");
    EXPECT_EQ(head.value("pkgName", ""), "6447251180");
    EXPECT_EQ(head.value("platform", ""), "IOS");
    EXPECT_EQ(head.value("model", ""), "iPhone XS Max");
    EXPECT_EQ(head.value("system", ""), "iOS17.0");
    EXPECT_FALSE(head.value("ua", "").empty());
    for (const char* key : {kDesKey, kAccessKey, kProdKey}) {
        EXPECT_EQ(countLog(key), 0u) << "a key reached the log";
    }
    EXPECT_EQ(countLog("45统计:国内自研接口请求域名:" + standIn.baseURL() + "/ISO1818002?requesttime="), 1u);
}

TEST_F(ATSelfBuyNetworkToolTest, RefusalsAndUnreadableRepliesAreFailures) {
    struct Case {
        const char* name;
        services::ScriptedReply reply;
        bool failed;
        std::string msg;
    };
    // Only the refused reply has a msg to pass on; unreadable text fails with the same code -1 and
    // an empty msg. The reply without userInfo is no failure, so nothing is announced for it.
    const Case cases[] = {
        {"refused", jsonReply({{"status", 0}, {"msg", "device blocked"}}), true, "device blocked"},
        {"no userInfo", jsonReply({{"status", 1}}), false, ""},
        {"not enciphered", rawReply(R"({"status":1})"), true, ""},
        {"empty", rawReply(""), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        announced.clear();
        standIn.script("/ISO1818002", c.reply);
        request();
        ASSERT_TRUE(answered());
        EXPECT_FALSE(outcome->userInfo.has_value());
        EXPECT_EQ(outcome->error.has_value(), c.failed);
        if (c.failed) {
            EXPECT_EQ(*outcome->error, ATError::library(-1, {{"msg", c.msg}}));
            ASSERT_EQ(announced.size(), 1u);
            // The error travels in the notification as JSON and must read back equal to the one
            // given to the completion.
            EXPECT_EQ(ATError::fromJson(announced[0].at("error")), outcome->error);
        } else {
            EXPECT_TRUE(announced.empty());
        }
    }
    // An absent product key goes out as the empty text (and this service refuses it).
    ATBasicDataModel::sharedManager().prodKey.reset();
    request();
    ASSERT_TRUE(answered());
    EXPECT_EQ(standIn.exchanges().back().verdict.reason, "unknown prodKey");
    EXPECT_EQ(standIn.exchanges().back().verdict.bodyJSON->value("prodKey", "x"), "");
}

// A dead network is retried after 1, 2, 4 ... seconds (at most 5 minutes apart), within the budget
// of the settings, and then fails with "retry fail".
TEST_F(ATSelfBuyNetworkToolTest, TransportErrorsAreRetriedWithGrowingPausesWithinTheBudget) {
    testsupport::LocalHttpServer dead;
    // Breaks off each reply before its first byte of content, which the client sees as a transport
    // error.
    dead.on("POST", "/ISO1818002", [](const testsupport::RecordedRequest&, httplib::Response& response) {
        response.set_content_provider(16, "text/plain",
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    });
    ATBasicDataModel::sharedManager().chineseUrl = dead.baseURL();
    const auto sends = [&] { return dead.requestCount("/ISO1818002"); };

    request();
    std::size_t sent = 1;
    for (const double pause : {1.0, 2.0, 4.0}) {
        SCOPED_TRACE(pause);
        // Waits for both the arrived send and the queued retry. If the clock moved before the
        // retry was queued, its pause would be counted from the later time and the steps below
        // would miss it.
        ASSERT_TRUE(
            waitFor([&] { return sends() == sent && ATSelfBuyNetworkTool::share().waitingCount() == 1; }));
        // Stops 10 ms short of the pause and gives a wrong early send 0.1 seconds of real time to
        // show itself; the last 10 ms must then release the retry.
        time.advance(pause - 0.01);
        EXPECT_FALSE(waitFor([&] { return sends() > sent; }, 0.1));
        time.advance(0.01);
        ASSERT_TRUE(waitFor([&] { return sends() == sent + 1; }));
        ++sent;
    }
    ASSERT_TRUE(answered());
    // One first send and the three retries of the budget.
    EXPECT_EQ(sends(), 4u);
    EXPECT_EQ(*outcome->error, ATError::library(101, {{"NSLocalizedDescription", "retry fail"}}));
    EXPECT_EQ(announced.size(), 1u);

    struct Case {
        int attempt;
        double delay;
    };
    // The delay is 2 to the power of attempt - 1, capped at 300: attempt 9 gives 256, and attempt
    // 10 would give 512 and is cut to 300. Attempt 9999 shows that the doubling does not overflow
    // on a long run.
    for (const auto& c :
         std::initializer_list<Case>{{1, 1}, {2, 2}, {5, 16}, {9, 256}, {10, 300}, {9999, 300}}) {
        EXPECT_EQ(ATSelfBuyNetworkTool::retryDelay(c.attempt), c.delay) << c.attempt;
    }
}

TEST_F(ATSelfBuyNetworkToolTest, GoingToTheBackgroundStopsTheRetries) {
    // Leaves the retry budget out, so the default of 10000 applies and the request cannot run out
    // of retries during the test.
    writeSettings(R"({"statistics": {"uploadKey": "HQ4DN7RW"}})");
    EXPECT_EQ(ATSelfBuyNetworkTool::retryBudget(), 10000);
    ATBasicDataModel::sharedManager().chineseUrl =
        "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort());
    request();
    ASSERT_TRUE(
        waitFor([&] { return foundation::RunLoop::main().pendingCount() > 0 || outcome.has_value(); }));
    ASSERT_TRUE(testsupport::runUntilIdle() || !outcome.has_value());
    // Must end the waiting request now, with its completion called; otherwise the retries would go
    // on for the whole default budget.
    foundation::NotificationCenter::defaultCenter().post(
        foundation::UIApplicationDidEnterBackgroundNotification);
    ASSERT_TRUE(answered());
    EXPECT_EQ(outcome->error->code, 101);
    EXPECT_EQ(ATSelfBuyNetworkTool::share().activeCount(), 0u);
    // Longer than the largest pause of 300 seconds, so a retry left behind would have come due and
    // shown up as pending work.
    time.advance(600);
    EXPECT_EQ(foundation::RunLoop::main().pendingCount(), 0u);
}

}  // namespace
