/*
 * Runs the SDK facade through start-up, life-cycle notifications, network changes and restarts,
 * with a local statistics server behind it. The protocol 19, protocol 45 and attribution parts are
 * replaced by fakes that write their calls into one shared log, so a test can compare the calls
 * and their order. Event records take the real path through database, queue and upload, which is
 * why those tests wait until the upload is idle and look at the stored counts. The components must
 * be installed before start(), since start-up already calls them, and again after a restart().
 */
#include "statistics/ATStatisticSdk.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/LinkMonitor.h"
#include "statistics/AT104Model.h"
#include "statistics/AT105Model.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATJSONWriter.h"
#include "statistics/ATNetworkTool.h"
#include "statistics/ATTaskManager.h"
#include "statistics/ATUserActionCreator.h"
#include "tests/statistics/StatisticsTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"

namespace {

using foundation::NotificationCenter;
using stattest::waitFor;
using testsupport::StatisticsAnswer;
using Calls = std::vector<std::string>;

const net::LinkState kWifi{true, false, false, "wlan0"};
const net::LinkState kOffline{false, false, false, ""};

constexpr const char* kDevKey = "dEvKeyOfTheSdk22Chars0";
constexpr const char* kDesKey = "dEsKeY01";
constexpr const char* kProdKey = "pRoDkEy0123456789abcdefg";
constexpr const char* kAccessKey = "aCcEsSkEy0123456789abcdef0123456";

// Protocol 19, protocol 45 and attribution as the facade sees them: every call is written down.
class CallLog {
public:
    void add(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    // Reads and empties the log in one locked step, so each expectation covers just the calls made
    // since the last take().
    Calls take() {
        std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }

private:
    std::mutex mutex_;
    Calls calls_;
};

// Notes each call as a short text with its argument, such as "open 1" or "time 42". The log is
// only borrowed; the fixture owns it.
class Fake19Tool final : public AT19ToolProtocol {
public:
    explicit Fake19Tool(CallLog& log) : log_(log) {}
    void updateUserOpenCount(std::int64_t count) override { log_.add("open " + std::to_string(count)); }
    void updateUserOpenTime(std::int64_t seconds) override { log_.add("time " + std::to_string(seconds)); }
    void checkUploadDataIfNeed() override { log_.add("19 check"); }

private:
    CallLog& log_;
};

class FakeAppFlyer final : public ATAppFlyerManagerProtocol {
public:
    explicit FakeAppFlyer(CallLog& log) : log_(log) {}
    void setupWithAppID(std::string_view appID, std::string_view devKey) override {
        // Keeps both arguments, so the life-cycle test also proves that the app id and the key
        // given to initSdk arrive here.
        log_.add("setup " + std::string(appID) + " " + std::string(devKey));
    }
    void trackAppLaunch() override { log_.add("launch"); }

private:
    CallLog& log_;
};

class Fake45Tool final : public AT45ToolProtocol {
public:
    explicit Fake45Tool(CallLog& log) : log_(log) {}
    void checkHaveNotUploadInfo() override { log_.add("45 check"); }

private:
    CallLog& log_;
};

// A record filed as protocol 45, for the delegate's failure path.
class Fake45Model final : public ATModelProtocol {
public:
    std::string getType() const override { return "AT45Model"; }
    ATDictionary getJson() const override { return ATDictionary{{"pn", 2}, {"uo", "1"}}; }
    // Gives a new object, so a test that compares pointers would notice if a copy were handed to
    // the delegate.
    std::shared_ptr<ATModelProtocol> mutableCopy() const override { return std::make_shared<Fake45Model>(); }
};

class RecordingDelegate final : public ATStatisticSdkDelegate {
public:
    void upload45Models(const ATModelList& models, const ATError& error) override {
        // A failed upload is reported from the session's thread while the test reads on its own,
        // hence the lock.
        std::lock_guard lock(mutex);
        failed45.emplace_back(models, error);
    }
    void userTypeFailed(const ATError& error) override {
        std::lock_guard lock(mutex);
        userTypeErrors.push_back(error);
    }

