/*
 * Runs the configuration queue against a local test service, from the first request to the
 * hand-over. A pass asks for the groups still needed in one request and retries on failure; a good
 * reply is kept, and once the user type is known the queue posts the jump-page notification and,
 * except on a first launch, has the holder apply the reply. Two clocks are at work: time.advance
 * moves the manual clock that drives pauses, while waitFor lets real network traffic finish. A
 * test must wait for a pass to end before advancing the pause that follows it.
 */
#include "analytics/ConfigRequestHelper.h"

#include <gtest/gtest.h>

#include "analytics/ConfigHolder.h"
#include "analytics/StatisticsAttribution.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/LinkMonitor.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::fieldsOf;
using nlohmann::json;

// The order is the one in which the groups are registered, and the tests compare it exactly.
// buy_rate comes last, so a test can leave it out by cutting off the end.
const std::vector<std::string> kEveryGroup = {"ent_config",      "ads_configure",    "ads_unlock",
                                              "loyal_adsconfig", "manage_configure", "hand_result",
                                              "buy_rate"};

// Overrides the link state for the shared monitor, so a test can take the network away and bring
// it back without touching the machine.
void setLink(bool reachable) {
    net::LinkState state;
    state.reachable = reachable;
    state.interfaceName = reachable ? "wlan0" : "";
    net::LinkMonitor::shared().setOverrideForTesting(state);
}

// Counts the hand-over notifications from construction on, before a test can start a queue, so
// that an early or repeated post shows up.
class ConfigRequestHelperTest : public AnalyticsTest {
protected:
    ConfigRequestHelperTest() {
        jumpPage = foundation::NotificationCenter::defaultCenter().addObserver(
            kNotificationJumpPage, [this](const foundation::Notification&) {
                ++jumpPagePosts;
                // One post off the main thread turns this false for good, however many correct
                // ones follow.
                jumpPageOnMain = jumpPageOnMain && foundation::RunLoop::isMainThread();
            });
    }

    // The queue as the app delegate builds it: the holder's groups, then the palm-result and rating
    // groups.
    std::shared_ptr<ConfigRequestHelper> makeQueue() {
        // The registration order decides the order of the names in the request, so these two calls
        // can't be swapped.
        auto queue = ConfigRequestHelper::make();
        ConfigHolder::shared().registerRequests(queue);
        ConfigHolder::shared().registerAppDelegateRequests(queue);
        return queue;
    }

    // Stores a real boolean, and has to run before the launch state is first read, because that
    // answer is then kept.
    void notFirstLaunch() { foundation::UserDefaults::standard().set("FirstLaunchKey", false); }

    std::size_t configurationRequests() const { return standIn->exchangeCount("/api/v6/configurations"); }

    // Returns the group names asked for in the configuration request with this index, counting
    // from 0, or an empty list if there were not that many.
    std::vector<std::string> askedNames(std::size_t exchange) const {
        std::vector<std::string> names;
        std::size_t seen = 0;
        for (const auto& each : standIn->exchanges()) {
            // The path is tested first, so the counter moves on for configuration requests alone
            // and other traffic does not shift the index.
            if (each.request.path() == "/api/v6/configurations" && seen++ == exchange) {
                return each.verdict.configNames;
            }
        }
        return names;
    }

    int jumpPagePosts = 0;
    bool jumpPageOnMain = true;
    foundation::ObserverToken jumpPage;
};

TEST_F(ConfigRequestHelperTest, WaitsForANetworkThenAsksEveryGroupOnceInOrder) {
    startStandIn();
    notFirstLaunch();
    // The user type is known from the start, so the hand-over does not have to wait for it.
    attribution->userType = 2;
    attribution->channelUserType = 3;
    standIn->setConfigurationGroup("ent_config", json::array({{{"min_version", 1},
                                                               {"max_version", 999},
                                                               {"country", {"ALL"}},
                                                               {"percent", 100},
                                                               {"ab_retention", false}}}));
    // The link goes down before the queue starts; otherwise the first request could leave at once.
    setLink(false);
    auto queue = makeQueue();
    queue->startRequests();
    time.advance(3.0);
    EXPECT_EQ(standIn->exchangeCount(), 0u);

    setLink(true);
    time.advance(1.0);
    // The reply arrives over a real connection, so the end of the pass is awaited rather than
    // reached by moving the manual clock.
    waitFor([&] { return jumpPagePosts == 1; });
    EXPECT_EQ(configurationRequests(), 1u);
    EXPECT_EQ(askedNames(0), kEveryGroup);
    EXPECT_TRUE(jumpPageOnMain);
    EXPECT_EQ(queue->tmpStatus(), 200);
    ASSERT_TRUE(queue->tmpResult());
    EXPECT_TRUE(queue->tmpResult()->contains("loyal_adsconfig"));

    // Not the first launch: the holder applied the reply on the main queue.
    EXPECT_TRUE(ConfigHolder::shared().firstStartHelper->isRequestServiceSuccess);
    EXPECT_TRUE(ConfigHolder::shared().firstStartHelper->isOpen);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("firstStart_config_status"));
    EXPECT_TRUE(ConfigHolder::shared().helpCenterHelper->isRequestServiceSuccess);

    const auto events = waitForStored(1);
    ASSERT_EQ(events.size(), 1u);
    const auto result = fieldsOf(events[0]);
    EXPECT_EQ(result.operateCode, "a000_ab_result");
    EXPECT_EQ(result.object, "notfirst");
    EXPECT_EQ(result.enter, "suc");
    // Network time passes on the wall clock, not on the manual one: the pass took no manual time.
    EXPECT_EQ(result.tab, "0.0");

    // Nothing more is asked in this run.
    time.advance(600);
    // Ten manual minutes is twice the longest retry pause, so a retry left pending would have
    // shown itself.
    EXPECT_EQ(configurationRequests(), 1u);
}

