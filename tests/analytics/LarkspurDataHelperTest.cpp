#include "analytics/LarkspurDataHelper.h"

#include <gtest/gtest.h>

#include "analytics/StatisticsAttribution.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::fieldsOf;
using nlohmann::json;

struct Outcome {
    int calls = 0;
    std::optional<json> reply;
    std::optional<LarkspurError> error;
};

class LarkspurDataHelperTest : public AnalyticsTest {
protected:
    LarkspurDataHelperTest() {
        success = foundation::NotificationCenter::defaultCenter().addObserver(
            kLarkspurUserTypeSuccessKey, [this](const foundation::Notification&) { ++successPosts; });
        attribution->channelUserType = 3;
    }

    // One classification round: asks, waits for the reply to be handled on the main queue.
    std::shared_ptr<Outcome> classify() {
        auto outcome = std::make_shared<Outcome>();
        auto& helper = LarkspurDataHelper::shared();
        helper.requestUserType([outcome](std::optional<json> reply, std::optional<LarkspurError> error) {
            ++outcome->calls;
            outcome->reply = std::move(reply);
            outcome->error = std::move(error);
        });
        waitFor([&] { return outcome->calls > 0; });
        // The result event goes out from a later main-queue turn.
        foundation::RunLoop::main().runPending();
        return outcome;
    }

    std::size_t classificationRequests() const { return standIn->exchangeCount("/ISO1819001"); }

    int successPosts = 0;
    foundation::ObserverToken success;
};

TEST_F(LarkspurDataHelperTest, WhiteListReplyIsStoredToldAndReportedOnce) {
    startStandIn();
    const auto outcome = classify();
    ASSERT_TRUE(outcome->reply);
    EXPECT_EQ(outcome->reply->at("data"), 2);
    EXPECT_EQ(outcome->error, std::nullopt);

    auto& helper = LarkspurDataHelper::shared();
    EXPECT_EQ(helper.userType(), LarkspurUserType::WhiteList);
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("LarkspurUserTypeKey"), 2);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("LarkspurRequestSuccessKey"));
    EXPECT_EQ(attribution->isIpWhiteCalls, std::vector<bool>{true});
    EXPECT_EQ(successPosts, 1);

    const auto events = waitForStored(1);
    ASSERT_EQ(events.size(), 1u);
    const auto fields = fieldsOf(events[0]);
    EXPECT_EQ(fields.operateCode, "a000_ip_result");
    EXPECT_EQ(fields.enter, "suc");
    EXPECT_EQ(fields.tab, "white");
    EXPECT_EQ(fields.position, "3");
    EXPECT_EQ(fields.associate, "0");
    EXPECT_EQ(fields.object, "");

    // The service saw the device description with the locale's country.
    const auto exchange = standIn->exchanges().at(0);
    EXPECT_EQ(exchange.verdict.status, 200);
    EXPECT_EQ(exchange.verdict.bodyJSON->at("phead").at("country"), "US");
    EXPECT_EQ(exchange.verdict.bodyJSON->at("phead").at("platform"), "IOS");

    // A classified install never asks again.
    helper.requestUserType();
    testsupport::runUntilIdle();
    EXPECT_EQ(classificationRequests(), 1u);
}

TEST_F(LarkspurDataHelperTest, StoredClassificationSendsNothing) {
    startStandIn();
    foundation::UserDefaults::standard().set("LarkspurUserTypeKey", std::int64_t{1});
    auto& helper = LarkspurDataHelper::shared();
    EXPECT_EQ(helper.userType(), LarkspurUserType::BlackList);
    helper.requestUserType();
    testsupport::runUntilIdle();
    EXPECT_EQ(standIn->exchangeCount(), 0u);
}

TEST_F(LarkspurDataHelperTest, OneRequestInFlightAtATimeAndOneEventPerRun) {
    startStandIn();
    standIn->scriptClassification({{"errorCode", 0}});
    auto& helper = LarkspurDataHelper::shared();
    helper.requestUserType();
    helper.requestUserType();
    EXPECT_TRUE(helper.isRequesting());
    waitFor([&] { return helper.isRequest() && !helper.isRequesting(); });
    EXPECT_EQ(classificationRequests(), 1u);
    // No "data": still unclassified, so it may ask again; the event of this run already went out.
    EXPECT_EQ(helper.userType(), LarkspurUserType::unknow);
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("LarkspurUserTypeKey"), 3);
    EXPECT_EQ(attribution->isIpWhiteCalls, std::vector<bool>{false});
    classify();
    EXPECT_EQ(classificationRequests(), 2u);
    EXPECT_EQ(successPosts, 1);
    const auto events = waitForStored(1);
    ASSERT_EQ(storedEvents("a000_ip_result").size(), 1u);
    EXPECT_EQ(fieldsOf(events[0]).tab, "none");
}