    std::mutex mutex;
    std::vector<std::pair<ATModelList, ATError>> failed45;
    std::vector<ATError> userTypeErrors;
};

class ATStatisticSdkTest : public stattest::StatisticsServiceTest {
protected:
    void SetUp() override {
        StatisticsServiceTest::SetUp();
        captureLog();
        net::LinkMonitor::shared().setOverrideForTesting(kWifi);
        installComponents();
    }
    void TearDown() override {
        // The base teardown runs first, while the link state set by the test is still in force;
        // the override is lifted afterwards.
        StatisticsServiceTest::TearDown();
        net::LinkMonitor::shared().setOverrideForTesting(std::nullopt);
    }

    void installComponents() {
        ATStatisticComponents components;
        components.make19Tool = [this] { return std::make_shared<Fake19Tool>(calls); };
        components.appFlyerManager = [this] { return std::make_shared<FakeAppFlyer>(calls); };
        components.tool45 = [this] { return std::make_shared<Fake45Tool>(calls); };
        sdk().setComponents(std::move(components));
    }

    static ATStatisticSdk& sdk() { return ATStatisticSdk::sharedInstance(); }

    // Varies just the two things the tests need, protocol 19 and the server address. The other
    // values are fixed, and the first test compares them with the stored settings one by one.
    void start(bool isNeed19, std::optional<std::string> url = std::nullopt) {
        ATStatisticInitModel model;
        model.isOpen = true;
        model.desKey = kDesKey;
        model.chineseUrl = "http://127.0.0.1:9/ISO1818002";
        model.prodKey = kProdKey;
        model.accesskey = kAccessKey;
        model.appleId = "987654321";
        sdk().initSdk(url.value_or(server.baseURL()), server.options().productNum,
                      server.options().productKey, stattest::kAppleId, "A1", 12, kDevKey, true, 5, isNeed19,
                      model);
    }

    static void post(std::string_view name) { NotificationCenter::defaultCenter().post(name); }

    // Stores records the way an earlier run left them.
    static void leaveStored(const std::vector<std::string>& ops) {
        // Goes straight to the database and past the facade, so nothing uploads these records
        // until a check finds them.
        for (const auto& op : ops) {
            ASSERT_GT(ATFMDBTool::shareManager().insertWithModel(
                          *AT104Model::modelWithJsonStr(nlohmann::json{{"op", op}}.dump())),
                      0);
        }
    }

    // Changes the link and lets the notifications arrive.
    static void link(const net::LinkState& state) {
        net::LinkMonitor::shared().setOverrideForTesting(state);
        foundation::RunLoop::main().runPending();
    }

    // Whether no further request reaches the service within a short while.
    [[nodiscard]] bool staysAt(std::size_t requests) {
        // The wait ends early as soon as the count differs, which means failure, so success costs
        // the full 0.2 seconds. The second read catches a request that arrives after the last
        // poll.
        return !waitFor([&] { return server.requestCount() != requests; }, 0.2) &&
               server.requestCount() == requests;
    }

