/*
 * Tests the SQLite store that keeps statistics records until they are uploaded. Blocking calls and
 * calls with a completion share one database queue, and completions come back on the main thread,
 * so most tests check order, row ids and all-or-nothing writes. A second plain connection makes
 * triggers and damaged rows that the store's own methods would not produce. Later tests damage
 * whole files, fill the disk, and kill a child process in the middle of writing to see that every
 * id it was given is still stored.
 */
#include "statistics/ATFMDBTool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "statistics/AT104Model.h"
#include "statistics/AT105Model.h"
#include "statistics/ATModelFactory.h"
#include "statistics/ATModelProtocol.h"
#include "tests/statistics/StatisticsTestSupport.h"

// POSIX leaves this declaration to the program. The kill test copies these entries for its child.
extern char** environ;

namespace {

// The "mk" field is left out when there is no remark, so a plain record holds "op" alone.
std::shared_ptr<ATModelProtocol> record104(const std::string& op, const std::string& remark = "") {
    nlohmann::json fields{{"op", op}};
    if (!remark.empty()) {
        fields["mk"] = remark;
    }
    return AT104Model::modelWithJsonStr(fields.dump());
}

std::shared_ptr<ATModelProtocol> record105(const std::string& ap) {
    return AT105Model::modelWithJsonStr(nlohmann::json{{"ap", ap}}.dump());
}

// A missing field reads as an empty string, so a wrong record fails a comparison instead of
// throwing.
std::string opOf(const ATModelProtocol& record) {
    return record.getJson().value("op", "");
}

std::string remarkOf(const ATModelProtocol& record) {
    return record.getJson().value("mk", "");
}

// A second, plain connection to the store's file, for looking at and changing what the store
// cannot show or do itself.
class RawDatabase {
public:
    // The store may be holding a lock, so statements on this connection wait up to five seconds
    // for it before they fail as busy.
    explicit RawDatabase(const std::filesystem::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        sqlite3_busy_timeout(db_, 5000);
    }
    // SQLite usually gives a handle even when opening fails, and closing a null one does nothing,
    // so no check is needed.
    ~RawDatabase() { sqlite3_close(db_); }

    // SQLite allocates the error text, which therefore has to be freed with its own function;
    // freeing null is allowed when there was no error.
    void execute(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }

    // Returns the first column of the first row as text, with numbers converted, so a count of two
    // reads "2". An SQL error, no row and a NULL all give an empty string.
    std::string text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string value;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
            // The text belongs to the statement and is gone once that is finalized, so it is
            // copied first.
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

class ATFMDBToolTest : public stattest::StatisticsTest {
protected:
    // Built without asking the store, so the test can notice if the store moves its file. Records
    // waiting in the old place would then no longer be found.
    std::filesystem::path storePath() const {
        return foundation::FileManager::documentsDirectory() / "statistic.sqlite";
    }
    ATFMDBTool& store() { return ATFMDBTool::shareManager(); }
};

TEST_F(ATFMDBToolTest, CreatesItsTableInDocumentsInWalMode) {
    ASSERT_TRUE(store().isAvailable());
    EXPECT_EQ(store().path(), storePath());
    ASSERT_TRUE(foundation::FileManager::fileExists(storePath()));
    RawDatabase raw(storePath());
    // SQLite keeps the text of the statement that made the table, so even spacing and quotes count
    // in this comparison.
    EXPECT_EQ(raw.text("select sql from sqlite_master where name = 'table_statistic'"),
              "CREATE TABLE table_statistic ('id' INTEGER PRIMARY KEY AUTOINCREMENT,'type' TEXT NOT NULL, "
              "'paramsString' TEXT NOT NULL)");
    // WAL mode is recorded in the file itself, so a second connection sees it too.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

TEST_F(ATFMDBToolTest, RecordsComeBackAfterARestartInRowOrderWithTheirIds) {
    const std::int64_t first = store().insertWithModel(*record104("first"));
    const std::int64_t ad = store().insertWithModel(*record105("banner"));
    const std::int64_t second = store().insertWithModel(*record104("second"));
    ASSERT_GT(first, 0);
    // Ids are shared by all record types, so they give one order across 104 and 105 records.
    EXPECT_LT(first, ad);
    EXPECT_LT(ad, second);

    // From here on the records have to come from the file.
    simulateRestart();
    const ATModelList stored = store().selectType("AT104Model");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->fmbdId(), first);
    EXPECT_EQ(opOf(*stored[0]), "first");
    EXPECT_EQ(stored[1]->fmbdId(), second);
    EXPECT_EQ(opOf(*stored[1]), "second");
    EXPECT_EQ(stored[0]->getType(), "AT104Model");

    const ATModelList all = store().selectall();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->getType(), "AT105Model");
    EXPECT_EQ(all[1]->getJson().value("ap", ""), "banner");
    const ATModelList one = store().selectId(ad);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->fmbdId(), ad);
    // An unknown id gives an empty list.
    EXPECT_TRUE(store().selectId(second + 100).empty());
}

TEST_F(ATFMDBToolTest, IdsAreNeverReused) {
    const std::int64_t a = store().insertWithModel(*record104("a"));
    const std::int64_t b = store().insertWithModel(*record104("b"));
    // Both rows go, the newest first, so the table is empty when the next one is inserted. Without
    // AUTOINCREMENT SQLite would then start again at 1, and a late delete meant for an old record
    // could hit a new one.
    ASSERT_TRUE(store().deleteId(b));
    ASSERT_TRUE(store().deleteId(a));
    const std::int64_t c = store().insertWithModel(*record104("c"));
    EXPECT_GT(c, b);
    ASSERT_EQ(store().selectall().size(), 1u);
}