// FirstLaunchKey is not stored here, so the launch counts as the first: the queue announces the
// reply but leaves applying it to someone else.
TEST_F(ConfigRequestHelperTest, FirstLaunchHandsOverWithoutApplying) {
    startStandIn();
    attribution->userType = 0;
    auto queue = makeQueue();
    queue->startRequests();
    waitFor([&] { return jumpPagePosts == 1; });
    // A natural user is not asked the rating group.
    EXPECT_EQ(askedNames(0), std::vector<std::string>(kEveryGroup.begin(), kEveryGroup.end() - 1));
    EXPECT_FALSE(ConfigHolder::shared().helpCenterHelper->isRequestServiceSuccess);
    EXPECT_EQ(fieldsOf(waitForStored(1).at(0)).object, "first");

    // The splash applies the kept reply itself.
    ConfigHolder::shared().applyConfigs(queue->tmpResult());
    // The queue keeps the reply after the hand-over, so it can still be applied later.
    EXPECT_TRUE(ConfigHolder::shared().helpCenterHelper->isRequestServiceSuccess);
}

TEST_F(ConfigRequestHelperTest, WaitsForTheUserTypeBeforeHandingOver) {
    startStandIn();
    notFirstLaunch();
    auto queue = makeQueue();
    std::vector<std::optional<json>> applied;
    // Replaces the group's own apply step with a recorder, which shows both when and how often the
    // reply is applied.
    ConfigHolder::shared().adHepler->setApply([&](const std::optional<json>& reply) {
        EXPECT_TRUE(foundation::RunLoop::isMainThread());
        applied.push_back(reply);
    });
    queue->startRequests();
    waitFor([&] { return queue->tmpStatus() == 200; });
    // The reply is in, but the test has set no user type, so the queue holds it back, and the five
    // seconds that follow don't release it.
    EXPECT_TRUE(queue->isWaitingForUserType());
    time.advance(5);
    EXPECT_EQ(jumpPagePosts, 0);
    EXPECT_TRUE(applied.empty());

    // The type is set before the notification is posted, because the post carries no value and the
    // queue has to read it from the attribution.
    attribution->userType = 1;
    foundation::NotificationCenter::defaultCenter().post(kATAFUserTypeChangeNotificationKey);
    // Checked without waiting: the hand-over happens within the post itself.
    EXPECT_EQ(jumpPagePosts, 1);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_TRUE(applied[0]->at("ads_configure").is_string());
    // Later changes of the user type are no longer heard.
    foundation::NotificationCenter::defaultCenter().post(kATAFUserTypeChangeNotificationKey);
    EXPECT_EQ(jumpPagePosts, 1);
    EXPECT_FALSE(queue->isWaitingForUserType());
}