    CallLog calls;
};

TEST_F(ATStatisticSdkTest, StartUpKeepsTheSettingsAndUploadsWhatIsStored) {
    captureLog();
    // Stored before start(), because the check made during start-up is what has to find them.
    leaveStored({"left 1", "left 2"});
    ASSERT_GT(ATFMDBTool::shareManager().insertWithModel(
                  *AT105Model::modelWithJsonStr(nlohmann::json{{"ap", "left ad"}}.dump())),
              0);
    start(false);

    const auto& settings = ATBasicDataModel::sharedManager();
    EXPECT_EQ(settings.url, server.baseURL());
    EXPECT_EQ(settings.productNum, "zentrova-ios");
    EXPECT_EQ(settings.productPublicKey, server.options().productKey);
    EXPECT_EQ(settings.appleId, stattest::kAppleId);
    EXPECT_EQ(settings.abtestId(), "A1");
    EXPECT_EQ(settings.channelId, 12);
    EXPECT_EQ(settings.devKey, kDevKey);
    EXPECT_TRUE(settings.isLogEnable);
    EXPECT_EQ(settings.loopCount, 5);
    EXPECT_FALSE(settings.isNeed19);
    EXPECT_TRUE(settings.isZYOpen);
    EXPECT_EQ(settings.desKey, kDesKey);
    EXPECT_EQ(settings.chineseUrl, "http://127.0.0.1:9/ISO1818002");
    EXPECT_EQ(settings.prodKey, kProdKey);
    EXPECT_EQ(settings.accesskey, kAccessKey);
    EXPECT_EQ(settings.chineseAppleId, "987654321");
    // 2026-01-01 00:00:00 UTC on the absolute clock (seconds since 2001-01-01).
    EXPECT_EQ(settings.time, 788918400);
    EXPECT_TRUE(sdk().isFirstTime());

    // Uploads run on other threads, and an empty table alone does not mean they are finished, so
    // idle() is asked for too.
    ASSERT_TRUE(
        waitFor([] { return idle() && storedCount("AT104Model") == 0 && storedCount("AT105Model") == 0; }));
    EXPECT_EQ(acceptedOps().size(), 3u);
    EXPECT_EQ(countLog("[🍎Statistic🍎] - 111"), 1u);
    EXPECT_EQ(countLog("104协议--->数据库中存在数据，开始检查"), 1u);
    EXPECT_EQ(countLog("101协议--->数据库中没有数据，停止检查"), 1u);
    // start() has switched logging on, so a key missing from the captured lines was really not
    // written.
    for (const std::string& key : {server.options().productKey, std::string(kDevKey), std::string(kDesKey),
                                   std::string(kProdKey), std::string(kAccessKey)}) {
        EXPECT_EQ(countLog(key), 0u) << key;
    }
    // The records carry the new settings.
    EXPECT_EQ(server.batches().at(0).records.at(0).value("at", ""), "A1");
}

TEST_F(ATStatisticSdkTest, TheFirstActivationRunsNoCheckTheSecondDoes) {
    captureLog();
    // A refused batch stays stored and is not retried, so every later check shows up as exactly
    // one more request.
    server.setDefaultAnswer(StatisticsAnswer::Fail);
    leaveStored({"waiting"});
    start(false);
    // This first request comes from start-up itself; the counts below build on it.
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1 && idle(); }));

    post(foundation::UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(countLog("程序进入"), 1u);
    EXPECT_FALSE(sdk().isFirstTime());
    // The activation right after start-up would only repeat the check just made, so the count must
    // stay at 1.
    EXPECT_TRUE(staysAt(1));

    post(foundation::UIApplicationDidBecomeActiveNotification);
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 2 && idle(); }));

    server.setDefaultAnswer(StatisticsAnswer::Success);
    post(foundation::UIApplicationDidBecomeActiveNotification);
    ASSERT_TRUE(waitFor([] { return idle() && storedCount("AT104Model") == 0; }));
    EXPECT_EQ(acceptedOps(), (std::vector<std::string>{"waiting"}));
}

TEST_F(ATStatisticSdkTest, ANetworkRecoveryBeforeTheFirstActivationChecksProtocol19Only) {
    captureLog();
    server.setDefaultAnswer(StatisticsAnswer::Fail);
    leaveStored({"waiting"});
    start(true);
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1 && idle(); }));
    // Throws away the calls made by start-up, so that early holds the effects of the link changes
    // alone.
    calls.take();

    link(kOffline);
    link(kWifi);
    EXPECT_GE(countLog("网络变化---0"), 1u);
    EXPECT_GE(countLog("网络变化---1"), 1u);
    const Calls early = calls.take();
    ASSERT_FALSE(early.empty());
    // The number of checks is left open, because more than one monitor can report the same change.
    for (const auto& call : early) {
        EXPECT_EQ(call, "19 check");
    }
    EXPECT_TRUE(staysAt(1));

    post(foundation::UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(calls.take(), (Calls{"launch"}));
    link(kOffline);
    EXPECT_TRUE(calls.take().empty()) << "going offline checks nothing";
    link(kWifi);
    // After the first activation a recovery also uploads stored events, which takes the count from
    // 1 to 2, and it runs the protocol 45 check.
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 2 && idle(); }));
    const Calls later = calls.take();
    EXPECT_NE(std::find(later.begin(), later.end(), "45 check"), later.end());
}

