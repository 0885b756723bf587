/*
 * Exercises the shared AT45Tool against a scripted statistics server and checks which records
 * travel in which batch and which rows stay stored. A test scripts the answers it needs, makes a
 * record, then waits until the uploading flag and the stored row count settle, because sending
 * finishes asynchronously. The server's batch list then shows what was sent and in which order.
 */
#include "statistics/AT45Tool.h"

#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.h"
#include "statistics/ATFMDBTool.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

using stattest::waitFor;
using testsupport::StatisticsAnswer;

class AT45ToolTest : public stattest::StatisticsServiceTest {
protected:
    void TearDown() override {
        // Goes first because a held answer would keep the tool uploading and the wait below would
        // run out. The tool is shared between tests, so it should be idle before the base fixture
        // is torn down.
        server.releaseStalled();
        (void)waitFor([] { return !AT45Tool::shareTool()->isUploading(); });
        StatisticsServiceTest::TearDown();
    }

    static std::shared_ptr<AT45Tool> tool() { return AT45Tool::shareTool(); }
    static void make(const std::string& ga) {
        tool()->uploadWithAf(R"({"media_source":"x"})", std::nullopt, ga, "");
    }
    // "ga" of the protocol-45 records of each batch.
    std::vector<std::vector<std::string>> batches45() const {
        std::vector<std::vector<std::string>> found;
        for (const auto& batch : server.batches()) {
            std::vector<std::string> gas;
            for (const auto& record : batch.records) {
                gas.push_back(record.value("ga", ""));
            }
            found.push_back(gas);
        }
        return found;
    }
    // Both halves matter: after a failed send the tool is idle too, but its row is still stored.
    static bool quiet() { return !tool()->isUploading() && storedCount("AT45Model") == 0; }
};

TEST_F(AT45ToolTest, ANewRecordIsSentAloneAtOnce) {
    make("utm_source=apple-store&utm_medium=organic");
    ASSERT_TRUE(waitFor([] { return quiet(); }));
    ASSERT_EQ(server.batchCount(), 1u);
    const auto record = server.batches()[0].records.at(0);
    EXPECT_EQ(record.value("pn", 0), 2);
    EXPECT_EQ(record.value("af", ""), R"({"media_source":"x"})");
    EXPECT_EQ(record.value("aa", ""), "null");
    EXPECT_EQ(record.value("ga", ""), "utm_source=apple-store&utm_medium=organic");
    EXPECT_EQ(record.value("re", ""), "null");
}

TEST_F(AT45ToolTest, AFailedSendGoesWithTheNextBatch) {
    // "a" and "b" use up one failure each; the third batch meets no script and is accepted. "b"
    // still goes out alone although "a" is stored and unsent, and the check below then joins the
    // two rows in one batch.
    server.script({StatisticsAnswer::Fail, StatisticsAnswer::Fail});
    make("a");
    ASSERT_TRUE(waitFor([&] { return server.batchCount() == 1 && !tool()->isUploading(); }));
    make("b");
    ASSERT_TRUE(waitFor([&] { return server.batchCount() == 2 && !tool()->isUploading(); }));
    EXPECT_EQ(storedCount("AT45Model"), 2u);

    tool()->checkHaveNotUploadInfo();
    ASSERT_TRUE(waitFor([] { return quiet(); }));
    EXPECT_EQ(batches45(), (std::vector<std::vector<std::string>>{{"a"}, {"b"}, {"a", "b"}}));
}

// While a record is out on its own, no batch carries it, and a second new record waits to be
// stored-and-batched rather than sent alone beside it.
TEST_F(AT45ToolTest, NoRecordIsSentTwice) {
    server.script({StatisticsAnswer::Hold});
    make("alone");
    ASSERT_TRUE(waitFor([&] { return server.waitingCount() == 1; }));
    EXPECT_TRUE(tool()->isUploading());

    tool()->checkHaveNotUploadInfo();
    tool()->checkHaveNotUploadInfo();
    make("meanwhile");
    ASSERT_TRUE(waitFor([&] { return storedCount("AT45Model") == 2; }));
    tool()->checkHaveNotUploadInfo();
    // The held "alone" already counts as a batch, so two batches have arrived but just one row is
    // gone: "meanwhile" was accepted and deleted, while "alone" still waits for its answer.
    ASSERT_TRUE(waitFor([&] { return server.batchCount() == 2 && storedCount("AT45Model") == 1; }));

    server.releaseStalled();
    ASSERT_TRUE(waitFor([] { return quiet(); }));
    EXPECT_EQ(batches45(), (std::vector<std::vector<std::string>>{{"alone"}, {"meanwhile"}}));
}

TEST_F(AT45ToolTest, RowsWhoseDeleteFailedStayListedAcrossARestart) {
    ATFMDBTool::shareManager().setFailDeletesForTesting(true);
    make("kept");
    ASSERT_TRUE(waitFor(
        [] { return !AT45DataTool::shareTool().deleteFailList().empty() && !tool()->isUploading(); }));
    const auto failed = AT45DataTool::shareTool().deleteFailList();
    EXPECT_EQ(storedCount("AT45Model"), 1u);

    restart();
    EXPECT_EQ(foundation::UserDefaults::standard().arrayForKey("kSP45DeleteFailList"),
              nlohmann::json(failed));
    // The listed row is never sent again: the loop finds nothing to send.
    tool()->checkHaveNotUploadInfo();
    EXPECT_FALSE(waitFor([&] { return server.requestCount() > 1; }, 0.2));

    // The next accepted record takes the listed row with it.
    make("next");
    // quiet() needs zero stored rows, so it shows that the listed "kept" row was deleted along
    // with "next", while the batch list shows that "kept" was sent once.
    ASSERT_TRUE(waitFor([] { return quiet(); }));
    EXPECT_EQ(batches45(), (std::vector<std::vector<std::string>>{{"kept"}, {"next"}}));
}

}  // namespace