TEST_F(ATFMDBToolTest, ABatchInsertIsWrittenWholeOrNotAtAll) {
    ASSERT_TRUE(store().isAvailable());
    {
        // The block closes the second connection before the store writes.
        RawDatabase raw(storePath());
        raw.execute(
            "CREATE TRIGGER refuse_third BEFORE INSERT ON table_statistic WHEN NEW.paramsString LIKE "
            "'%\"op\":\"refused\"%' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    // The refused record is third, so two rows have already been written when the insert fails and
    // have to be taken back.
    const ATModelList failing{record104("one"), record104("two"), record104("refused"), record104("four")};
    EXPECT_EQ(store().insertArray(failing), std::nullopt);
    EXPECT_TRUE(store().selectall().empty());

    // The failed batch must also have ended its transaction, or this one could not start.
    const auto ids = store().insertArray({record104("one"), record104("two"), record104("three")});
    ASSERT_TRUE(ids.has_value());
    ASSERT_EQ(ids->size(), 3u);
    EXPECT_LT((*ids)[0], (*ids)[1]);
    EXPECT_LT((*ids)[1], (*ids)[2]);
    const ATModelList stored = store().selectType("AT104Model");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(opOf(*stored[2]), "three");
    EXPECT_EQ(stored[2]->fmbdId(), (*ids)[2]);
}

TEST_F(ATFMDBToolTest, DeletesAndUpdates) {
    const std::int64_t a = store().insertWithModel(*record104("a"));
    const std::int64_t b = store().insertWithModel(*record104("b"));
    const std::int64_t ad = store().insertWithModel(*record105("x"));

    struct Case {
        std::vector<std::int64_t> ids;
        std::size_t left;
    };
    // The cases run in order on the same rows. An empty list and unknown ids count as success and
    // change nothing; in the last case the unknown id does not keep "a" from being deleted,
    // leaving two of three rows.
    const Case cases[] = {{{}, 3}, {{b + 1000, b + 1001}, 3}, {{a, b + 1000}, 2}};
    for (const auto& c : cases) {
        EXPECT_TRUE(store().deleteIds(c.ids));
        EXPECT_EQ(store().selectall().size(), c.left);
    }

    EXPECT_TRUE(store().updateModel(*record104("renamed"), b));
    EXPECT_EQ(opOf(*store().selectId(b).at(0)), "renamed");
    // Updating by type rewrites the rows of that type; b is the only 104 row left by now.
    EXPECT_TRUE(store().updateModel(*record104("by type"), std::string_view("AT104Model")));
    EXPECT_EQ(opOf(*store().selectId(b).at(0)), "by type");
    // Matching no row is not an error, so true doesn't prove that a row was changed.
    EXPECT_TRUE(store().updateModel(*record104("nobody"), b + 1000));

    EXPECT_TRUE(store().deleteWithType("AT104Model"));
    const ATModelList left = store().selectall();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->fmbdId(), ad);
}

TEST_F(ATFMDBToolTest, EmptyBatchesWriteNothing) {
    EXPECT_EQ(store().insertArray({}), std::nullopt);
    int calls = 0;
    // Starts with a value, so that an empty answer shows the completion really delivered it.
    std::optional<std::vector<std::int64_t>> answer{std::vector<std::int64_t>{1}};
    store().insertArray(ATModelList{}, [&](std::optional<std::vector<std::int64_t>> ids) {
        ++calls;
        answer = std::move(ids);
    });
    // With nothing to write, the completion is called before the method returns, unlike those of
    // real inserts. A caller must be ready for it to run that early.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, std::nullopt);
    // Running the main loop would bring out a second call if one had been queued.
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(store().selectall().empty());
}

TEST_F(ATFMDBToolTest, AsynchronousFormsAnswerOnTheMainThreadAfterReturning) {
    std::optional<std::int64_t> inserted;
    bool onMain = false;
    store().insertWithModel(*record104("async"), [&](std::int64_t rowId) {
        inserted = rowId;
        onMain = foundation::RunLoop::isMainThread();
    });
    // Can't fail by bad timing: completions need the main thread, which is still busy here.
    EXPECT_FALSE(inserted.has_value());
    ASSERT_TRUE(stattest::waitFor([&] { return inserted.has_value(); }));
    EXPECT_GT(*inserted, 0);
    EXPECT_TRUE(onMain);

    std::optional<ATModelList> selected;
    // The select is handed in before the delete, so it must still see the row that the delete then
    // removes.
    store().selectType("AT104Model", [&](ATModelList records) { selected = std::move(records); });
    std::optional<bool> deleted;
    store().deleteIds(std::vector<std::int64_t>{*inserted}, [&](bool ok) { deleted = ok; });
    EXPECT_FALSE(selected.has_value());
    // The completions write to local variables by reference, so the test must not go on to its end
    // before both have run.
    ASSERT_TRUE(stattest::waitFor([&] { return selected.has_value() && deleted.has_value(); }));
    ASSERT_EQ(selected->size(), 1u);
    EXPECT_EQ(selected->front()->fmbdId(), *inserted);
    EXPECT_TRUE(*deleted);
    // Without a completion the work is still done.
    store().insertWithModel(*record104("fire and forget"), nullptr);
    // This blocking call takes its turn after the queued insert, so its row is already there.
    EXPECT_EQ(store().selectall().size(), 1u);
}

// Blocking calls from several threads and asynchronous ones from the main thread share one
// connection: every unit runs whole and in its turn, and every insert gets its own id.
TEST_F(ATFMDBToolTest, CallsFromManyThreadsRunOneAtATimeInTheirTurn) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 150;
    std::vector<std::vector<std::int64_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Every tenth call inserts two records. With 150 calls a thread makes 135 single
                // inserts and 15 batches, which is 165 ids.
                if (i % 10 == 9) {
                    auto batch = store().insertArray({record104("batch"), record104("batch")});
                    ASSERT_TRUE(batch.has_value());
                    // Each thread touches only its own list, so no lock is needed.
                    ids[t].insert(ids[t].end(), batch->begin(), batch->end());
                } else {
                    ids[t].push_back(store().insertWithModel(*record104("thread " + std::to_string(t))));
                }
            }
        });
    }
    int asyncAnswers = 0;
    std::vector<std::int64_t> asyncIds;
    for (int i = 0; i < 100; ++i) {
        store().insertWithModel(*record104("async"), [&](std::int64_t id) {
            ++asyncAnswers;
            // No lock here either: the completions all run on the main thread.
            asyncIds.push_back(id);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(stattest::waitFor([&] { return asyncAnswers == 100; }));

    // The set drops duplicates, so the size check below also proves that no id was given twice.
    std::set<std::int64_t> all(asyncIds.begin(), asyncIds.end());
    EXPECT_TRUE(std::is_sorted(asyncIds.begin(), asyncIds.end())) << "asynchronous units keep their order";
    for (const auto& list : ids) {
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        all.insert(list.begin(), list.end());
    }
    // Four threads with 165 ids each, plus 100 asynchronous inserts, make 760.
    const std::size_t expected = 100 + kThreads * (kPerThread + kPerThread / 10);
    EXPECT_EQ(all.size(), expected);
    EXPECT_EQ(all.count(-1), 0u);
    EXPECT_EQ(store().selectall().size(), expected);
}

// Inserts handed in while the store is busy are committed together. A row the database refuses
// (here a trigger) must still fail only its own event, wherever it sits among the waiting ones, and
// every answer comes in hand-in order.
TEST_F(ATFMDBToolTest, ARefusedInsertAmongWaitingInsertsFailsAloneAndAnswersKeepTheirOrder) {
    const std::int64_t before = store().insertWithModel(*record104("before"));
    ASSERT_GT(before, 0);
    // The temporary connection is closed at the end of this statement. The trigger matches the
    // three ops that contain "refused" and lets the others through.
    RawDatabase(storePath())
        .execute(
            "create trigger refuse before insert on table_statistic when new.paramsString like '%refused%' "
            "begin select raise(abort, 'refused by trigger'); end");

    // The holder thread occupies the database queue until it is released, so all five inserts are
    // waiting together when the queue moves on.
    std::promise<void> busy;
    std::promise<void> release;
    std::thread holder([&] {
        store().performOnQueueForTesting([&] {
            busy.set_value();
            release.get_future().wait();
        });
    });
    // Without this wait the first inserts could run before the queue is blocked and would not be
    // grouped.
    busy.get_future().wait();
    const std::vector<std::string> ops = {"refused first", "a", "refused middle", "b", "refused last"};
    std::vector<std::pair<std::string, ATFMDBTool::InsertResult>> answers;
    for (const auto& op : ops) {
        // The op is copied into the completion because the loop variable has moved on by the time
        // it runs.
        store().insertWithModel(
            *record104(op), [&, op](ATFMDBTool::InsertResult result) { answers.emplace_back(op, result); });
    }
    release.set_value();
    holder.join();
    ASSERT_TRUE(stattest::waitFor([&] { return answers.size() == ops.size(); }));

    // Begins with the earlier row, so each accepted id is compared with the last one written.
    std::vector<std::int64_t> written{before};
    for (std::size_t k = 0; k < ops.size(); ++k) {
        SCOPED_TRACE(ops[k]);
        EXPECT_EQ(answers[k].first, ops[k]);
        const auto& result = answers[k].second;
        if (ops[k].rfind("refused", 0) == 0) {
            EXPECT_EQ(result.rowId, -1);
            EXPECT_FALSE(result.failure.empty());
        } else {
            EXPECT_GT(result.rowId, written.back());
            EXPECT_TRUE(result.failure.empty()) << result.failure;
            written.push_back(result.rowId);
        }
    }
    std::vector<std::int64_t> stored;
    std::vector<std::string> storedOps;
    for (const auto& record : store().selectall()) {
        stored.push_back(record->fmbdId());
        storedOps.push_back(opOf(*record));
    }
    // The refused inserts leave no rows, and those stored around them keep their ids and order.
    EXPECT_EQ(stored, written);
    EXPECT_EQ(storedOps, (std::vector<std::string>{"before", "a", "b"}));
}

TEST_F(ATFMDBToolTest, RowsOfUnknownTypesAreSkippedAndLogged) {
    captureLog();
    const std::int64_t kept = store().insertWithModel(*record104("kept"));
    {
        RawDatabase raw(storePath());
        // Neither type name belongs to a record type. The store's own insert takes its type from a
        // record, so these rows need the second connection.
        raw.execute("insert into table_statistic (type, paramsString) values ('NSObject', '{}')");
        raw.execute(
            "insert into table_statistic (type, paramsString) values ('ATUnknownModel', '{\"op\":\"x\"}')");
    }
    const ATModelList all = store().selectall();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->fmbdId(), kept);
    EXPECT_EQ(countLog("--->type:NSObject names no record type"), 1u);
    EXPECT_EQ(countLog("--->type:ATUnknownModel names no record type"), 1u);
    EXPECT_TRUE(store().selectType("NSObject").empty());
}

// Text that no longer parses (a torn write, a bad sector, a hand edit) would read back as an empty
// record and be sent as an event without fields.
TEST_F(ATFMDBToolTest, RowsWhoseTextNoLongerParsesAreSkippedLoggedAndDeleted) {
    captureLog();
    const std::int64_t before = store().insertWithModel(*record104("before"));
    // Six ways to be damaged: cut short, empty, no JSON at all, an array, a bare string, and an
    // object with something after it. The array and the string are valid JSON, so a check for
    // parse errors alone would let them through.
    const char* damagedTexts[] = {"{\"op\":\"cut sh", "", "not json", "[1,2]", "\"text\"", "{} trailing"};
    std::vector<std::int64_t> damagedIds;
    {
        RawDatabase raw(storePath());
        for (const char* text : damagedTexts) {
            raw.execute("insert into table_statistic (type, paramsString) values ('AT104Model', '" +
                        std::string(text) + "')");
            // Ids only grow, so the highest one is that of the row just inserted.
            damagedIds.push_back(std::stoll(raw.text("select max(id) from table_statistic")));
        }
    }
    const std::int64_t after = store().insertWithModel(*record104("after"));

    // The select does both jobs: it leaves the damaged rows out of its answer and deletes them
    // from the table.
    const ATModelList read = store().selectType("AT104Model");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->fmbdId(), before);
    EXPECT_EQ(read[1]->fmbdId(), after);
    for (const std::int64_t id : damagedIds) {
        EXPECT_EQ(countLog("select--->skipped--->ID:" + std::to_string(id) +
                           "--->type:AT104Model paramsString is not a JSON object, the row is deleted"),
                  1u)
            << id;
    }
    RawDatabase raw(storePath());
    // Counted over the second connection, to show that the rows are gone from the database and not
    // merely hidden by the store.
    EXPECT_EQ(raw.text("select count(*) from table_statistic"), "2");
    EXPECT_EQ(store().selectall().size(), 2u);
    // The record type itself still reads such text as an empty record; skipping is the store's.
    EXPECT_NE(ATModelFactory::modelWithJsonStr("AT104Model", "not json"), nullptr);
}

