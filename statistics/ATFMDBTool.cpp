#include "statistics/ATFMDBTool.h"

#include <atomic>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TicketSequencer.h"
#include "statistics/ATLog.h"
#include "statistics/ATModelFactory.h"
#include "statistics/ATModelProtocol.h"
#include "statistics/ATSQLite.h"

namespace {

constexpr std::string_view kCreateTable =
    "create table if not exists table_statistic ('id' INTEGER PRIMARY KEY AUTOINCREMENT,'type' TEXT NOT "
    "NULL, 'paramsString' TEXT NOT NULL)";
constexpr std::string_view kInsert = "insert into 'table_statistic' (type,paramsString) values(?,?)";
constexpr std::string_view kDeleteById = "delete from 'table_statistic' where ID = ?";
constexpr std::string_view kDeleteByType = "delete from 'table_statistic' where type = ?";
constexpr std::string_view kUpdateByType = "update 'table_statistic' set paramsString = ? where type = ?";
constexpr std::string_view kUpdateById = "update 'table_statistic' set paramsString = ? where ID = ?";
constexpr std::string_view kSelectById = "select * from 'table_statistic' where ID = ?";
constexpr std::string_view kSelectByType = "select * from 'table_statistic' where type = ?";
constexpr std::string_view kSelectAll = "select * from 'table_statistic'";

// The free space below which, after a write failed for want of room, the log is kept at one
// transaction: a few times what it reaches between two automatic checkpoints.
constexpr std::uintmax_t kRoomForLog = 16u << 20;

// A record as it goes into a row: its type name and JSON text, taken on the caller's thread.
struct Row {
    std::string type;
    std::string params;
};

Row rowOf(const ATModelProtocol& model) {
    return Row{model.getType(), model.getJsonString()};
}

// The answer of an insert that never reached SQLite.
ATFMDBTool::InsertResult notRun() {
    return {-1, "store unavailable or called from its own queue"};
}

bool isJsonObjectText(std::string_view text) {
    const auto start = text.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && text[start] == '{' && nlohmann::json::accept(text);
}

std::string idText(std::int64_t id) {
    return std::to_string(id);
}

void logLine(const std::string& message) {
    ATLog::log(message);
}

}  // namespace

struct ATFMDBTool::Impl : std::enable_shared_from_this<Impl> {
    enum class State { Opening, Open, Unavailable };

    explicit Impl(std::filesystem::path file) : path(std::move(file)) {}

    // Everything below `path` is touched only by units of work of the database queue, except the
    // atomics and what `reportMutex` guards.
    const std::filesystem::path path;
    std::atomic<State> state{State::Opening};
    std::atomic<bool> failDeletes{false};

    ATSQLiteDatabase db;
    ATSQLiteStatement insert, deleteById, deleteByType, updateByType, updateById, selectById, selectByType,
        selectAll, begin, commit, rollback;
    bool damaged = false;

    mutable std::mutex reportMutex;
    std::vector<std::filesystem::path> movedAside;

    // The database queue -----------------------------------------------------------------------
    //
    // Units of work run one at a time, in the order they were handed in (foundation's
    // TicketSequencer): an asynchronous unit on the sequencer's worker thread, a blocking call's
    // unit on the calling thread once its turn comes. That spares two thread hand-overs per call on
    // an idle store, and the connection is still used by one unit at a time, each unit seeing every
    // earlier unit's work.
    foundation::TicketSequencer sequencer{"com.zentrova.statistics.database"};

    // Completions on their way to the main queue, in the order their units finished. A burst of
    // events would otherwise wake the main thread once per event; one main-queue task runs every
    // completion that is waiting when it runs, so a completion may run sooner than its own post
    // would have, never before its unit has finished.
    class PendingCompletions : public std::enable_shared_from_this<PendingCompletions> {
    public:
        void add(std::function<void()> completion) {
            bool first = false;
            {
                std::lock_guard lock(mutex_);
                first = waiting_.empty();
                waiting_.push_back(std::move(completion));
            }
            if (first) {
                foundation::dispatchToMain([self = shared_from_this()] { self->runWaiting(); });
            }
        }

        // Several completions, in order, for the price of one.
        void add(std::vector<std::function<void()>> batch) {
            if (batch.empty()) {
                return;
            }
            bool first = false;
            {
                std::lock_guard lock(mutex_);
                first = waiting_.empty();
                if (first) {
                    waiting_.swap(batch);
                } else {
                    waiting_.insert(waiting_.end(), std::make_move_iterator(batch.begin()),
                                    std::make_move_iterator(batch.end()));
                }
            }
            if (first) {
                foundation::dispatchToMain([self = shared_from_this()] { self->runWaiting(); });
            }
        }

