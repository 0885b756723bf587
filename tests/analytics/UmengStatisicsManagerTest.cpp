/*
 * Follows a refused upload of protocol-45 records from the library's network tool to Umeng events.
 * Setup links the two, the statistics server is told to fail, and a posted batch must come back as
 * one "P45" event per record, carrying the record's JSON, the error text and the user type. The
 * answer arrives on another thread, so these tests poll an atomic flag together with the recorded
 * events. The remaining tests call the manager directly, without a server, for its type choice,
 * error texts and event forwarding.
 */
#include "analytics/UmengStatisicsManager.h"

#include <atomic>

#include <gtest/gtest.h>

#include "analytics/LarkspurDataHelper.h"
#include "analytics/StatisticsAttribution.h"
#include "analytics/StatisticsManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/UmengSdk.h"
#include "statistics/ATModelProtocol.h"
#include "statistics/ATNetworkTool.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using analyticstest::AnalyticsTest;
using nlohmann::json;

// A protocol-45 record as the statistics library keeps one; only its type name and its JSON matter
// to the failure path.
class Install45Record final : public ATModelProtocol {
public:
    explicit Install45Record(std::string id) : id_(std::move(id)) {}
    std::string getType() const override { return "AT45Model"; }
    // The id is part of the JSON, so records with different ids can be told apart in the reported
    // events.
    ATDictionary getJson() const override { return {{"pn", 45}, {"af", id_}}; }
    std::shared_ptr<ATModelProtocol> mutableCopy() const override {
        return std::make_shared<Install45Record>(id_);
    }

private:
    std::string id_;
};

class UmengStatisicsManagerTest : public AnalyticsTest {
protected:
    std::vector<sdk::SdkCall> p45Events() const {
        std::vector<sdk::SdkCall> events;
        for (auto& call : sdk::UmengSdk::shared().recorder().calls("event")) {
            // The empty default lets a call without an event id be passed over instead of
            // throwing.
            if (call.arguments.value("eventId", "") == "P45") {
                events.push_back(std::move(call));
            }
        }
        return events;
    }

    void classifyAs(LarkspurUserType type) {
        // The value is stored first and the shared helper dropped afterwards, so the next use
        // builds a helper that sees the new classification.
        foundation::UserDefaults::standard().set(LarkspurDataHelper::userTypeKey,
                                                 static_cast<std::int64_t>(type));
        LarkspurDataHelper::resetSharedForTesting();
    }
};

TEST_F(UmengStatisicsManagerTest, AFailedProtocol45UploadBecomesOneEventPerRecord) {
    startStandIn();
    startStatisticsServer();
    statisticsServer->setDefaultAnswer(testsupport::StatisticsAnswer::Fail);
    // Together with the white list below, -1 is the combination that is reported as 8.
    attribution->channelUserType = -1;
    classifyAs(LarkspurUserType::WhiteList);
    StatisticsManager::setupSDKs();

    const ATModelList records = {std::make_shared<Install45Record>("a"),
                                 std::make_shared<Install45Record>("b"),
                                 std::make_shared<Install45Record>("c")};
    std::atomic<bool> answered{false};
    ATNetworkTool::shareTool().postWithArray(records, [&](bool accepted) {
        EXPECT_FALSE(accepted);
        answered = true;
    });
    // Both conditions are needed: the callback and the events arrive separately, so the flag alone
    // could end the wait before the three events are recorded.
    waitFor([&] { return answered.load() && p45Events().size() == 3; });

    const auto events = p45Events();
    ASSERT_EQ(events.size(), 3u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& attributes = events[i].arguments.at("attributes");
        // Pairs event and record by index, so the events must also keep the order of the batch.
        EXPECT_EQ(attributes.at("info"), records[i]->getJsonString());
        EXPECT_EQ(attributes.at("type"), 8);
        EXPECT_FALSE(attributes.at("error").get<std::string>().empty());
    }
}