TEST_F(ATStatisticSdkTest, TheLifeCycleDrivesProtocol19AndAttribution) {
    start(true);
    // The order matters here: the open is counted and attribution is set up before the two checks
    // run.
    EXPECT_EQ(calls.take(), (Calls{"open 1", std::string("setup ") + stattest::kAppleId + " " + kDevKey,
                                   "19 check", "45 check"}));
    ASSERT_NE(sdk().tool_19(), nullptr);
    EXPECT_EQ(sdk().tool_19(), sdk().tool_19());

    post(foundation::UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(calls.take(), (Calls{"launch"}));

    time.advance(42.7);
    post(foundation::UIApplicationWillResignActiveNotification);
    post(foundation::UIApplicationDidEnterBackgroundNotification);
    // Going away sends two notifications but must report the time once, with the 42.7 seconds cut
    // to whole ones.
    EXPECT_EQ(calls.take(), (Calls{"time 42"}));

    time.advance(100);
    post(foundation::UIApplicationWillEnterForegroundNotification);
    // Coming back stamps a new start time: 42.7 + 100 = 142.7 seconds after the first one, again
    // cut to whole seconds. The next period of use is counted from there.
    EXPECT_EQ(ATBasicDataModel::sharedManager().time, 788918400 + 142);
    post(foundation::UIApplicationDidBecomeActiveNotification);
    // Returning to the foreground counts the open; the rest comes from the activation, which now
    // runs the checks since it is no longer the first.
    EXPECT_EQ(calls.take(), (Calls{"open 1", "launch", "19 check", "45 check"}));

    // An absent id is ignored: it neither clears the stored one nor reaches protocol 19.
    ATStatisticSdk::setABTestId(std::nullopt);
    EXPECT_TRUE(calls.take().empty());
    EXPECT_EQ(ATBasicDataModel::sharedManager().abtestId(), "A1");
    ATStatisticSdk::setABTestId("B2");
    // A changed id is reported with a count of 0, so it does not add an open.
    EXPECT_EQ(calls.take(), (Calls{"open 0"}));
    EXPECT_EQ(ATBasicDataModel::sharedManager().abtestId(), "B2");

    // After termination the activation, resign and network handlers are gone.
    post(foundation::UIApplicationWillTerminateNotification);
    post(foundation::UIApplicationDidBecomeActiveNotification);
    link(kOffline);
    link(kWifi);
    EXPECT_TRUE(calls.take().empty());
}

TEST_F(ATStatisticSdkTest, WithoutProtocol19OnlyTheEventProtocolsWork) {
    start(false);
    // The factory is installed, yet with isNeed19 false no tool is handed out.
    EXPECT_EQ(sdk().tool_19(), nullptr);
    post(foundation::UIApplicationDidBecomeActiveNotification);
    post(foundation::UIApplicationWillResignActiveNotification);
    post(foundation::UIApplicationDidEnterBackgroundNotification);
    post(foundation::UIApplicationWillEnterForegroundNotification);
    post(foundation::UIApplicationDidBecomeActiveNotification);
    link(kOffline);
    link(kWifi);
    ATStatisticSdk::setABTestId("B2");
    // The log is empty altogether: with the flag off, neither the attribution launch nor the
    // protocol 45 check runs, although both fakes are installed.
    EXPECT_TRUE(calls.take().empty());

    sdk().creator().operateCode("f000_app_start").upload104();
    sdk().creator().advPosition("1").subAdvPosition("8").upload105();
    ASSERT_TRUE(
        waitFor([] { return idle() && storedCount("AT104Model") == 0 && storedCount("AT105Model") == 0; }));
    auto accepted = acceptedOps();
    // The two record types are uploaded independently of each other, so their order of arrival is
    // not fixed.
    std::sort(accepted.begin(), accepted.end());
    EXPECT_EQ(accepted, (std::vector<std::string>{"1", "f000_app_start"}));
    EXPECT_EQ(&sdk().creator(), &sdk().userActionCreator());
}

TEST_F(ATStatisticSdkTest, RecordsLeftByAFailedRunAreSentAfterARestart) {
    // Nothing listens on this port, so the uploads fail in the transport and never reach the test
    // server.
    const std::string nobody = "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort()) + "/e";
    start(false, nobody);
    sdk().creator().operateCode("offline 1").upload104();
    sdk().creator().operateCode("offline 2").upload104();
    // Both queued and no upload running: both answers are in.
    ASSERT_TRUE(waitFor([] { return idle() && ATTaskManager::sharedManager().taskQueue_104->count() == 2; }));
    EXPECT_EQ(storedCount("AT104Model"), 2u);
    EXPECT_EQ(server.requestCount(), 0u);

    // The queue in memory belongs to the old run; the records come back from the database, which
    // is kept.
    restart();
    installComponents();
    start(false);
    ASSERT_TRUE(waitFor([] { return idle() && storedCount("AT104Model") == 0; }));
    // Both records travel in a single batch, in the order they were stored.
    EXPECT_EQ(batchOps(), (std::vector<std::vector<std::string>>{{"offline 1", "offline 2"}}));
}

TEST_F(ATStatisticSdkTest, OnlyFailedProtocol45BatchesReachTheDelegate) {
    auto delegate = std::make_shared<RecordingDelegate>();
    start(false);
    sdk().setDelegate(delegate);
    EXPECT_EQ(sdk().delegate(), delegate);
    server.setDefaultAnswer(StatisticsAnswer::Fail);

    std::atomic<int> answers{0};
    // A failing batch of another type: it must be answered like the other one but stay away from
    // the delegate.
    ATNetworkTool::shareTool().postWithArray({AT104Model::modelWithJsonStr(R"({"op":"x"})")},
                                             [&](bool) { ++answers; });
    const ATModelList batch45{std::make_shared<Fake45Model>(), std::make_shared<Fake45Model>()};
    ATNetworkTool::shareTool().postWithArray(batch45, [&](bool) { ++answers; });
    // Each failure is announced before its batch is answered, so once both answers are in, the
    // delegate's list is complete.
    ASSERT_TRUE(waitFor([&] { return answers == 2; }));

    std::lock_guard lock(delegate->mutex);
    ASSERT_EQ(delegate->failed45.size(), 1u);
    EXPECT_EQ(delegate->failed45[0].first, batch45);
    EXPECT_EQ(delegate->failed45[0].second, ATError::library(101, {{"sc", "FAIL"}}));
}

TEST_F(ATStatisticSdkTest, AFailedUserTypeRequestReachesTheDelegate) {
    start(false);
    const ATError error = ATError::library(-1001, {{"NSLocalizedDescription", "The request timed out."}});
    // Nobody listening: nothing happens.
    NotificationCenter::defaultCenter().post("kGetBuyTypeFailedNotificationKey", nullptr,
                                             {{"error", error.toJson()}});
    // A delegate that implements neither operation.
    auto silent = std::make_shared<ATStatisticSdkDelegate>();
    sdk().setDelegate(silent);
    NotificationCenter::defaultCenter().post("kGetBuyTypeFailedNotificationKey", nullptr,
                                             {{"error", error.toJson()}});

    auto delegate = std::make_shared<RecordingDelegate>();
    sdk().setDelegate(delegate);
    NotificationCenter::defaultCenter().post("kGetBuyTypeFailedNotificationKey", nullptr,
                                             {{"error", error.toJson()}});
    // Exactly one: the two failures posted earlier were not kept for a delegate that came later.
    ASSERT_EQ(delegate->userTypeErrors.size(), 1u);
    EXPECT_EQ(delegate->userTypeErrors[0], error);

    // The delegate is not owned.
    delegate.reset();
    // The SDK holds the delegate weakly, so the caller has to keep it alive for as long as it
    // wants to hear of failures.
    EXPECT_EQ(sdk().delegate(), nullptr);
}

TEST_F(ATStatisticSdkTest, AChineseDeviceWithoutNetworkOnlyLogsAtStartUp) {
    struct Case {
        const char* region;
        net::LinkState link;
        std::size_t lines;
    };
    // The line needs both conditions, so each of the other two cases takes one of them away.
    const Case cases[] = {{"CN", kOffline, 1}, {"CN", kWifi, 0}, {"US", kOffline, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        restart();
        installComponents();
        captureLog();
        auto facts = pinnedFacts();
        facts.regionCode = c.region;
        // The region and the link are set before start(), because the condition is looked at
        // during start-up.
        foundation::DeviceInfo::current().setFacts(facts);
        net::LinkMonitor::shared().setOverrideForTesting(c.link);
        start(false);
        EXPECT_EQ(countLog("网络变化:中国区并且没有网络"), c.lines);
        EXPECT_TRUE(sdk().isFirstTime());
        std::lock_guard lock(logMutex);
        // The line from the first case would otherwise be counted again in the second, which
        // expects none.
        logLines.clear();
    }
}

}  // namespace