TEST_F(ConfigRequestHelperTest, FailedPassesPauseLongerEachTimeAndReportOnce) {
    startStandIn();
    attribution->userType = 2;
    standIn->script("/api/v6/configurations", {.status = 500, .json = std::nullopt, .rawBody = "busy"});
    auto queue = makeQueue();
    queue->startRequests();
    // One failed pass makes five requests. The wait also covers the end of the pass, because the
    // pause starts there and manual time spent earlier would not count toward it.
    waitFor([&] { return configurationRequests() == 5 && !queue->isPassInFlight(); });
    EXPECT_TRUE(queue->hadFailUpload());
    // This is already the pause after the next failure; the one now running lasts 2 seconds.
    EXPECT_EQ(queue->retryPause(), 4.0);

    // At 1.9 seconds nothing is sent; the further 0.1 completes the 2 seconds and starts the
    // second pass, which brings the total to 10.
    time.advance(1.9);
    EXPECT_EQ(configurationRequests(), 5u);
    time.advance(0.1);
    waitFor([&] { return configurationRequests() == 10 && !queue->isPassInFlight(); });
    EXPECT_EQ(queue->retryPause(), 8.0);

    time.advance(3.9);
    EXPECT_EQ(configurationRequests(), 10u);
    // The service recovers before the 4-second pause ends, so the third pass succeeds with its
    // first request: 10 + 1 = 11.
    standIn->clearScripts();
    time.advance(0.1);
    waitFor([&] { return jumpPagePosts == 1; });
    EXPECT_EQ(configurationRequests(), 11u);
    // Success puts the pause back to its starting value.
    EXPECT_EQ(queue->retryPause(), 2.0);

    const auto events = waitForStored(2);
    // Two passes failed but just one failure is stored, followed by the success.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(fieldsOf(events[0]).enter, "fail");
    EXPECT_EQ(fieldsOf(events[1]).enter, "suc");
    EXPECT_EQ(fieldsOf(events[1]).tab, "0.0");
    // The elapsed time of the failed pass is the manual time it spanned (none here).
    EXPECT_EQ(fieldsOf(events[0]).tab, "0.0");
}

TEST_F(ConfigRequestHelperTest, PausesStopAtFiveMinutes) {
    startStandIn();
    attribution->userType = 2;
    standIn->script("/api/v6/configurations", {.status = 500, .json = std::nullopt, .rawBody = "busy"});
    auto queue = makeQueue();
    queue->startRequests();
    // The pause doubles after each failed pass; after 256 it would be 512 but is held at 300.
    const double pauses[] = {2, 4, 8, 16, 32, 64, 128, 256, 300};
    std::size_t expected = 5;
    for (const double pause : pauses) {
        waitFor([&] { return configurationRequests() == expected && !queue->isPassInFlight(); });
        time.advance(pause);
        // Five more requests for each further pass: nine pauses after the first pass make 5 + 45 =
        // 50.
        expected += 5;
    }
    waitFor([&] { return configurationRequests() == expected && !queue->isPassInFlight(); });
    EXPECT_EQ(queue->retryPause(), 300.0);
    // Ten failed passes in a row still leave a single stored result event.
    EXPECT_EQ(storedEvents("a000_ab_result").size(), 1u);
}

TEST_F(ConfigRequestHelperTest, LaterLaunchesAskOnlyWhatIsStillNeeded) {
    startStandIn();
    auto& defaults = foundation::UserDefaults::standard();
    // Each of these flags marks a group as done in an earlier run. With the answer from
    // rewardHelper below they take four of the seven groups off the list.
    for (const char* key : {"firstStart_config_request_success", "USE_DEFAULT_AD_REQUESTION_SUCCESS2",
                            "cl_FAQ_request_success"}) {
        defaults.set(key, true);
    }
    attribution->userType = 2;
    auto queue = makeQueue();
    // The rewarded-ad group says itself whether it was applied.
    ConfigHolder::shared().rewardHelper->setStillNeeded([] { return false; });
    EXPECT_EQ(queue->pendingNames(),
              (std::vector<std::string>{"loyal_adsconfig", "hand_result", "buy_rate"}));

    defaults.set("ud_sb_palm_result_content_request_success", true);
    defaults.set("ud_grade_config_request", true);
    // A group can be dropped by a stored flag or by a callback; here both kinds together empty the
    // list.
    ConfigHolder::shared().adsLoyalHelper->setStillNeeded([] { return false; });
    EXPECT_TRUE(queue->pendingNames().empty());
    queue->startRequests();
    time.advance(10);
    EXPECT_EQ(standIn->exchangeCount(), 0u);
    // With nothing to ask, the queue finishes silently, so code that waits for the notification
    // won't hear it on such a launch.
    EXPECT_EQ(jumpPagePosts, 0);
}

TEST_F(ConfigRequestHelperTest, AnAnswerAfterTheQueueIsGoneIsDropped) {
    startStandIn();
    // With the user type known, a missing notification can't be put down to the queue still
    // waiting for it.
    attribution->userType = 2;
    auto queue = makeQueue();
    queue->startRequests();
    // Gives up the test's pointer right after the start, before the answer has been handled.
    queue.reset();
    waitFor([&] { return configurationRequests() == 1; });
    // The request still reaches the service, so pending work is run to the end; otherwise the
    // check could pass just because the answer had not been delivered yet.
    testsupport::runUntilIdle();
    EXPECT_EQ(jumpPagePosts, 0);
}

}  // namespace