// The failure arrives on the transport's thread, but the acquisition type it reports is main-thread
// state of the statistics library (its decisions are written there): it is read on the main queue.
TEST_F(UmengStatisicsManagerTest, TheReportedTypeIsReadOnTheMainQueue) {
    startStandIn();
    startStatisticsServer();
    statisticsServer->setDefaultAnswer(testsupport::StatisticsAnswer::Fail);
    StatisticsManager::setupSDKs();
    // Atomic because the callback may run away from the main thread, which is the very case this
    // test has to count.
    std::atomic<int> readsOffMain{0};
    std::atomic<int> reads{0};
    StatisticsAttribution::Provider provider;
    provider.userType = [] { return std::int64_t{2}; };
    provider.channelUserType = [&] {
        ++reads;
        if (!foundation::RunLoop::isMainThread()) {
            ++readsOffMain;
        }
        return std::int64_t{3};
    };
    StatisticsAttribution::setProvider(std::move(provider));

    std::atomic<bool> answered{false};
    ATNetworkTool::shareTool().postWithArray({std::make_shared<Install45Record>("a")},
                                             [&](bool) { answered = true; });
    waitFor([&] { return answered.load() && p45Events().size() == 1; });
    ASSERT_EQ(p45Events().size(), 1u);
    // Without at least one read, the zero in the next check would prove nothing.
    EXPECT_GE(reads.load(), 1);
    EXPECT_EQ(readsOffMain.load(), 0);
    EXPECT_EQ(p45Events().at(0).arguments.at("attributes").at("type"), 3);
}

TEST_F(UmengStatisicsManagerTest, OtherBatchesAreNotReported) {
    startStandIn();
    startStatisticsServer();
    statisticsServer->setDefaultAnswer(testsupport::StatisticsAnswer::Fail);
    StatisticsManager::setupSDKs();
    std::atomic<bool> answered{false};
    ATNetworkTool::shareTool().postWithArray({std::make_shared<Install45Record>("a")},
                                             [&](bool) { answered = true; });
    // Waits for the event itself, so that it cannot arrive late and blur the count taken after the
    // empty list.
    waitFor([&] { return answered.load() && !p45Events().empty(); });
    EXPECT_EQ(p45Events().size(), 1u);
    // An empty list sends nothing.
    UmengStatisicsManager::sharedInstance()->upload45Models({}, ATError::library(101));
    EXPECT_EQ(p45Events().size(), 1u);
}

TEST_F(UmengStatisicsManagerTest, TypeAndErrorTexts) {
    struct Case {
        std::int64_t channelUserType;
        LarkspurUserType classification;
        std::int64_t type;
    };
    // The classification matters for -1 alone: with the white list it becomes 8, with the other
    // two it stays -1. Known values such as 5, and also -2, pass through even for the white list.
    const Case cases[] = {
        {-1, LarkspurUserType::WhiteList, 8},  {-1, LarkspurUserType::BlackList, -1},
        {-1, LarkspurUserType::unknow, -1},    {5, LarkspurUserType::WhiteList, 5},
        {-2, LarkspurUserType::WhiteList, -2},
    };
    for (const auto& c : cases) {
        attribution->channelUserType = c.channelUserType;
        classifyAs(c.classification);
        EXPECT_EQ(UmengStatisicsManager::p45Type(), c.type) << c.channelUserType;
    }
    // An error without a description gets a sentence built from its domain and code; one that
    // brings its own description, like the timeout below, has it returned word for word.
    EXPECT_EQ(UmengStatisicsManager::localizedDescription(ATError::library(101)),
              "The operation couldn’t be completed. (com.corvane.StatisticSdk.ErrorDomain error 101.)");
    ATError timedOut{"NSURLErrorDomain", -1001, {{"NSLocalizedDescription", "The request timed out."}}};
    EXPECT_EQ(UmengStatisicsManager::localizedDescription(timedOut), "The request timed out.");

    auto manager = UmengStatisicsManager::sharedInstance();
    // Copying hands back the same instance, so there is still one manager; the comparison is of
    // pointers, not contents.
    EXPECT_EQ(manager->copy(), manager);
    EXPECT_EQ(manager->mutableCopy(), manager);
}

TEST_F(UmengStatisicsManagerTest, EventCallsForwardUnchanged) {
    auto manager = UmengStatisicsManager::sharedInstance();
    // The type of the second argument picks the form: a text is recorded under "label", a JSON
    // object under "attributes".
    manager->eventWithEventId("share", "facebook");
    manager->eventWithEventId("quiz", json{{"id", "42"}});
    manager->beginEventWithEventId("palm", "scan");
    manager->endEventWithEventId("palm", "scan");
    const auto calls = sdk::UmengSdk::shared().recorder().calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].arguments, json({{"eventId", "share"}, {"label", "facebook"}}));
    EXPECT_EQ(calls[1].arguments, json({{"eventId", "quiz"}, {"attributes", {{"id", "42"}}}}));
    EXPECT_EQ(calls[2].call, "beginEvent");
    EXPECT_EQ(calls[3].call, "endEvent");
}

}  // namespace