TEST_F(ATFMDBToolTest, RowIdsKeepAllSixtyFourBits) {
    ASSERT_TRUE(store().isAvailable());
    // Does not fit in 32 bits: cut to that size it would read 705032704, and a delete by id would
    // miss its row.
    constexpr std::int64_t kLarge = 5'000'000'000;
    {
        RawDatabase raw(storePath());
        raw.execute("insert into table_statistic (id, type, paramsString) values (" + std::to_string(kLarge) +
                    ", 'AT104Model', '{\"op\":\"large\"}')");
    }
    const ATModelList stored = store().selectType("AT104Model");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->fmbdId(), kLarge);
    // AUTOINCREMENT goes on from the highest id used, even one that was written from outside.
    EXPECT_EQ(store().insertWithModel(*record104("next")), kLarge + 1);
    EXPECT_TRUE(store().deleteIds({kLarge}));
    EXPECT_EQ(store().selectall().size(), 1u);
}

TEST_F(ATFMDBToolTest, ACallNeverOvertakesAnEarlierCallOfTheSameThread) {
    // Other threads keep opening insert groups while this thread deletes and then inserts: its
    // insert must never join a group that was opened before its own delete took its turn.
    auto& store = ATFMDBTool::shareManager();
    ASSERT_TRUE(store.isAvailable());
    std::atomic<bool> stop{false};
    std::vector<std::thread> others;
    for (int t = 0; t < 3; ++t) {
        others.emplace_back([&] {
            while (!stop) {
                // No completion is passed, so these threads add work to the queue without adding
                // anything to the main loop.
                store.insertWithModel(*AT104Model::modelWithJsonStr(R"({"op":"other"})"), nullptr);
            }
        });
    }
    constexpr int kRounds = 1000;
    // Filled only by completions on the main thread, in the order in which they ran.
    std::vector<std::pair<char, int>> order;
    for (int i = 0; i < kRounds; ++i) {
        store.deleteWithType("AT105Model", [&order, i](bool) { order.emplace_back('D', i); });
        store.insertWithModel(*AT105Model::modelWithJsonStr(R"({"ap":"x"})"),
                              [&order, i](std::int64_t) { order.emplace_back('I', i); });
    }
    stop = true;
    for (auto& t : others) {
        t.join();
    }
    // The long limit leaves time for the other threads' inserts, which share the queue with these
    // 2000 calls.
    ASSERT_TRUE(stattest::waitFor([&] { return order.size() == 2u * kRounds; }, 120.0));
    // Holds, for each round, the place of its delete and of its insert in the order of
    // completions.
    std::vector<std::size_t> deletedAt(kRounds), insertedAt(kRounds);
    for (std::size_t k = 0; k < order.size(); ++k) {
        (order[k].first == 'D' ? deletedAt : insertedAt)[order[k].second] = k;
    }
    int overtaken = 0;
    for (int i = 0; i < kRounds; ++i) {
        // One insert answered before the delete of its own round is enough to fail.
        overtaken += insertedAt[i] < deletedAt[i] ? 1 : 0;
    }
    EXPECT_EQ(overtaken, 0);
}

