/*
 * Runs the protocol-19 upload against a test server, from app notifications through the database
 * to the records the service accepts. Uploads finish in their own time, so each step waits until
 * the tool is idle and the table empty before the next one begins. The last test makes deletes
 * fail and follows the list of leftover rows across a restart.
 */
#include "statistics/AT19Tool.h"

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATStatisticSdk.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

using stattest::waitFor;

class AT19ToolTest : public stattest::StatisticsServiceTest {
protected:
    void SetUp() override {
        StatisticsServiceTest::SetUp();
        captureLog();
    }

    static ATStatisticSdk& sdk() { return ATStatisticSdk::sharedInstance(); }
    void start() {
        sdk().initSdk(server.baseURL(), server.options().productNum, server.options().productKey,
                      stattest::kAppleId, std::nullopt, 7, "devkey", true, 15, true, ATStatisticInitModel{});
    }
    static void post(std::string_view name) { foundation::NotificationCenter::defaultCenter().post(name); }
    // True once the tool exists, has no upload running and has no rows left. While the SDK has no
    // such tool yet, the cast gives null and the answer is false, so waiting on this right after
    // start() is fine.
    static bool settled() {
        auto tool = std::dynamic_pointer_cast<AT19Tool>(sdk().tool_19());
        return tool && !tool->isUploading() && storedCount("AT19Model") == 0;
    }
    // ("uo", "te") of every protocol-19 record the service accepted, in order.
    std::vector<std::pair<int, int>> accepted19() const {
        std::vector<std::pair<int, int>> found;
        for (const auto& record : server.acceptedRecords()) {
            // These records travel under protocol number 1. A missing "uo" or "te" becomes -1,
            // which no expected pair contains, so it shows up as a mismatch.
            if (record.value("pn", 0) == 1) {
                found.emplace_back(record.value("uo", -1), record.value("te", -1));
            }
        }
        return found;
    }
};

TEST_F(AT19ToolTest, RecordsEachOpenStayAndTestChange) {
    start();
    ASSERT_TRUE(waitFor([&] { return settled() && accepted19().size() == 1; }));
    post(foundation::UIApplicationDidBecomeActiveNotification);

    // 42.7 s in the foreground: whole seconds since the start's whole second.
    time.advance(42.7);
    post(foundation::UIApplicationWillResignActiveNotification);
    post(foundation::UIApplicationDidEnterBackgroundNotification);
    ASSERT_TRUE(waitFor([&] { return settled() && accepted19().size() == 2; }));

    // These 100 seconds pass in the background and must not appear in any stay.
    time.advance(100);
    post(foundation::UIApplicationWillEnterForegroundNotification);
    post(foundation::UIApplicationDidBecomeActiveNotification);
    ASSERT_TRUE(waitFor([&] { return settled() && accepted19().size() == 3; }));

    ATStatisticSdk::setABTestId("B2");
    ASSERT_TRUE(waitFor([&] { return settled() && accepted19().size() == 4; }));
    // Pairs with 1 are opens, those with 0 are stays with their seconds: the start, a stay of 42
    // (42.7 cut to whole seconds), the return, and the stay closed by the new test id. The last is
    // 0 because the clock did not move after the return.
    EXPECT_EQ(accepted19(), (std::vector<std::pair<int, int>>{{1, 0}, {0, 42}, {1, 0}, {0, 0}}));

    const auto last = server.acceptedRecords().back();
    EXPECT_EQ(last.value("at", ""), "B2");
    EXPECT_EQ(last.value("os", ""), "iOS17.0");
    EXPECT_EQ(last.value("rm", ""), "1");
    EXPECT_EQ(last.value("md", ""), "iPhone XS Max");
    EXPECT_EQ(last.value("mp", 0), 1);
    EXPECT_EQ(last.value("la", ""), "en");
    EXPECT_EQ(server.acceptedRecords().front().value("at", ""), "null");
    EXPECT_TRUE(server.rejections().empty());
}

TEST_F(AT19ToolTest, ACheckWithNothingStoredSendsNothing) {
    auto tool = AT19Tool::make();
    tool->checkUploadDataIfNeed();
    // The tool counts as uploading from the moment of the check, before it is known whether
    // anything is stored, and becomes idle again once the query finds no rows.
    EXPECT_TRUE(tool->isUploading());
    ASSERT_TRUE(waitFor([&] { return !tool->isUploading(); }));
    EXPECT_EQ(countLog("19协议，查询数据库中没有数据"), 1u);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(AT19ToolTest, RowsWhoseDeleteFailedAreNeverSentAgainAndGoWithTheNextBatch) {
    ATFMDBTool::shareManager().setFailDeletesForTesting(true);
    start();
    ASSERT_TRUE(waitFor([&] { return countLog("19协议从数据库中的删除结果:0") == 1; }));
    auto tool = std::dynamic_pointer_cast<AT19Tool>(sdk().tool_19());
    // settled() would not become true here, because the row whose delete failed stays in the
    // table. Only the end of the upload is waited for.
    ASSERT_TRUE(waitFor([&] { return !tool->isUploading(); }));
    const auto failed = AT19DataTool::shareTool().deleteFailList();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(storedCount("AT19Model"), 1u);

    // A new process: the list is still there; a check alone finds nothing to send.
    restart();
    EXPECT_EQ(AT19DataTool::shareTool().deleteFailList(), failed);
    EXPECT_EQ(foundation::UserDefaults::standard().arrayForKey("kSPDeleteFailList"), nlohmann::json(failed));
    auto fresh = AT19Tool::make();
    fresh->checkUploadDataIfNeed();
    ASSERT_TRUE(waitFor([&] { return !fresh->isUploading(); }));
    // The count is still the one request from before the restart: the row is in the table, but its
    // id is on the list and so it is not sent twice.
    EXPECT_EQ(server.requestCount(), 1u);

    // The next accepted batch carries only the new record and deletes the old row too.
    start();
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    // One open from each start. settled() has also shown the table to be empty, so the old row was
    // deleted along with the new one although the last batch held a single record.
    EXPECT_EQ(accepted19(), (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}}));
    EXPECT_EQ(server.batches().back().records.size(), 1u);
}

}  // namespace