TEST_F(LarkspurDataHelperTest, ServiceErrorFailsWithItsMessageAndCode) {
    startStandIn();
    foundation::UserDefaults::standard().set("LarkspurUserTypeKey", std::int64_t{3});
    standIn->scriptClassification({{"errorCode", 5}, {"message", "x"}});
    const auto outcome = classify();
    EXPECT_EQ(outcome->reply, std::nullopt);
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->domain, "x");
    EXPECT_EQ(outcome->error->code, 5);
    EXPECT_EQ(LarkspurDataHelper::shared().enter(), "fail");
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("LarkspurUserTypeKey"), 3);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("LarkspurRequestSuccessKey"));
    EXPECT_TRUE(attribution->isIpWhiteCalls.empty());

    const auto fields = fieldsOf(waitForStored(1).at(0));
    EXPECT_EQ(fields.enter, "fail");
    EXPECT_EQ(fields.object, "The operation couldn’t be completed. (x error 5.)");

    standIn->scriptClassification({{"message", 7}});
    const auto missing = classify();
    ASSERT_TRUE(missing->error);
    EXPECT_EQ(missing->error->domain, "");
    EXPECT_EQ(missing->error->code, -999);
}

TEST_F(LarkspurDataHelperTest, EventWaitsForTheAttributionAnswer) {
    startStandIn();
    attribution->channelUserType = -2;
    standIn->scriptClassification({{"errorCode", 5}, {"message", "x"}});
    classify();
    testsupport::runUntilIdle();
    EXPECT_EQ(successPosts, 0);
    EXPECT_TRUE(storedRecords().empty());

    attribution->channelUserType = -1;
    foundation::NotificationCenter::defaultCenter().post(kATAFUserTypeChangeNotificationKey);
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(successPosts, 1);
    const auto fields = fieldsOf(waitForStored(1).at(0));
    EXPECT_EQ(fields.enter, "fail");
    EXPECT_EQ(fields.object, "");
    EXPECT_EQ(fields.position, "-1");
    EXPECT_TRUE(LarkspurDataHelper::shared().isafFetch());

    foundation::NotificationCenter::defaultCenter().post(kATAFUserTypeChangeNotificationKey);
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(successPosts, 1);
}

TEST_F(LarkspurDataHelperTest, RepliesInQuotesOrRawBytesAreDecoded) {
    startStandIn();
    const auto config = standIn->config();
    const auto encoded =
        services::encodeReply(config, services::Form::DataService, {{"errorCode", 0}, {"data", 1}});
    standIn->script("/ISO1819001",
                    {.status = 200, .json = std::nullopt, .rawBody = "\"" + encoded.body + "\""});
    classify();
    EXPECT_EQ(LarkspurDataHelper::shared().userType(), LarkspurUserType::BlackList);

    standIn->script("/ISO1819001", {.status = 200, .json = std::nullopt, .rawBody = "not a reply"});
    foundation::UserDefaults::standard().set("LarkspurUserTypeKey", std::int64_t{0});
    LarkspurDataHelper::resetSharedForTesting();
    const auto outcome = classify();
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->code, 3840);
}

TEST_F(LarkspurDataHelperTest, TransportFailureAndNoCountry) {
    startStandIn();
    foundation::DeviceInfo::current().setRegionCode(std::nullopt);
    EXPECT_EQ(LarkspurDataHelper::requestBody()["phead"]["country"], "");
    standIn.reset();
    const auto outcome = classify();
    ASSERT_TRUE(outcome->error);
    EXPECT_FALSE(outcome->error->localizedDescription.empty());
    EXPECT_EQ(LarkspurDataHelper::shared().enter(), "fail");
    EXPECT_EQ(fieldsOf(waitForStored(1).at(0)).object, outcome->error->localizedDescription);
}

}  // namespace