TEST_F(ATFMDBToolTest, ABlockingCallOnTheDatabaseQueueIsRefusedInsteadOfDeadlocking) {
    captureLog();
    ASSERT_GT(store().insertWithModel(*record104("there")), 0);
    // The starting values differ from what a refused call returns, so each check proves that the
    // call gave an answer.
    std::int64_t inserted = 0;
    std::size_t selected = 99;
    bool deleted = true;
    // The work already runs on the database queue. A blocking call from here would wait for a turn
    // that can't come until this work ends, so the store refuses it with the usual failure value:
    // -1, an empty list or false.
    store().performOnQueueForTesting([&] {
        inserted = store().insertWithModel(*record104("inside"));
        selected = store().selectall().size();
        deleted = store().deleteIds({1});
    });
    EXPECT_EQ(inserted, -1);
    EXPECT_EQ(selected, 0u);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(countLog("refused"), 3u);
    // Only the row from before is there: the refused insert wrote nothing and the refused delete
    // removed nothing.
    EXPECT_EQ(store().selectall().size(), 1u);
}

TEST_F(ATFMDBToolTest, ADamagedFileIsMovedAsideAndANewStoreTakesEvents) {
    // A populated file, to cut in half below.
    const auto populated = home.path() / "populated.sqlite";
    {
        // The store lives only in this block, so that it is closed before its file is read. SQLite
        // moves the write-ahead log into the main file when the last connection closes; until then
        // the main file alone may lack rows.
        auto source = ATFMDBTool::openAtPath(populated);
        ATModelList many;
        for (int i = 0; i < 400; ++i) {
            many.push_back(record104("row " + std::to_string(i), std::string(200, 'x')));
        }
        ASSERT_TRUE(source->insertArray(many).has_value());
    }
    const auto populatedBytes = *foundation::FileManager::readFile(populated);
    // Confirms that the rows are in the main file, so that cutting it in half takes away real
    // data.
    ASSERT_GT(populatedBytes.size(), 40'000u);

    // A fixed seed gives the same garbage on every run.
    std::mt19937 random(7);
    Bytes garbage(8192);
    for (auto& byte : garbage) {
        byte = static_cast<std::uint8_t>(random());
    }
    struct Case {
        const char* name;
        Bytes content;
    };
    // SQLite's file header is 100 bytes long, so 60 bytes cut into the header itself, while half
    // the file keeps a good header and loses pages behind it.
    const Case cases[] = {
        {"garbage", garbage},
        {"truncated header", Bytes(populatedBytes.begin(), populatedBytes.begin() + 60)},
        {"truncated half", Bytes(populatedBytes.begin(), populatedBytes.begin() + populatedBytes.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = home.path() / c.name;
        const auto path = folder / "statistic.sqlite";
        ASSERT_TRUE(foundation::FileManager::writeAtomically(path, c.content));
        captureLog();
        const std::size_t reportedBefore = countLog("damaged file moved aside as ");
        auto damaged = ATFMDBTool::openAtPath(path);
        ASSERT_TRUE(damaged->isAvailable());
        const auto moved = damaged->movedAsideFiles();
        ASSERT_EQ(moved.size(), 1u);
        // The damaged file is kept byte for byte under its new name; nothing is repaired or thrown
        // away.
        EXPECT_EQ(foundation::FileManager::readFile(moved[0]), c.content);
        EXPECT_EQ(countLog("damaged file moved aside as " + moved[0].filename().string()),
                  reportedBefore + 1);
        EXPECT_TRUE(damaged->selectall().empty());
        // The new store has to take events at once, without a restart.
        EXPECT_GT(damaged->insertWithModel(*record104("after")), 0);
        EXPECT_EQ(damaged->selectall().size(), 1u);
    }
}

TEST_F(ATFMDBToolTest, AFullDiskFailsInsertsAndKeepsEarlierRows) {
    ATModelList earlier;
    for (int i = 0; i < 10; ++i) {
        earlier.push_back(record104("early " + std::to_string(i)));
    }
    ASSERT_TRUE(store().insertArray(earlier).has_value());
    ASSERT_TRUE(store().isAvailable());
    {
        RawDatabase raw(storePath());
        // Caps the database at two pages more than it has now, so SQLite reports it as full
        // without the disk being filled.
        store().setMaxPageCountForTesting(std::stoll(raw.text("PRAGMA page_count")) + 2);
    }
    int refused = 0;
    // The large remarks use up the spare pages quickly. The loop ends at the first refusal, and
    // its limit of 50 keeps it from running on if none comes.
    for (int i = 0; i < 50 && refused == 0; ++i) {
        refused += store().insertWithModel(*record104("big", std::string(4000, 'y'))) < 0 ? 1 : 0;
    }
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(
        store().insertArray({record104("a", std::string(4000, 'z')), record104("b", std::string(4000, 'z'))}),
        std::nullopt);
    std::optional<std::int64_t> asyncId;
    store().insertWithModel(*record104("async", std::string(4000, 'w')),
                            [&](std::int64_t id) { asyncId = id; });
    ASSERT_TRUE(stattest::waitFor([&] { return asyncId.has_value(); }));
    EXPECT_EQ(*asyncId, -1);

    const ATModelList stored = store().selectType("AT104Model");
    // Some of the large records may have fitted before the limit was reached, so only the first
    // ten rows are known exactly.
    ASSERT_GE(stored.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(opOf(*stored[static_cast<std::size_t>(i)]), "early " + std::to_string(i));
    }
    // The cap is still in place. Deleting gives pages back for reuse inside the file, so the next
    // insert fits again.
    EXPECT_TRUE(store().deleteWithType("AT104Model"));
    EXPECT_GT(store().insertWithModel(*record104("room again")), 0);
}

// A file system of its own, small enough to fill: a tmpfs mounted in a temporary folder when the
// test may mount (root), else a cap on file sizes (RLIMIT_FSIZE, with SIGXFSZ ignored so a write
// past it fails instead of ending the process). Either way "free space" gives room back without
// touching the store's files.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        // Mounting needs root and can still fail, for example in a container, and then the size
        // cap below is tried.
        if (geteuid() == 0 &&
            mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") == 0) {
            kind_ = Kind::Mounted;
            return;
        }
        rlimit limit{};
        // The hard limit must be above one megabyte, or be absent, for the cap to be used.
        // Otherwise the kind stays None and the test is skipped.
        if (getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
            (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > kCap)) {
            // Only saved here: the limit is not lowered until fill(), so the store can open and
            // write normally first.
            saved_ = limit;
            previousHandler_ = signal(SIGXFSZ, SIG_IGN);
            kind_ = Kind::Capped;
        }
    }
    // The size limit is restored before the signal handler. In the other order, a write between
    // the two could meet the default action of SIGXFSZ, which ends the process. The detaching
    // unmount also works while files in the folder are still open.
    ~SmallFileSystem() {
        if (kind_ == Kind::Mounted) {
            umount2(folder_.c_str(), MNT_DETACH);
        } else if (kind_ == Kind::Capped) {
            setrlimit(RLIMIT_FSIZE, &saved_);
            signal(SIGXFSZ, previousHandler_);
        }
    }
    // A copy would unmount the folder or restore the limits a second time.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    [[nodiscard]] bool isUsable() const { return kind_ != Kind::None; }
    [[nodiscard]] bool isMounted() const { return kind_ == Kind::Mounted; }
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

    // Takes every free byte (a filler file) or stops files from growing (the cap).
    void fill() {
        if (kind_ == Kind::Mounted) {
            std::FILE* filler = std::fopen((folder_ / "filler").c_str(), "w");
            ASSERT_NE(filler, nullptr);
            const std::string block(4096, 'f');
            // Each block is flushed at once, because a write into the buffer alone would succeed
            // even on a full disk.
            while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
                   std::fflush(filler) == 0) {
            }
            std::fclose(filler);
        } else {
            rlimit capped = saved_;
            // Only the soft limit drops to 0. The hard limit stays, since a process without
            // privileges could not raise it again in freeSpace(). The limit holds for the whole
            // process, so other files can't grow either until it is lifted.
            capped.rlim_cur = 0;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
        }
    }
    void freeSpace() {
        if (kind_ == Kind::Mounted) {
            ASSERT_TRUE(std::filesystem::remove(folder_ / "filler"));
        } else {
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved_), 0);
        }
    }

