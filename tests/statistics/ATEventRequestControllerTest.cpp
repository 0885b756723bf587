/*
 * Follows events from the builder through the store and the in-memory queue to a local HTTP
 * server, and checks what is sent, kept, deleted or sent again. An event is stored first and then
 * queued; a batch leaves the store only after the server has accepted it, and one upload per
 * protocol runs at a time. The server's scripted answers hold or fail an upload at a chosen point,
 * and the test clock drives the eight-hour wait of protocol 101. Since the work goes on in the
 * background, tests wait for a visible state before they check the rest.
 */
#include "statistics/ATEventRequestController.h"

#include <sqlite3.h>

#include <functional>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"
#include "statistics/AT104Model.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATNetInterface.h"
#include "statistics/ATTaskManager.h"
#include "statistics/ATUploadStatusManager.h"
#include "statistics/ATUserDefault.h"
#include "tests/statistics/StatisticsTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"

namespace {

using stattest::waitFor;
using testsupport::StatisticsAnswer;
using Ops = std::vector<std::string>;

class ATEventRequestControllerTest : public stattest::StatisticsServiceTest {
protected:
    static ATTaskQueue& queue104() { return *ATTaskManager::sharedManager().taskQueue_104; }
    static ATFMDBTool& store() { return ATFMDBTool::shareManager(); }