    private:
        void runWaiting() {
            std::vector<std::function<void()>> due;
            {
                std::lock_guard lock(mutex_);
                due.swap(waiting_);
            }
            for (auto& completion : due) {
                completion();
            }
        }

        std::mutex mutex_;
        std::vector<std::function<void()>> waiting_;
    };
    const std::shared_ptr<PendingCompletions> completions = std::make_shared<PendingCompletions>();

    // Whether the calling thread is running a unit of this store.
    [[nodiscard]] bool isOnQueue() const { return sequencer.isCurrent(); }

    // Hands `work` to the worker; the unit keeps the store alive until it has run.
    void enqueue(std::function<void()> work) {
        sequencer.post([self = shared_from_this(), work = std::move(work)] { work(); });
    }

    void start() {
        closeGroup();
        enqueue([this] { open(); });
    }

    // Group commit -----------------------------------------------------------------------------
    //
    // A commit (the log append and its file locks) is most of what a single-row insert costs, and
    // the app hands events in faster than one commit each can write them. So asynchronous inserts
    // handed in while an earlier one still waits for its turn join that one's group: its unit
    // writes the whole group in one transaction and only then hands out each event's own row id,
    // so a completion still means its row is committed. Every other call closes the open group
    // before it takes its ticket, so a group holds only inserts that are consecutive in ticket
    // order and units keep their order. A group that fails is rolled back whole and written again
    // one transaction per event: a row that cannot be written fails only its own event.
    struct InsertGroup {
        std::vector<Row> rows;
        std::vector<InsertCompletion> completes;
    };
    // Bounds how long the write lock is held and how much work one failure makes written again.
    static constexpr std::size_t kMaxGroup = 256;
    std::mutex groupMutex;
    std::shared_ptr<InsertGroup> openGroup;  // guarded by groupMutex

    // Whether openGroup is set, readable without the lock: a blocking call finds no group nearly
    // always. Written under groupMutex; a group opened before the call (in its thread's order) is
    // seen, and one opened concurrently is not ordered against it anyway.
    std::atomic<bool> groupOpen{false};

    void closeGroup() {
        if (!groupOpen.load(std::memory_order_acquire)) {
            return;
        }
        std::lock_guard lock(groupMutex);
        openGroup.reset();
        groupOpen.store(false, std::memory_order_release);
    }

    void insertAsync(Row row, InsertCompletion complete) {
        if (state.load() == State::Unavailable) {
            if (complete) {
                completions->add([complete = std::move(complete)] { complete(notRun()); });
            }
            return;
        }
        std::lock_guard lock(groupMutex);
        if (openGroup && openGroup->rows.size() < kMaxGroup) {
            openGroup->rows.push_back(std::move(row));
            openGroup->completes.push_back(std::move(complete));
            return;
        }
        auto group = std::make_shared<InsertGroup>();
        group->rows.push_back(std::move(row));
        group->completes.push_back(std::move(complete));
        openGroup = group;
        groupOpen.store(true, std::memory_order_release);
        // Posted under the group's lock, so no other call can take a ticket between the group's
        // opening and its ticket.
        enqueue([this, group] { writeGroup(*group); });
    }

    void writeGroup(InsertGroup& group) {
        {
            // Closed before it is read: an insert handed in from now on opens a group of its own.
            std::lock_guard lock(groupMutex);
            if (openGroup.get() == &group) {
                openGroup.reset();
                groupOpen.store(false, std::memory_order_release);
            }
        }
        std::vector<InsertResult> results;
        results.reserve(group.rows.size());
        if (!ready()) {
            results.assign(group.rows.size(), notRun());
        } else if (group.rows.size() == 1) {
            results.push_back(insertOne(group.rows.front()));
        } else if (!insertTogether(group.rows, results)) {
            logLine("insert--->group of " + std::to_string(group.rows.size()) + " rolled back--->" +
                    describeSQLiteFailure(lastFailure) + ", each event is written alone");
            results.clear();
            for (const auto& row : group.rows) {
                results.push_back(ready() ? insertOne(row) : notRun());
            }
        }
        std::vector<std::function<void()>> answers;
        answers.reserve(results.size());
        for (std::size_t k = 0; k < results.size(); ++k) {
            if (group.completes[k]) {
                answers.emplace_back([complete = std::move(group.completes[k]),
                                      result = std::move(results[k])] { complete(result); });
            }
        }
        completions->add(std::move(answers));
    }