private:
    enum class Kind { None, Mounted, Capped };
    // 1048576 bytes, the same size as the tmpfs. It serves as the least hard limit accepted, not
    // as the limit that fill() sets.
    static constexpr rlim_t kCap = 1 << 20;
    std::filesystem::path folder_;
    Kind kind_ = Kind::None;
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(ATFMDBToolTest, AFullFileSystemIsRecoveredFromInTheSameProcess) {
    captureLog();
    // Declared before the store, so it is destroyed after it and the store can still close its
    // files in place.
    SmallFileSystem disk(home.path() / "small");
    if (!disk.isUsable()) {
        GTEST_SKIP() << "neither a tmpfs mount nor a file size cap is possible here";
    }
    auto store = ATFMDBTool::openAtPath(disk.folder() / "statistic.sqlite");
    ASSERT_TRUE(store->isAvailable());
    std::vector<std::string> accepted;
    int next = 0;
    // Numbers every attempt but remembers only the accepted ones, so the final comparison shows
    // both a lost row and a refused one that was stored after all.
    const auto insert = [&] {
        const std::string op = "event " + std::to_string(next++);
        const std::int64_t id = store->insertWithModel(*record104(op, std::string(300, 'r')));
        if (id > 0) {
            accepted.push_back(op);
        }
        return id;
    };
    for (int i = 0; i < 20; ++i) {
        ASSERT_GT(insert(), 0);
    }
    disk.fill();
    int refused = 0;
    // Some inserts may still fit into space the store's files already have, so it goes on until
    // five have been refused.
    for (int i = 0; i < 400 && refused < 5; ++i) {
        refused += insert() < 0 ? 1 : 0;
    }
    ASSERT_EQ(refused, 5) << "the file system never filled";
    // The blocking form tells a failure only by its negative id; the full result of the completion
    // form also gives the reason.
    std::optional<ATFMDBTool::InsertResult> refusedAsync;
    store->insertWithModel(*record104("refused", std::string(300, 'r')),
                           [&](ATFMDBTool::InsertResult result) { refusedAsync = result; });
    ASSERT_TRUE(stattest::waitFor([&] { return refusedAsync.has_value(); }));
    EXPECT_EQ(refusedAsync->rowId, -1);
    if (disk.isMounted()) {
        // A cap on file sizes makes most writes fail as I/O errors rather than as a full disk.
        EXPECT_EQ(refusedAsync->failure.rfind("disk full (", 0), 0u) << refusedAsync->failure;
        // Five blocking refusals and the asynchronous one make six lines.
        EXPECT_GE(countLog("insert--->failed--->type:AT104Model--->disk full ("), 6u);
    }

    disk.freeSpace();
    // The same store object goes on, without being reopened: a failed write must not leave it in a
    // state where later inserts fail too.
    for (int i = 0; i < 200; ++i) {
        ASSERT_GT(insert(), 0) << "insert " << i << " after space came back";
    }
    std::vector<std::string> stored;
    for (const auto& record : store->selectall()) {
        stored.push_back(opOf(*record));
    }
    EXPECT_EQ(stored, accepted);
}