    // Waits until every stored 104 record has been accepted and deleted.
    [[nodiscard]] bool drained104() {
        return waitFor([] { return idle() && storedCount("AT104Model") == 0; });
    }
};

TEST_F(ATEventRequestControllerTest, EventsGoOutAsOneBatchAndAreDeletedOnceAccepted) {
    server.script({StatisticsAnswer::Hold});
    event104("first");
    // The request must have reached the server before more events are made, or they could still
    // join the first batch.
    ASSERT_TRUE(waitFor([&] { return server.waitingCount() == 1; }));
    // While the first upload is in flight, new events are stored and queued but not sent.
    event104("second");
    event104("third");
    // The count includes the record in flight: an upload does not take its records out of the
    // queue until it has succeeded.
    ASSERT_TRUE(waitFor([] { return queue104().count() == 3; }));
    EXPECT_EQ(storedCount("AT104Model"), 3u);
    EXPECT_EQ(server.requestCount(), 1u);

    server.releaseStalled();
    ASSERT_TRUE(
        waitFor([&] { return server.batchCount() == 2 && idle() && storedCount("AT104Model") == 0; }));
    EXPECT_EQ(batchOps(), (std::vector<Ops>{{"first"}, {"second", "third"}}));
    EXPECT_TRUE(server.rejections().empty());
    // The path ends in the sending time in whole seconds. It can be compared with the present time
    // because the test clock moves only when a test advances it.
    const auto batch = server.batches().at(1);
    EXPECT_EQ(batch.path, "/e/" + server.options().productNum + "/" + server.options().productKey + "/" +
                              std::to_string(static_cast<long long>(foundation::nowSeconds())));
    EXPECT_EQ(batch.records.at(0).value("pn", 0), 6);
    EXPECT_EQ(queue104().count(), 0u);
    // Only the protocol that was uploaded gets a new time; 105 still reads 0, meaning never.
    EXPECT_DOUBLE_EQ(ATUserDefault::readDateWithKey("time_104"), foundation::nowSeconds());
    EXPECT_DOUBLE_EQ(ATUserDefault::readDateWithKey("time_105"), 0.0);
}

// Every way the service can fail keeps the batch stored and queued; the next event sends it again
// together with itself.
TEST_F(ATEventRequestControllerTest, AFailedBatchIsKeptAndResentWithTheNextEvent) {
    captureLog();
    const std::string serviceURL = server.baseURL();
    const std::string nobodyURL = "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort()) + "/e";
    struct Case {
        const char* name;
        std::vector<StatisticsAnswer> answers;
        bool serviceDown = false;
        std::size_t sends = 1;
    };
    // The last number is how many requests the server sees for one event. A dropped or timed-out
    // request is tried four times in all, an answer of any kind ends the attempt after one, and
    // with the service down nothing arrives.
    const Case cases[] = {
        {"fail", {StatisticsAnswer::Fail}},
        {"server-error", {StatisticsAnswer::ServerError}},
        {"not-json", {StatisticsAnswer::NotJson}},
        {"dropped", std::vector<StatisticsAnswer>(4, StatisticsAnswer::Drop), false, 4},
        {"timed-out", std::vector<StatisticsAnswer>(4, StatisticsAnswer::Stall), false, 4},
        {"service-down", {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t failuresBefore = countLog("104协议--->上传失败");
        const std::size_t requestsBefore = server.requestCount();
        server.script(c.answers);
        // The short timeout is for the stalled case alone, where four tries of 0.25 seconds take
        // about one second.
        ATNetInterface::setTimeoutIntervalForTesting(
            std::string_view(c.name) == "timed-out" ? std::optional<double>(0.25) : std::nullopt);
        ATBasicDataModel::sharedManager().url = c.serviceDown ? nobodyURL : serviceURL;

        event104(std::string(c.name) + " 1");
        // The log collects lines over all the cases, so the wait is for one line more than before
        // this case.
        ASSERT_TRUE(waitFor([&] { return countLog("104协议--->上传失败") == failuresBefore + 1 && idle(); }));
        EXPECT_EQ(server.requestCount() - requestsBefore, c.sends);
        EXPECT_EQ(storedCount("AT104Model"), 1u);
        EXPECT_EQ(queue104().count(), 1u);

        // Everything is put back before the second event, which has to find a working service.
        server.releaseStalled();
        ATNetInterface::setTimeoutIntervalForTesting(std::nullopt);
        ATBasicDataModel::sharedManager().url = serviceURL;
        event104(std::string(c.name) + " 2");
        ASSERT_TRUE(drained104());
        // Both events arrive in one batch, the failed one first.
        EXPECT_EQ(batchOps().back(), (Ops{std::string(c.name) + " 1", std::string(c.name) + " 2"}));
    }
    EXPECT_TRUE(server.rejections().empty());
}

// A check that runs while a batch is being accepted and deleted must not send that batch again:
// the upload flag stays set until the accepted rows are gone.
TEST_F(ATEventRequestControllerTest, ChecksDuringAnUploadNeverResendAcceptedRows) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        server.script({StatisticsAnswer::Hold});
        event104("a" + std::to_string(round));
        ASSERT_TRUE(waitFor([&] { return server.waitingCount() == 1; }));
        event104("b" + std::to_string(round));
        ASSERT_TRUE(waitFor([] { return queue104().count() == 2; }));
        server.releaseStalled();
        // The check is called from inside the wait, so it runs again and again while the answer
        // comes in, the rows are deleted and the flag is cleared. If the flag were cleared before
        // the delete, one of these checks would load the accepted rows and send them twice.
        ASSERT_TRUE(waitFor([&] {
            builder().check104();
            return idle() && storedCount("AT104Model") == 0;
        }));
    }
    Ops expected;
    for (int round = 0; round < 5; ++round) {
        expected.push_back("a" + std::to_string(round));
        expected.push_back("b" + std::to_string(round));
    }
    // An exact comparison, so a repeated, lost or reordered event fails the test.
    EXPECT_EQ(acceptedOps(), expected);
}

TEST_F(ATEventRequestControllerTest, ABatchHoldsAtMost500RecordsOldestFirst) {
    ATModelList backlog;
    Ops expected;
    for (int i = 0; i < 1201; ++i) {
        expected.push_back("r" + std::to_string(i));
        backlog.push_back(AT104Model::modelWithJsonStr(nlohmann::json{{"op", expected.back()}}.dump()));
    }
    // Written straight to the store, bypassing the events, so nothing is sent until the check
    // finds the rows.
    ASSERT_TRUE(store().insertArray(backlog).has_value());

    // One check is enough for the whole backlog: each accepted batch leads on to the next, and
    // 1201 records go out as 500, 500 and 201.
    builder().check104();
    ASSERT_TRUE(drained104());
    std::vector<std::size_t> sizes;
    for (const auto& ops : batchOps()) {
        sizes.push_back(ops.size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{500, 500, 201}));
    EXPECT_EQ(acceptedOps(), expected);
}

TEST_F(ATEventRequestControllerTest, AFailedDeleteSendsTheRecordsAgainAfterARestart) {
    captureLog();
    store().setFailDeletesForTesting(true);
    event104("kept");
    ASSERT_TRUE(waitFor([&] { return countLog("104协议--->删除数据库失败") == 1 && idle(); }));
    EXPECT_EQ(storedCount("AT104Model"), 1u);
    // The accepted record has left the queue although its row remains, so this process does not
    // send it again. After a restart the row is loaded anew and the server gets it twice: a failed
    // delete costs a duplicate, not a loss.
    EXPECT_EQ(queue104().count(), 0u);

    restart();
    builder().check104();
    ASSERT_TRUE(drained104());
    EXPECT_EQ(acceptedOps(), (Ops{"kept", "kept"}));
}

TEST_F(ATEventRequestControllerTest, AStoredRowWhoseTextNoLongerParsesIsNeverSent) {
    captureLog();
    // Makes sure the store has created its table before a second connection inserts into it.
    ASSERT_TRUE(store().isAvailable());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(store().path().c_str(), &raw), SQLITE_OK);
    // Waits up to five seconds for the store's lock instead of failing at once as busy.
    sqlite3_busy_timeout(raw, 5000);
    ASSERT_EQ(sqlite3_exec(
                  raw, "insert into table_statistic (type, paramsString) values ('AT104Model', '{\"op\":')",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    builder().check104();
    // The damaged row must not hold up a good event that comes after it.
    event104("sound");
    ASSERT_TRUE(drained104());
    EXPECT_EQ(acceptedOps(), (Ops{"sound"}));
    EXPECT_TRUE(server.rejections().empty());
    EXPECT_EQ(countLog("paramsString is not a JSON object, the row is deleted"), 1u);
}

TEST_F(ATEventRequestControllerTest, Protocol101WaitsEightHoursAfterItsLastUpload) {
    captureLog();
    // The builder keeps its fields between events, so it is emptied before each one.
    const auto send101 = [&](const std::string& op) {
        builder().clearData();
        builder().operateCode(op).upload101();
    };
    const auto queued101 = [] { return ATTaskManager::sharedManager().taskQueue_101->count(); };
    const auto stored101 = [] { return storedCount("AT101Model"); };

    // Never uploaded: the whole interval.
    send101("never");
    ASSERT_TRUE(waitFor([&] { return queued101() == 1; }));
    EXPECT_EQ(countLog("101协议--->时间未超过8小时，开启定时器"), 1u);
    // Eight hours are 28800 seconds, so this stops one second short.
    time.advance(28799);
    // Nothing can signal that a request will not come, so the test gives it 0.2 seconds to show
    // up.
    EXPECT_FALSE(waitFor([&] { return server.requestCount() > 0; }, 0.2));
    time.advance(1);
    ASSERT_TRUE(
        waitFor([&] { return stored101() == 0 && !ATUploadStatusManager::sharedManager().is101Uploading; }));
    EXPECT_EQ(acceptedOps(), (Ops{"never"}));
    EXPECT_DOUBLE_EQ(ATUserDefault::readDateWithKey("time_101"), foundation::nowSeconds());

    // Three hours after the last upload: five more hours. Events meanwhile join the waiting batch.
    time.advance(3 * 3600);
    send101("later");
    send101("meanwhile");
    ASSERT_TRUE(waitFor([&] { return queued101() == 2; }));
    // Log counts run on from the start of the test: one timer for "never" and one for "later".
    // "meanwhile" starts no timer of its own, because a waiting batch already counts as an upload
    // in progress.
    EXPECT_EQ(countLog("101协议--->时间未超过8小时，开启定时器"), 2u);
    EXPECT_EQ(countLog("101协议--->正在上传，先把数据添加到数据库，等待下次上传时机"), 1u);
    // Three of the eight hours have passed, which leaves 18000 seconds; the batch must still wait
    // after 17999.
    time.advance(5 * 3600 - 1);
    EXPECT_FALSE(waitFor([&] { return server.requestCount() > 1; }, 0.2));
    time.advance(1);
    ASSERT_TRUE(
        waitFor([&] { return stored101() == 0 && !ATUploadStatusManager::sharedManager().is101Uploading; }));
    EXPECT_EQ(batchOps().back(), (Ops{"later", "meanwhile"}));

    // A past interval sends at once.
    time.advance(28800);
    send101("due");
    ASSERT_TRUE(waitFor([&] { return stored101() == 0 && server.batchCount() == 3; }));
    EXPECT_EQ(countLog("101协议--->时间超过8小时"), 1u);
}

TEST_F(ATEventRequestControllerTest, The104And105QueuesAreIndependent) {
    server.script({StatisticsAnswer::Hold});
    event104("held");
    ASSERT_TRUE(waitFor([&] { return server.waitingCount() == 1; }));
    EXPECT_TRUE(ATUploadStatusManager::sharedManager().is104Uploading);

    event105("banner");
    ASSERT_TRUE(waitFor([] {
        return storedCount("AT105Model") == 0 && !ATUploadStatusManager::sharedManager().is105Uploading;
    }));
    // The server lists a batch as soon as it arrives, so "held" is here although its answer is
    // still to come and its row is still stored.
    EXPECT_EQ(acceptedOps(), (Ops{"held", "banner"}));
    EXPECT_EQ(storedCount("AT104Model"), 1u);
    EXPECT_EQ(ATTaskManager::sharedManager().taskQueue_105->count(), 0u);

    server.releaseStalled();
    ASSERT_TRUE(drained104());
    EXPECT_EQ(server.batches().at(1).records.at(0).value("pn", 0), 3);
}

TEST_F(ATEventRequestControllerTest, ACheckWithNothingStoredStops) {
    captureLog();
    builder().check104();
    builder().check105();
    // Read without waiting: a check that finds an empty store has logged its line by the time it
    // returns.
    EXPECT_EQ(countLog("104协议--->数据库中没有数据，停止检查"), 1u);
    EXPECT_EQ(countLog("105协议--->数据库中没有数据，停止检查"), 1u);
    EXPECT_TRUE(idle());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ATEventRequestControllerTest, AnEventTheStoreRefusesIsDroppedWithALogLine) {
    captureLog();
    ASSERT_TRUE(store().isAvailable());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(store().path().c_str(), &raw), SQLITE_OK);
    sqlite3_busy_timeout(raw, 5000);
    // The trigger aborts every insert, which gives a refusal by the database without damaging the
    // file.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER refuse BEFORE INSERT ON table_statistic BEGIN SELECT RAISE(ABORT, "
                           "'full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    event104("refused");
    ASSERT_TRUE(waitFor([&] { return countLog("104协议--->插入数据库失败 原因：id < 0") == 1; }));
    // The line says why, so a full disk can be told from a refusal like this one.
    EXPECT_EQ(countLog("插入数据库失败 原因：id < 0, failed (constraint failed"), 1u);
    // An event that was not stored is not queued either, so nothing is sent that has no row to
    // delete afterwards.
    EXPECT_EQ(queue104().count(), 0u);
    EXPECT_TRUE(idle());
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
