// The statistics library's local event store against a temporary file: events per second through
// its insert (one row, one WAL commit per event) and its batched delete, each beside a bare sqlite3
// loop doing the same statements on the same kind of file, so the store's own cost (its queue hop,
// the record's serialisation, the blocking hand-over) shows as the gap between the two.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "statistics/AT104Model.h"
#include "statistics/ATFMDBTool.h"

namespace {

// A fresh folder per benchmark, removed afterwards; the process's home points there too so nothing
// reaches the user's own.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentrova-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
        setenv("ZENTROVA_HOME", path_.c_str(), 1);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A typical operation event as it is stored: the header fixed, the body's seven texts.
std::shared_ptr<ATModelProtocol> typicalRecord() {
    return AT104Model::modelWithJsonStr(
        R"({"pn":6,"pi":"1234567890","ui":"5A1C2B3D-4E5F-4071-8293-A4B5C6D7E8F9",)"
        R"("ai":"0F1E2D3C-4B5A-4968-8776-655443322110","sm":"us","ch":7,"op":"f000_home_show",)"
        R"("oj":"banner","ac":"2","et":"1","sr":"1","tb":"home","mk":"","ob":""})");
}

void BM_StoreInsertOneRowPerEvent(benchmark::State& state) {
    TempFolder folder;
    auto store = ATFMDBTool::openAtPath(folder.path() / "statistic.sqlite");
    if (!store->isAvailable()) {
        state.SkipWithError("the store did not open");
        return;
    }
    const auto record = typicalRecord();
    for (auto _ : state) {
        const std::int64_t rowId = store->insertWithModel(*record);
        if (rowId < 0) {
            state.SkipWithError("insert failed");
            break;
        }
        benchmark::DoNotOptimize(rowId);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_StoreInsertOneRowPerEvent)->UseRealTime();

// The app's own path (the upload controllers, the protocol-19 and -45 tools): the asynchronous
// insert, the record serialised on the caller's thread, the row written on the store's worker and
// the completion delivered on the main queue. The caller hands in one event per iteration without
// waiting, as the app does, running the main loop only to keep at most kInFlight events pending;
// the last iteration waits for every completion, so all the work done is inside the timing and the
// rate compares with the single-row loops.
void BM_StoreInsertAsynchronouslyAsTheAppDoes(benchmark::State& state) {
    constexpr std::int64_t kInFlight = 512;
    TempFolder folder;
    auto store = ATFMDBTool::openAtPath(folder.path() / "statistic.sqlite");
    if (!store->isAvailable()) {
        state.SkipWithError("the store did not open");
        return;
    }
    auto& mainLoop = foundation::RunLoop::main();
    const auto record = typicalRecord();
    std::int64_t handedIn = 0;
    std::int64_t completed = 0;
    bool failed = false;
    const auto waitUntilPending = [&](std::int64_t pending) {
        return mainLoop.runUntil([&] { return handedIn - completed <= pending; }, 60.0);
    };
    for (auto _ : state) {
        store->insertWithModel(*record, [&](std::int64_t rowId) {
            failed = failed || rowId < 0;
            ++completed;
        });
        ++handedIn;
        const bool last = handedIn == static_cast<std::int64_t>(state.max_iterations);
        if ((last || handedIn - completed >= kInFlight) && !waitUntilPending(last ? 0 : kInFlight / 2)) {
            state.SkipWithError("inserts never completed");
            break;
        }
        if (failed) {
            state.SkipWithError("an insert failed");
            break;
        }
    }
    (void)waitUntilPending(0);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_StoreInsertAsynchronouslyAsTheAppDoes)->UseRealTime();

// The same inserts with nothing between the caller and SQLite: the store's pragmas and table, the
// statement prepared once, each row its own autocommit transaction. With `serialise` each event's
// text is made from the record first, as the store must: the gap to the store is then its own cost.
void bareInsertLoop(benchmark::State& state, bool serialise) {
    TempFolder folder;
    sqlite3* db = nullptr;
    if (sqlite3_open((folder.path() / "bare.sqlite").c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("sqlite3_open failed");
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "create table if not exists table_statistic ('id' INTEGER PRIMARY KEY AUTOINCREMENT,'type' "
                 "TEXT NOT NULL, 'paramsString' TEXT NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into 'table_statistic' (type,paramsString) values(?,?)", -1, &insert,
                       nullptr);
    const auto record = typicalRecord();
    const std::string type = "AT104Model";
    std::string params = record->getJsonString();
    for (auto _ : state) {
        if (serialise) {
            params = record->getJsonString();
        }
        sqlite3_bind_text(insert, 1, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, params.data(), static_cast<int>(params.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            state.SkipWithError("insert failed");
            break;
        }
        sqlite3_reset(insert);
        benchmark::DoNotOptimize(sqlite3_last_insert_rowid(db));
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
void BM_BareSqliteInsertOneRowPerEvent(benchmark::State& state) {
    bareInsertLoop(state, false);
}
BENCHMARK(BM_BareSqliteInsertOneRowPerEvent)->UseRealTime();

void BM_BareSqliteInsertSerialisingEachRecord(benchmark::State& state) {
    bareInsertLoop(state, true);
}
BENCHMARK(BM_BareSqliteInsertSerialisingEachRecord)->UseRealTime();

// The bare loop with one other thread alive and idle, as the store's own queue thread always is
// (and as an app's threads always are). Once a process shares its file table between threads the
// kernel counts a reference on the file at every pwrite and fcntl, a dozen per commit: this, not
// SQLite doing more work, is most of what a store insert spends inside sqlite3_step beyond the
// plain loop above, which runs with no other thread.
void BM_BareSqliteInsertBesideAnIdleThread(benchmark::State& state) {
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread idle([&] {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return done; });
    });
    bareInsertLoop(state, false);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    wake.notify_all();
    idle.join();
}
BENCHMARK(BM_BareSqliteInsertBesideAnIdleThread)->UseRealTime();

// The record's text alone, as every insert makes it on the caller's thread: the share of the
// serialising loop above that is not SQLite's.
void BM_SerialiseTypicalRecord(benchmark::State& state) {
    TempFolder folder;
    const auto record = typicalRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(record->getJsonString());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SerialiseTypicalRecord);

// An accepted batch leaving the store: `range(0)` row ids deleted in one transaction. Items are rows.
void BM_StoreDeleteAcceptedBatch(benchmark::State& state) {
    TempFolder folder;
    auto store = ATFMDBTool::openAtPath(folder.path() / "statistic.sqlite");
    const auto batchSize = static_cast<std::size_t>(state.range(0));
    const ATModelList batch(batchSize, typicalRecord());
    for (auto _ : state) {
        state.PauseTiming();
        const auto ids = store->insertArray(batch);
        state.ResumeTiming();
        if (!ids || !store->deleteIds(*ids)) {
            state.SkipWithError("insert or delete failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StoreDeleteAcceptedBatch)->Arg(50)->Arg(500)->UseRealTime();

}  // namespace