TEST_F(ATFMDBToolTest, LogsEachStatement) {
    captureLog();
    const std::int64_t id = store().insertWithModel(*record104("logged"));
    ASSERT_TRUE(store().deleteIds({id}));
    const auto lines = logSnapshot();
    const std::string prefix = "[🍎Statistic🍎] - ";
    // Built from an equal record, so the expected lines use the same JSON text as the logged ones.
    const std::string params = record104("logged")->getJsonString();
    const std::string expected[] = {
        prefix + "insert--->start--->type:AT104Model,paramsString:" + params,
        prefix + "insert--->end--->ID:" + std::to_string(id) + "--->type:AT104Model,paramsString:" + params,
        prefix + "deleteArray--->start",
        prefix + "delete--->start--->ID:" + std::to_string(id),
        prefix + "delete--->end--->result:1--->ID:" + std::to_string(id),
        prefix + "deleteArray--->end--->rollBack:0",
    };
    // Only the presence of each line is checked, not the order.
    for (const auto& line : expected) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

// The kill test. The child is this test binary run again with ZENTROVA_STORE_CHILD set: before
// GoogleTest starts it opens the store named there and inserts forever, single records and batches
// of five, writing each id that came back to the pipe. The parent kills it at random moments.
constexpr const char* kChildPathVariable = "ZENTROVA_STORE_CHILD";
constexpr const char* kChildFdVariable = "ZENTROVA_STORE_CHILD_FD";
// Used by the child to build a batch and by the parent to recognise a partial one.
constexpr int kBatchSize = 5;

// Writes one line per answer, for example "I 12" for a single record or "B batch 4711-3 13 14 15
// 16 17" for a batch. A line is written only after the insert has returned, so each id in the pipe
// is one the store has promised to keep. If the store or the pipe fails, the child exits with 3, 4
// or 5, which the parent tells apart from its own kill.
[[noreturn]] void runAsKillChild(const char* path, int fd) {
    auto store = ATFMDBTool::openAtPath(path);
    const auto say = [fd](const std::string& line) {
        // Written directly, not through a buffered stream: what has reached the pipe survives the
        // kill, while a buffer would die with the process.
        if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            _exit(3);
        }
    };
    const std::string pid = std::to_string(getpid());
    for (long n = 0;; ++n) {
        if (n % 4 == 3) {
            ATModelList batch;
            // The process id and the running number keep the batches of different rounds apart in
            // the shared file.
            const std::string marker = "batch " + pid + "-" + std::to_string(n);
            for (int i = 0; i < kBatchSize; ++i) {
                batch.push_back(record104("kill", marker));
            }
            const auto ids = store->insertArray(batch);
            if (!ids) {
                _exit(4);
            }
            std::string line = "B " + marker;
            for (const auto id : *ids) {
                line += " " + std::to_string(id);
            }
            say(line + "\n");
        } else {
            const std::int64_t id = store->insertWithModel(*record104("kill", "single"));
            if (id < 0) {
                _exit(5);
            }
            say("I " + std::to_string(id) + "\n");
        }
    }
}