    // The group's rows in one transaction; false, with nothing written, when any of them failed.
    bool insertTogether(const std::vector<Row>& rows, std::vector<InsertResult>& results) {
        std::vector<std::int64_t> ids;
        ids.reserve(rows.size());
        bool rolledBack = false;
        inTransaction(
            [&] {
                ids.clear();
                for (const auto& row : rows) {
                    const std::int64_t rowId = runInsert(row);
                    if (rowId < 0) {
                        return false;
                    }
                    ids.push_back(rowId);
                }
                return true;
            },
            rolledBack);
        if (rolledBack) {
            return false;
        }
        for (std::size_t k = 0; k < rows.size(); ++k) {
            logInsertEnd(ids[k], rows[k]);
            results.push_back({ids[k], {}});
        }
        return true;
    }

    // One insert in a transaction of its own.
    InsertResult insertOne(const Row& row) {
        const std::int64_t rowId = runInsert(row);
        logInsertEnd(rowId, row);
        InsertResult result{rowId, {}};
        if (rowId < 0) {
            result.failure = describeSQLiteFailure(lastFailure);
            logLine("insert--->failed--->type:" + row.type + "--->" + result.failure);
        }
        return result;
    }

    static void logInsertEnd(std::int64_t rowId, const Row& row) {
        if (ATLog::isEnabled()) {
            logLine("insert--->end--->ID:" + idText(rowId) + "--->type:" + row.type +
                    ",paramsString:" + row.params);
        }
    }

    // Runs `unit` in its turn on the calling thread and returns its result; `failure` when that
    // cannot be done.
    template <typename Result, typename Unit>
    Result runBlocking(Result failure, Unit unit) {
        if (isOnQueue()) {
            logLine("database--->refused: a blocking call on the database queue would wait for itself");
            return failure;
        }
        if (state.load() == State::Unavailable) {
            return failure;
        }
        closeGroup();
        std::optional<Result> result;
        if (!sequencer.runSync([&] { result.emplace(ready() ? unit(*this) : failure); })) {
            return failure;
        }
        return std::move(*result);
    }

    // Runs `unit` in its turn on the worker and hands its result to `complete` on the main queue.
    template <typename Result, typename Unit>
    void runAsync(Result failure, Unit unit, std::function<void(Result)> complete) {
        auto deliver = [completions = completions, complete = std::move(complete)](Result result) mutable {
            if (complete) {
                completions->add([complete = std::move(complete), result = std::move(result)]() mutable {
                    complete(std::move(result));
                });
            }
        };
        if (state.load() == State::Unavailable) {
            deliver(std::move(failure));
            return;
        }
        // std::function needs a copyable target: the unit and its delivery travel in a shared box.
        auto box = std::make_shared<std::tuple<Result, Unit, decltype(deliver)>>(
            std::move(failure), std::move(unit), std::move(deliver));
        // The open group is closed and this unit's ticket taken under the group's lock: otherwise
        // another thread could open a group in between with an earlier ticket, and this caller's
        // next asynchronous insert would join it and be written before this unit.
        std::lock_guard lock(groupMutex);
        openGroup.reset();
        groupOpen.store(false, std::memory_order_release);
        enqueue([this, box] {
            auto& [fail, work, hand] = *box;
            hand(ready() ? work(*this) : std::move(fail));
        });
    }

    // On the queue: whether statements can run now, recovering first from damage seen earlier.
    bool ready() {
        if (damaged && state.load() == State::Open) {
            logLine("database--->damaged file reported by SQLite, starting a new store");
            closeConnection();
            moveDamagedFilesAside();
            damaged = false;
            if (!openOnce()) {
                state.store(State::Unavailable);
            }
        }
        return state.load() == State::Open;
    }

    void noteFailure(int rc) {
        if (rc != SQLITE_DONE && rc != SQLITE_ROW && rc != SQLITE_OK) {
            lastFailure = rc;
        }
        if (isSQLiteDamageCode(rc)) {
            damaged = true;
        }
        if (isSQLiteFullCode(rc) && !shortOfRoom) {
            shortOfRoom = true;
            logLine(
                "database--->no room for a write: the log is checkpointed after every write until the "
                "disk has room again");
        }
    }

    // The code of the latest failed statement, for saying why a write was refused.
    int lastFailure = SQLITE_OK;

