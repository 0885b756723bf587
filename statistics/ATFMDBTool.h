#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statistics/Forward.h"

using ATModelList = std::vector<std::shared_ptr<ATModelProtocol>>;

// The statistics library's local event store: every record stays in one SQLite file until the
// statistics service has accepted it, so nothing is lost when the app ends before an upload.
//
// Design. One file, "statistic.sqlite" in the home folder's Documents, with one table:
//
//   table_statistic (id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL,
//                    paramsString TEXT NOT NULL)
//
// A row holds a record's type name and the compact JSON text it had when written; ids only grow
// and are never reused. Every statement is prepared once, when the connection opens, and reused
// with bound parameters.
//
// The database queue. Units of work run one at a time, in the order they were handed in; a batch
// (insertArray, deleteIds) is one unit inside one transaction, so it is written or removed whole or
// not at all. Each unit takes a ticket when it is handed in and runs once every earlier ticket is
// done: an asynchronous unit on the queue's worker thread, a blocking call's unit on the calling
// thread itself (it would only sleep while a worker ran it; this spares two thread hand-overs per
// event). So the connection is used by one unit at a time, each seeing all earlier units' work.
// Asynchronous inserts handed in while an earlier one still waits for its turn are committed
// together in one transaction (one commit is most of an insert's cost); each still gets its own
// row id and its completion only after that commit, and a group that fails is written again one
// event per transaction, so a refused row fails only its own event.
//
// Durability. The file runs in WAL mode with synchronous=NORMAL: a commit that returned survives
// the process being killed at any moment (only a power cut may lose the last commits), and a
// transaction cut short leaves nothing behind. A file found damaged when it is opened (not a
// database, or failing SQLite's quick check), or reported damaged by a statement later, is moved
// aside under "statistic.sqlite.damaged-<seconds>" and reported in the log, and a new empty store
// takes its place, so events keep being accepted. A file that cannot be opened at all leaves the
// store unavailable: every operation then ends at once with its failure result.
//
// A full disk. A write refused for want of room fails (SQLITE_FULL) and leaves nothing behind. The
// store then keeps its write-ahead log at one transaction (a checkpoint that truncates it after
// every write) until the disk has room again, and tries a refused write once more after such a
// checkpoint, so the log cannot fill whatever room is freed and inserts succeed again as soon as
// there is room, in the same process.
//
// Reading back. A row becomes a record through a fixed table of record types (ATModelFactory),
// never through the stored name alone; a row of any other type is skipped and logged. A row whose
// text is not a JSON object (damaged since it was written) would read back as an empty record: it
// is skipped, logged and deleted, never handed out. The record's
// fmbdId is the row id, all 64 bits of it.
//
// Threads. Every operation may be called from any thread. A blocking operation waits for its turn;
// called from inside a unit of work of the same store it would wait for itself, so it is refused
// there with its failure result. An asynchronous operation returns at once
// and calls its completion later on the main queue, never before it returns (the one exception:
// insertArray with an empty list answers at once on the calling thread). A record handed in is
// serialised on the calling thread before the call returns, so the caller may go on changing it.
//
// Failure results: -1 for an insert (the asynchronous form also says why, and every failed insert
// is logged with its reason), false for a delete or update, none for a batch insert (the
// whole batch rolled back), an empty list for a read. No exception leaves the store.
class ATFMDBTool {
public:
    static constexpr std::string_view kFileName = "statistic.sqlite";

    // An insert's answer: the new row id, or -1 and why it failed ("disk full (...)", "read-only
    // (...)", "damaged file (...)"). It converts to the row id, so a completion may take just that.
    struct InsertResult {
        std::int64_t rowId = -1;
        std::string failure;
        operator std::int64_t() const { return rowId; }  // NOLINT(google-explicit-constructor)
    };

    using InsertCompletion = std::function<void(InsertResult result)>;
    using InsertArrayCompletion = std::function<void(std::optional<std::vector<std::int64_t>> rowIds)>;
    using ResultCompletion = std::function<void(bool success)>;
    using SelectCompletion = std::function<void(ATModelList records)>;

    // The store of the app's Documents folder, opened on first use and kept by the environment, so
    // a new environment opens the file of its own home folder.
    static ATFMDBTool& shareManager();
    // A store of its own on `path` (the kill test's child, the benchmark, reopening a file).
    [[nodiscard]] static std::unique_ptr<ATFMDBTool> openAtPath(const std::filesystem::path& path);

    ~ATFMDBTool();
    ATFMDBTool(const ATFMDBTool&) = delete;
    ATFMDBTool& operator=(const ATFMDBTool&) = delete;

    // Blocking operations.
    [[nodiscard]] std::int64_t insertWithModel(const ATModelProtocol& model);
    // Ids in input order; none for an empty input or when any insert failed.
    [[nodiscard]] std::optional<std::vector<std::int64_t>> insertArray(const ATModelList& models);
    bool deleteId(std::int64_t rowId);
    // True for an empty list and for ids that match no row.
    bool deleteIds(const std::vector<std::int64_t>& rowIds);
    bool deleteWithType(std::string_view type);
    // `updateModel:withType:` and `updateModel:withID:`.
    bool updateModel(const ATModelProtocol& model, std::string_view type);
    bool updateModel(const ATModelProtocol& model, std::int64_t rowId);
    // Records in ascending row id, each with its fmbdId set.
    [[nodiscard]] ATModelList selectId(std::int64_t rowId);
    [[nodiscard]] ATModelList selectType(std::string_view type);
    [[nodiscard]] ATModelList selectall();

    // Asynchronous twins; a missing completion is allowed (the work is still done).
    void insertWithModel(const ATModelProtocol& model, InsertCompletion complete);
    void insertArray(const ATModelList& models, InsertArrayCompletion complete);
    void deleteId(std::int64_t rowId, ResultCompletion complete);
    void deleteIds(const std::vector<std::int64_t>& rowIds, ResultCompletion complete);
    void deleteWithType(std::string_view type, ResultCompletion complete);
    void updateModel(const ATModelProtocol& model, std::string_view type, ResultCompletion complete);
    void updateModel(const ATModelProtocol& model, std::int64_t rowId, ResultCompletion complete);
    void selectId(std::int64_t rowId, SelectCompletion complete);
    void selectType(std::string_view type, SelectCompletion complete);
    void selectallWithComplete(SelectCompletion complete);

    // The database file this store uses.
    [[nodiscard]] std::filesystem::path path() const;
    // Whether the connection is open (false once the file could not be opened). Waits for the open.
    [[nodiscard]] bool isAvailable();
    // Where damaged files were moved to, oldest first.
    [[nodiscard]] std::vector<std::filesystem::path> movedAsideFiles() const;

    // Test seams. maxPageCount caps the file's size for this connection (a full disk); failDeletes
    // makes every delete statement fail as if SQLite had refused it.
    void setMaxPageCountForTesting(std::int64_t pages);
    void setFailDeletesForTesting(bool fail);
    // Runs `work` as a unit of work on the database queue and waits for it.
    void performOnQueueForTesting(const std::function<void()>& work);

    struct Impl;

private:
    explicit ATFMDBTool(std::filesystem::path path);
    [[nodiscard]] std::shared_ptr<Impl> impl() const;
    // Closes the connection once every unit handed in before has run, whatever the store's state.
    static void closeAfterQueuedUnits(Impl& impl);

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<Impl> impl_;
};