// Initialising this constant runs before main(), which is how the child gets to work without any
// test starting. In a normal run the variables are not set and it is simply false.
[[maybe_unused]] const bool kIsKillChild = [] {
    const char* path = std::getenv(kChildPathVariable);
    const char* fd = std::getenv(kChildFdVariable);
    if (path && fd) {
        runAsKillChild(path, std::atoi(fd));
    }
    return false;
}();

TEST_F(ATFMDBToolTest, NothingReturnedIsLostWhenTheProcessIsKilled) {
    const auto path = home.path() / "killed" / "statistic.sqlite";
    std::filesystem::create_directories(path.parent_path());
    // The fixed seed gives the same list of kill points on every run, though the timing of the
    // child still varies.
    std::mt19937 random(20260101);
    // Kept over all rounds, which share one store file, so a row that survived its own round but
    // is lost in a later one is noticed too.
    std::set<std::int64_t> reported;
    std::map<std::string, std::vector<std::int64_t>> reportedBatches;

    // Each round is written down with its kill point; ZENTROVA_KILL_REPLAY="answers,microseconds"
    // runs just that one round again (the store starts empty, as in round 0).
    struct KillPoint {
        int answers = 0;
        useconds_t extraMicroseconds = 0;
    };
    std::vector<KillPoint> points;
    if (const char* replay = std::getenv("ZENTROVA_KILL_REPLAY")) {
        KillPoint point;
        unsigned extra = 0;
        // Both numbers must be read, or a mistyped value would quietly run some other round.
        ASSERT_EQ(std::sscanf(replay, "%d,%u", &point.answers, &extra), 2)
            << "ZENTROVA_KILL_REPLAY takes answers,microseconds";
        point.extraMicroseconds = extra;
        points.push_back(point);
    } else {
        for (int round = 0; round < 20; ++round) {
            // Kill after a random number of answers: sometimes at once, sometimes well into the run,
            // and a random extra moment later, so the kill does not always follow a completed answer.
            const int answers = std::uniform_int_distribution<int>(0, 60)(random);
            const auto extra = std::uniform_int_distribution<useconds_t>(0, 3000)(random);
            points.push_back({answers, extra});
        }
    }

    for (std::size_t round = 0; round < points.size(); ++round) {
        const KillPoint point = points[round];
        const std::string where = "round " + std::to_string(round) + ": killed after " +
                                  std::to_string(point.answers) + " answers and " +
                                  std::to_string(point.extraMicroseconds) +
                                  " us (ZENTROVA_KILL_REPLAY=" + std::to_string(point.answers) + "," +
                                  std::to_string(point.extraMicroseconds) + ")";
        std::printf("%s\n", where.c_str());
        SCOPED_TRACE(where);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // The read end closes by itself when the child starts its program. The write end must stay
        // open across that step, and its number is passed on in the environment.
        fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            environment.emplace_back(*entry);
        }
        environment.push_back(std::string(kChildPathVariable) + "=" + path.string());
        environment.push_back(std::string(kChildFdVariable) + "=" + std::to_string(pipeFds[1]));
        // The pointers are taken only after the last string has been added, since a growing vector
        // would move the strings and leave earlier pointers dangling.
        std::vector<char*> envp;
        for (auto& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        // A writable array, because argv takes non-const pointers. On Linux this path names the
        // running binary, so the child is the same build as the test.
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
        // The parent has to give up its own copy of the write end. Otherwise the pipe would never
        // report its end and the reading loop after the kill would hang.
        close(pipeFds[1]);

        const int killAfter = point.answers;
        FILE* input = fdopen(pipeFds[0], "r");
        ASSERT_NE(input, nullptr);
        std::vector<std::string> lines;
        char buffer[4096];
        // Also ends when the child exits early, so a failing child can't block the parent here;
        // the status check below then reports it.
        while (static_cast<int>(lines.size()) < killAfter && std::fgets(buffer, sizeof buffer, input)) {
            lines.emplace_back(buffer);
        }
        usleep(point.extraMicroseconds);
        kill(child, SIGKILL);
        int status = 0;
        // Once the child has been waited for, it can write nothing more to the pipe or to the
        // store.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself: " << status;
        // Answers written before the kill count as returned too.
        while (std::fgets(buffer, sizeof buffer, input)) {
            lines.emplace_back(buffer);
        }
        fclose(input);

        for (const auto& line : lines) {
            if (line.back() != '\n') {
                continue;  // cut short by the kill: that answer was never complete
            }
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            if (kind == "I") {
                std::int64_t id = 0;
                words >> id;
                reported.insert(id);
            } else if (kind == "B") {
                std::string word, marker;
                words >> word >> marker;
                // The marker holds a space, as in "batch 4711-3", so it arrives as two words and
                // is joined again to match the stored remark.
                marker = word + " " + marker;
                std::int64_t id = 0;
                while (words >> id) {
                    reportedBatches[marker].push_back(id);
                    reported.insert(id);
                }
            }
        }

        // Opening brings back what was committed before the kill. No file may have been moved
        // aside: an interrupted write is normal and must not be taken for damage.
        auto reopened = ATFMDBTool::openAtPath(path);
        ASSERT_TRUE(reopened->isAvailable());
        EXPECT_TRUE(reopened->movedAsideFiles().empty());
        std::set<std::int64_t> stored;
        std::map<std::string, std::vector<std::int64_t>> storedBatches;
        for (const auto& record : reopened->selectall()) {
            stored.insert(record->fmbdId());
            const std::string remark = remarkOf(*record);
            // Any remark other than "single" is a batch marker, under which the rows are gathered
            // in id order.
            if (remark != "single") {
                storedBatches[remark].push_back(record->fmbdId());
            }
        }
        // Checked in one direction only: the store may hold more than was reported, as a kill can
        // fall between the commit and the answer.
        for (const auto id : reported) {
            ASSERT_TRUE(stored.contains(id)) << "row " << id << " was reported but is gone";
        }
        // Covers batches that were never reported as well: each one found in the store must have
        // all five rows.
        for (const auto& [marker, ids] : storedBatches) {
            EXPECT_EQ(ids.size(), static_cast<std::size_t>(kBatchSize)) << marker << " is partial";
        }
        for (const auto& [marker, ids] : reportedBatches) {
            // A batch missing from the store reads as an empty list here and so fails the
            // comparison.
            EXPECT_EQ(storedBatches[marker], ids) << marker;
        }
    }
    // A replay runs a single round, which may rightly report very few rows, so this check is for
    // the full run only.
    if (points.size() > 1) {
        EXPECT_GT(reported.size(), 50u) << "the rounds killed too early to test anything";
    }
}

}  // namespace