    // A full disk ---------------------------------------------------------------------------------
    //
    // Much of a full disk is often this store's own log. Every commit appends whole pages to the
    // WAL (an event rewrites its table page and the id sequence page: about 9 KiB), and SQLite
    // copies the log back into the database only after a commit, once the log holds
    // wal_autocheckpoint pages (about 4 MiB). On a disk with less room than that the log never
    // reaches the mark: it grows into whatever room is freed and fills the disk again, and a
    // checkpoint then has no room left for the few pages the database itself must grow by. So
    // once a write has failed for want of room, the store checkpoints and truncates the log after
    // every write, keeping it at one transaction, until the disk has kRoomForLog free again. A
    // write that fails for want of room is tried once more after such a checkpoint; the failed
    // attempt was rolled back whole, so the retry can neither lose nor repeat a row.
    bool shortOfRoom = false;

    bool reclaimLogSpace() {
        if (db.isInTransaction()) {
            return false;
        }
        return db.checkpointAndTruncateLog() == SQLITE_OK;
    }

    // After a write that succeeded: whether the disk still calls for a small log.
    void keepLogSmall() {
        if (!shortOfRoom || db.isInTransaction()) {
            return;
        }
        std::error_code error;
        const auto room = std::filesystem::space(path.parent_path(), error);
        if (!error && room.available >= kRoomForLog) {
            shortOfRoom = false;
            logLine("database--->the disk has room again, the log grows as usual");
            return;
        }
        (void)reclaimLogSpace();
    }

    // Steps a statement that writes, retrying once after reclaiming the log when there was no room.
    int stepWrite(ATSQLiteStatement& statement) {
        int rc = statement.step();
        if (isSQLiteFullCode(rc) && !db.isInTransaction()) {
            statement.rewind();
            if (reclaimLogSpace()) {
                rc = statement.step();
            }
        }
        noteFailure(rc);
        if (rc == SQLITE_DONE) {
            keepLogSmall();
        }
        return rc;
    }

    // Opening ----------------------------------------------------------------------------------

    void open() {
        if (openOnce()) {
            state.store(State::Open);
            return;
        }
        const int rc = lastOpenError;
        closeConnection();
        if (isSQLiteDamageCode(rc) && foundation::FileManager::fileExists(path)) {
            moveDamagedFilesAside();
            if (openOnce()) {
                state.store(State::Open);
                return;
            }
            closeConnection();
        }
        logLine("database--->cannot open " + path.filename().string() + ": " + lastOpenMessage);
        state.store(State::Unavailable);
    }

    int lastOpenError = SQLITE_OK;
    std::string lastOpenMessage;

    bool fail(int rc) {
        lastOpenError = rc;
        lastOpenMessage = db.isValid() ? db.lastErrorMessage() : std::string(sqlite3_errstr(rc));
        if (rc == SQLITE_OK) {
            lastOpenError = SQLITE_ERROR;
        }
        return false;
    }

