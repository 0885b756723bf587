// A simulated start-up against the local services: the analytics services start, the user is
// classified, the configuration queue fetches every registered group once and applies each on the
// main queue, and the usage events arrive at the statistics service as protocol-104 records.

#include <gtest/gtest.h>

#include "analytics/ConfigHolder.h"
#include "analytics/ConfigRequestHelper.h"
#include "analytics/LarkspurDataHelper.h"
#include "analytics/StatisticShortcuts.h"
#include "analytics/StatisticsManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::fieldsOf;
using nlohmann::json;

class StartupTest : public AnalyticsTest {
protected:
    std::vector<json> acceptedEvents(const std::string& operateCode) const {
        std::vector<json> events;
        for (const auto& record : statisticsServer->acceptedRecords()) {
            if (record.value("op", "") == operateCode) {
                events.push_back(record);
            }
        }
        return events;
    }
};

TEST_F(StartupTest, EveryGroupOnceAppliedOnMainAndTheEventsReachTheStatisticsService) {
    startStandIn();
    startStatisticsServer();
    foundation::UserDefaults::standard().set("FirstLaunchKey", false);
    attribution->userType = 2;
    attribution->channelUserType = 3;
    standIn->setConfigurationGroup(
        "ent_config",
        json::array({{{"min_version", 1}, {"max_version", 999}, {"country", {"ALL"}}, {"percent", 100}}}));
    standIn->setConfigurationGroup("manage_configure", json::array({{{"min_version", 1},
                                                                     {"max_version", 999},
                                                                     {"country", {"US"}},
                                                                     {"channel", {{"type", {3}}}},
                                                                     {"switcher", false}}}));

    // What the app delegate does at launch, in its order.
    StatisticsManager::setupSDKs();
    LarkspurDataHelper::shared().requestUserType();
    auto queue = ConfigRequestHelper::make();
    auto& holder = ConfigHolder::shared();
    holder.registerRequests(queue);
    holder.registerAppDelegateRequests(queue);
    std::map<std::string, int> appliedOnMain;
    for (const auto& group : {holder.adHepler, holder.rewardHelper, holder.adsLoyalHelper}) {
        group->setApply([&appliedOnMain, name = group->groupName()](const std::optional<json>& reply) {
            if (foundation::RunLoop::isMainThread() && reply && reply->contains(name)) {
                ++appliedOnMain[name];
            }
        });
    }
    int jumpPage = 0;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        kNotificationJumpPage, [&](const foundation::Notification&) { ++jumpPage; });
    logOperationEvent("a000_ab_request", {}, {}, {}, {}, {}, "notfirst");
    logOperationEvent("f000_app_start", {}, {}, {}, {}, {}, "notstart");
    queue->startRequests();

    waitFor([&] {
        return jumpPage == 1 && LarkspurDataHelper::shared().isupload() &&
               acceptedEvents("a000_ab_result").size() == 1 && acceptedEvents("a000_ip_result").size() == 1 &&
               acceptedEvents("a000_ab_request").size() == 1 && acceptedEvents("f000_app_start").size() == 1;
    });

    // One configuration request for every group, in the queue's order.
    ASSERT_EQ(standIn->exchangeCount("/api/v6/configurations"), 1u);
    const auto asked = standIn->exchanges();
    for (const auto& exchange : asked) {
        if (exchange.request.path() == "/api/v6/configurations") {
            EXPECT_EQ(
                exchange.verdict.configNames,
                (std::vector<std::string>{"ent_config", "ads_configure", "ads_unlock", "loyal_adsconfig",
                                          "manage_configure", "hand_result", "buy_rate"}));
        }
    }
    EXPECT_EQ(appliedOnMain,
              (std::map<std::string, int>{{"ads_configure", 1}, {"ads_unlock", 1}, {"loyal_adsconfig", 1}}));
    EXPECT_TRUE(holder.firstStartHelper->isOpen);
    EXPECT_FALSE(holder.helpCenterHelper->isOpen);

    // Classified once, white-listed by the fixture.
    EXPECT_EQ(standIn->exchangeCount("/ISO1819001"), 1u);
    EXPECT_EQ(LarkspurDataHelper::shared().userType(), LarkspurUserType::WhiteList);
    EXPECT_EQ(attribution->isIpWhiteCalls, std::vector<bool>{true});

    const auto abResult = fieldsOf(acceptedEvents("a000_ab_result").at(0));
    EXPECT_EQ(abResult.object, "notfirst");
    EXPECT_EQ(abResult.enter, "suc");
    const auto ipResult = fieldsOf(acceptedEvents("a000_ip_result").at(0));
    EXPECT_EQ(ipResult.enter, "suc");
    EXPECT_EQ(ipResult.tab, "white");
    EXPECT_EQ(ipResult.position, "3");
    EXPECT_EQ(ipResult.object, "");
    EXPECT_EQ(fieldsOf(acceptedEvents("f000_app_start").at(0)).object, "notstart");
    // Every usage event came as a protocol-104 record (header number 6) of this product; the
    // start-up's protocol-19 and protocol-45 records travel beside them.
    for (const auto& batch : statisticsServer->batches()) {
        EXPECT_EQ(batch.productKey, "5f1c0e7a9b3d48e2a6c4f0b1d2e3a4c5");
    }
    for (const auto* code : {"a000_ab_result", "a000_ip_result", "a000_ab_request", "f000_app_start"}) {
        for (const auto& record : acceptedEvents(code)) {
            EXPECT_EQ(record.value("pn", 0), 6) << record.dump();
        }
    }
    EXPECT_TRUE(statisticsServer->rejections().empty());
    // What the service accepted left the local store.
    waitFor([&] { return storedRecords().empty(); });
}

}  // namespace