    bool openOnce() {
        foundation::FileManager::createDirectories(path.parent_path());
        int rc = SQLITE_OK;
        db = ATSQLiteDatabase::open(path, &rc);
        if (!db.isValid()) {
            return fail(rc);
        }
        sqlite3_busy_timeout(db.get(), 5000);
        // The first read of the file: a file that is not a database fails here.
        const auto mode = db.queryText("PRAGMA journal_mode=WAL");
        if (!mode) {
            return fail(db.lastErrorCode());
        }
        if (*mode != "wal") {
            logLine("database--->journal mode " + *mode + " in place of wal");
        }
        if ((rc = db.execute("PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
            return fail(rc);
        }
        const auto check = db.queryText("PRAGMA quick_check");
        if (!check) {
            return fail(db.lastErrorCode());
        }
        if (*check != "ok") {
            lastOpenMessage = *check;
            lastOpenError = SQLITE_CORRUPT;
            return false;
        }
        if ((rc = db.execute(kCreateTable)) != SQLITE_OK) {
            return fail(rc);
        }
        logLine("数据库表table_statistic创建成功");
        struct Entry {
            ATSQLiteStatement* statement;
            std::string_view sql;
        };
        const Entry entries[] = {
            {&insert, kInsert},
            {&deleteById, kDeleteById},
            {&deleteByType, kDeleteByType},
            {&updateByType, kUpdateByType},
            {&updateById, kUpdateById},
            {&selectById, kSelectById},
            {&selectByType, kSelectByType},
            {&selectAll, kSelectAll},
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (const auto& entry : entries) {
            *entry.statement = db.prepare(entry.sql, &rc);
            if (!entry.statement->isValid()) {
                return fail(rc);
            }
        }
        return true;
    }

    void closeConnection() {
        for (auto* statement : {&insert, &deleteById, &deleteByType, &updateByType, &updateById, &selectById,
                                &selectByType, &selectAll, &begin, &commit, &rollback}) {
            *statement = ATSQLiteStatement();
        }
        db.close();
    }

    void moveDamagedFilesAside() {
        auto moved = foundation::FileManager::moveAside(path);
        const std::filesystem::path wal = path.string() + "-wal";
        (void)foundation::FileManager::moveAside(wal);
        foundation::FileManager::removeItem(path.string() + "-shm");
        if (moved) {
            logLine("database--->damaged file moved aside as " + moved->filename().string() +
                    ", a new store takes its place");
            std::lock_guard lock(reportMutex);
            movedAside.push_back(*moved);
        }
    }

    void shutdown() {
        closeConnection();
        state.store(State::Unavailable);
    }

    // Statements -------------------------------------------------------------------------------

    // One insert; the new row id, or -1 (lastFailure says why).
    std::int64_t runInsert(const Row& row) {
        // The row outlives the statement's run (the scope resets it and clears the bindings), so
        // SQLite reads its texts in place.
        ATSQLiteStatementScope scope(insert);
        insert.bindInPlace(1, row.type);
        insert.bindInPlace(2, row.params);
        if (stepWrite(insert) != SQLITE_DONE) {
            return -1;
        }
        return db.lastInsertRowId();
    }

    bool runDelete(std::int64_t rowId) {
        if (failDeletes.load()) {
            return false;
        }
        ATSQLiteStatementScope scope(deleteById);
        deleteById.bind(1, rowId);
        return stepWrite(deleteById) == SQLITE_DONE;
    }

    bool runStep(ATSQLiteStatement& statement) { return stepWrite(statement) == SQLITE_DONE; }

    // Runs `body` inside one transaction: committed when it succeeds, rolled back otherwise. A
    // transaction refused for want of room runs once more after the log is reclaimed, so `body`
    // must start afresh each time it is called.
    template <typename Body>
    bool inTransaction(Body body, bool& rolledBack) {
        lastFailure = SQLITE_OK;
        if (tryTransaction(body, rolledBack) || !isSQLiteFullCode(lastFailure) || !reclaimLogSpace()) {
            return !rolledBack;
        }
        return tryTransaction(body, rolledBack);
    }

    template <typename Body>
    bool tryTransaction(Body& body, bool& rolledBack) {
        {
            ATSQLiteStatementScope scope(begin);
            if (!runStep(begin)) {
                rolledBack = true;
                return false;
            }
        }
        bool ok = body();
        if (ok) {
            ATSQLiteStatementScope scope(commit);
            ok = runStep(commit);
        }
        if (!ok) {
            ATSQLiteStatementScope scope(rollback);
            rollback.step();
        }
        rolledBack = !ok;
        return ok;
    }

    // The rows a select gives, as records; `givenType` names the type for a read by type.
    ATModelList readRows(ATSQLiteStatement& statement, std::optional<std::string_view> givenType) {
        ATModelList records;
        std::vector<std::int64_t> unreadable;
        const int idColumn = statement.columnIndex("ID");
        const int typeColumn = statement.columnIndex("type");
        const int paramsColumn = statement.columnIndex("paramsString");
        int rc;
        while ((rc = statement.step()) == SQLITE_ROW) {
            const std::string type = givenType ? std::string(*givenType) : statement.columnText(typeColumn);
            const std::string params = statement.columnText(paramsColumn);
            const std::int64_t rowId = statement.columnInt64(idColumn);
            if (ATLog::isEnabled()) {
                logLine("select--->item--->type:" + type + ",paramsString:" + params);
            }
            if (!ATModelFactory::isKnownType(type)) {
                logLine("select--->skipped--->ID:" + idText(rowId) + "--->type:" + type +
                        " names no record type");
                continue;
            }
            // A record type reads text that does not parse as an empty record, which would go out
            // as an event with no fields; such a row can never be read again, so it goes.
            if (!isJsonObjectText(params)) {
                logLine("select--->skipped--->ID:" + idText(rowId) + "--->type:" + type +
                        " paramsString is not a JSON object, the row is deleted");
                unreadable.push_back(rowId);
                continue;
            }
            auto record = ATModelFactory::modelWithJsonStr(type, params);
            record->setFmbdId(rowId);
            records.push_back(std::move(record));
        }
        if (rc != SQLITE_DONE) {
            noteFailure(rc);
            return {};
        }
        // Deleted once the read is over: SQLite leaves a scan's course undefined when its own
        // table changes under it.
        statement.rewind();
        for (const std::int64_t rowId : unreadable) {
            if (!runDelete(rowId)) {
                logLine("select--->unreadable row not deleted--->ID:" + idText(rowId) + "--->" +
                        describeSQLiteFailure(lastFailure));
            }
        }
        return records;
    }
};

// ATFMDBTool -------------------------------------------------------------------------------------

ATFMDBTool& ATFMDBTool::shareManager() {
    return foundation::Environment::current().shared<ATFMDBTool>(
        +[] { return std::unique_ptr<ATFMDBTool>(new ATFMDBTool(std::filesystem::path())); });
}

std::unique_ptr<ATFMDBTool> ATFMDBTool::openAtPath(const std::filesystem::path& path) {
    std::unique_ptr<ATFMDBTool> store(new ATFMDBTool(path));
    (void)store->impl();
    return store;
}

ATFMDBTool::ATFMDBTool(std::filesystem::path path) : path_(std::move(path)) {}

ATFMDBTool::~ATFMDBTool() {
    std::shared_ptr<Impl> impl;
    {
        std::lock_guard lock(mutex_);
        impl = std::move(impl_);
    }
    if (impl) {
        closeAfterQueuedUnits(*impl);
    }
}

void ATFMDBTool::closeAfterQueuedUnits(Impl& impl) {
    // Not runBlocking: on a store that became unavailable it returns at once while units handed in
    // earlier may still be running on the worker, and their completions ask for the environment's
    // main queue. Taking a turn waits for every one of them.
    (void)impl.sequencer.runSync([&impl] { impl.shutdown(); });
}

std::shared_ptr<ATFMDBTool::Impl> ATFMDBTool::impl() const {
    std::lock_guard lock(mutex_);
    if (!impl_) {
        // The shared store follows the home folder of the moment it is (re)opened.
        auto file = path_.empty() ? foundation::FileManager::documentsDirectory() / kFileName : path_;
        auto created = std::make_shared<Impl>(std::move(file));
        created->start();
        impl_ = created;
    }
    return impl_;
}

std::filesystem::path ATFMDBTool::path() const {
    return impl()->path;
}

bool ATFMDBTool::isAvailable() {
    return impl()->runBlocking(false, [](Impl&) { return true; });
}

std::vector<std::filesystem::path> ATFMDBTool::movedAsideFiles() const {
    auto i = impl();
    std::lock_guard lock(i->reportMutex);
    return i->movedAside;
}

void ATFMDBTool::setMaxPageCountForTesting(std::int64_t pages) {
    impl()->runBlocking(false, [pages](Impl& i) {
        return i.db.execute("PRAGMA max_page_count = " + std::to_string(pages)) == SQLITE_OK;
    });
}

void ATFMDBTool::performOnQueueForTesting(const std::function<void()>& work) {
    impl()->runBlocking(true, [&work](Impl&) {
        work();
        return true;
    });
}

void ATFMDBTool::setFailDeletesForTesting(bool fail) {
    impl()->failDeletes.store(fail);
}

// The units of work, shared by the blocking and the asynchronous forms.
namespace {

auto insertUnit(Row row) {
    return [row = std::move(row)](ATFMDBTool::Impl& i) { return i.insertOne(row); };
}

auto insertArrayUnit(std::vector<Row> rows) {
    return [rows = std::move(rows)](ATFMDBTool::Impl& i) -> std::optional<std::vector<std::int64_t>> {
        std::vector<std::int64_t> ids;
        bool rolledBack = false;
        i.inTransaction(
            [&] {
                ids.clear();
                for (const auto& row : rows) {
                    if (ATLog::isEnabled()) {
                        logLine("insert--->start--->type:" + row.type + ",paramsString:" + row.params);
                    }
                    const std::int64_t rowId = i.runInsert(row);
                    if (rowId < 0) {
                        return false;
                    }
                    if (ATLog::isEnabled()) {
                        logLine("insert--->end--->ID:" + idText(rowId) + "--->type:" + row.type +
                                ",paramsString:" + row.params);
                    }
                    ids.push_back(rowId);
                }
                return true;
            },
            rolledBack);
        logLine(std::string("insertArray--->end--->rollback:") + (rolledBack ? "1" : "0"));
        if (rolledBack) {
            logLine("insertArray--->failed--->" + describeSQLiteFailure(i.lastFailure));
            return std::nullopt;
        }
        return ids;
    };
}

auto deleteIdUnit(std::int64_t rowId) {
    return [rowId](ATFMDBTool::Impl& i) {
        logLine("delete--->start--->ID:" + idText(rowId));
        const bool ok = i.runDelete(rowId);
        logLine(std::string("delete--->end--->result:") + (ok ? "1" : "0") + "--->ID:" + idText(rowId));
        return ok;
    };
}

auto deleteIdsUnit(std::vector<std::int64_t> rowIds) {
    return [rowIds = std::move(rowIds)](ATFMDBTool::Impl& i) {
        logLine("deleteArray--->start");
        bool rolledBack = false;
        const bool ok = i.inTransaction(
            [&] {
                for (const std::int64_t rowId : rowIds) {
                    logLine("delete--->start--->ID:" + idText(rowId));
                    const bool deleted = i.runDelete(rowId);
                    logLine(std::string("delete--->end--->result:") + (deleted ? "1" : "0") +
                            "--->ID:" + idText(rowId));
                    if (!deleted) {
                        return false;
                    }
                }
                return true;
            },
            rolledBack);
        logLine(std::string("deleteArray--->end--->rollBack:") + (rolledBack ? "1" : "0"));
        return ok;
    };
}

auto deleteTypeUnit(std::string type) {
    return [type = std::move(type)](ATFMDBTool::Impl& i) {
        logLine("delete--->start--->type:" + type);
        bool ok = false;
        if (!i.failDeletes.load()) {
            ATSQLiteStatementScope scope(i.deleteByType);
            i.deleteByType.bind(1, type);
            ok = i.runStep(i.deleteByType);
        }
        logLine(std::string("delete--->end--->result:") + (ok ? "1" : "0") + "--->type:" + type);
        return ok;
    };
}

auto updateTypeUnit(std::string params, std::string type) {
    return [params = std::move(params), type = std::move(type)](ATFMDBTool::Impl& i) {
        if (ATLog::isEnabled()) {
            logLine("upload--->start--->type:" + type + ",paramsString:" + params);
        }
        ATSQLiteStatementScope scope(i.updateByType);
        i.updateByType.bind(1, params);
        i.updateByType.bind(2, type);
        const bool ok = i.runStep(i.updateByType);
        if (ATLog::isEnabled()) {
            logLine(std::string("upload--->end--->result:") + (ok ? "1" : "0") + "--->type:" + type +
                    ",paramsString:" + params);
        }
        return ok;
    };
}

auto updateIdUnit(std::string params, std::int64_t rowId) {
    return [params = std::move(params), rowId](ATFMDBTool::Impl& i) {
        if (ATLog::isEnabled()) {
            logLine("upload--->start--->ID:" + idText(rowId) + ",paramsString:" + params);
        }
        ATSQLiteStatementScope scope(i.updateById);
        i.updateById.bind(1, params);
        i.updateById.bind(2, rowId);
        const bool ok = i.runStep(i.updateById);
        if (ATLog::isEnabled()) {
            logLine(std::string("upload--->end--->result:") + (ok ? "1" : "0") + "--->ID:" + idText(rowId) +
                    ",paramsString:" + params);
        }
        return ok;
    };
}

auto selectIdUnit(std::int64_t rowId) {
    return [rowId](ATFMDBTool::Impl& i) {
        logLine("select--->start--->ID:" + idText(rowId));
        ATSQLiteStatementScope scope(i.selectById);
        i.selectById.bind(1, rowId);
        ATModelList records = i.readRows(i.selectById, std::nullopt);
        logLine("select--->end--->ID:" + idText(rowId));
        return records;
    };
}

auto selectTypeUnit(std::string type) {
    return [type = std::move(type)](ATFMDBTool::Impl& i) {
        logLine("select--->start--->type:" + type);
        ATSQLiteStatementScope scope(i.selectByType);
        i.selectByType.bind(1, type);
        ATModelList records = i.readRows(i.selectByType, type);
        logLine("select--->end--->type:" + type);
        return records;
    };
}

auto selectAllUnit() {
    return [](ATFMDBTool::Impl& i) {
        logLine("select--->start--->all");
        ATSQLiteStatementScope scope(i.selectAll);
        ATModelList records = i.readRows(i.selectAll, std::nullopt);
        logLine("select--->end--->all");
        return records;
    };
}

std::vector<Row> rowsOf(const ATModelList& models) {
    std::vector<Row> rows;
    rows.reserve(models.size());
    for (const auto& model : models) {
        rows.push_back(rowOf(*model));
    }
    return rows;
}

void logInsertStart(const Row& row) {
    if (ATLog::isEnabled()) {
        logLine("insert--->start--->type:" + row.type + ",paramsString:" + row.params);
    }
}

}  // namespace

std::int64_t ATFMDBTool::insertWithModel(const ATModelProtocol& model) {
    Row row = rowOf(model);
    logInsertStart(row);
    return impl()->runBlocking<InsertResult>(notRun(), insertUnit(std::move(row))).rowId;
}

std::optional<std::vector<std::int64_t>> ATFMDBTool::insertArray(const ATModelList& models) {
    if (models.empty()) {
        return std::nullopt;
    }
    logLine("insertArray--->start");
    return impl()->runBlocking<std::optional<std::vector<std::int64_t>>>(std::nullopt,
                                                                         insertArrayUnit(rowsOf(models)));
}

bool ATFMDBTool::deleteId(std::int64_t rowId) {
    return impl()->runBlocking(false, deleteIdUnit(rowId));
}

bool ATFMDBTool::deleteIds(const std::vector<std::int64_t>& rowIds) {
    return impl()->runBlocking(false, deleteIdsUnit(rowIds));
}

bool ATFMDBTool::deleteWithType(std::string_view type) {
    return impl()->runBlocking(false, deleteTypeUnit(std::string(type)));
}

bool ATFMDBTool::updateModel(const ATModelProtocol& model, std::string_view type) {
    return impl()->runBlocking(false, updateTypeUnit(model.getJsonString(), std::string(type)));
}

bool ATFMDBTool::updateModel(const ATModelProtocol& model, std::int64_t rowId) {
    return impl()->runBlocking(false, updateIdUnit(model.getJsonString(), rowId));
}

ATModelList ATFMDBTool::selectId(std::int64_t rowId) {
    return impl()->runBlocking(ATModelList{}, selectIdUnit(rowId));
}

ATModelList ATFMDBTool::selectType(std::string_view type) {
    return impl()->runBlocking(ATModelList{}, selectTypeUnit(std::string(type)));
}

ATModelList ATFMDBTool::selectall() {
    return impl()->runBlocking(ATModelList{}, selectAllUnit());
}

void ATFMDBTool::insertWithModel(const ATModelProtocol& model, InsertCompletion complete) {
    Row row = rowOf(model);
    logInsertStart(row);
    impl()->insertAsync(std::move(row), std::move(complete));
}

void ATFMDBTool::insertArray(const ATModelList& models, InsertArrayCompletion complete) {
    if (models.empty()) {
        if (complete) {
            complete(std::nullopt);
        }
        return;
    }
    logLine("insertArray--->start");
    impl()->runAsync<std::optional<std::vector<std::int64_t>>>(std::nullopt, insertArrayUnit(rowsOf(models)),
                                                               std::move(complete));
}

void ATFMDBTool::deleteId(std::int64_t rowId, ResultCompletion complete) {
    impl()->runAsync<bool>(false, deleteIdUnit(rowId), std::move(complete));
}

void ATFMDBTool::deleteIds(const std::vector<std::int64_t>& rowIds, ResultCompletion complete) {
    impl()->runAsync<bool>(false, deleteIdsUnit(rowIds), std::move(complete));
}

void ATFMDBTool::deleteWithType(std::string_view type, ResultCompletion complete) {
    impl()->runAsync<bool>(false, deleteTypeUnit(std::string(type)), std::move(complete));
}

void ATFMDBTool::updateModel(const ATModelProtocol& model, std::string_view type, ResultCompletion complete) {
    impl()->runAsync<bool>(false, updateTypeUnit(model.getJsonString(), std::string(type)),
                           std::move(complete));
}

void ATFMDBTool::updateModel(const ATModelProtocol& model, std::int64_t rowId, ResultCompletion complete) {
    impl()->runAsync<bool>(false, updateIdUnit(model.getJsonString(), rowId), std::move(complete));
}

void ATFMDBTool::selectId(std::int64_t rowId, SelectCompletion complete) {
    impl()->runAsync<ATModelList>({}, selectIdUnit(rowId), std::move(complete));
}

void ATFMDBTool::selectType(std::string_view type, SelectCompletion complete) {
    impl()->runAsync<ATModelList>({}, selectTypeUnit(std::string(type)), std::move(complete));
}

void ATFMDBTool::selectallWithComplete(SelectCompletion complete) {
    impl()->runAsync<ATModelList>({}, selectAllUnit(), std::move(complete));
}
