#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/UniqueHandle.h"

// A small RAII layer over SQLite's C API for the statistics library's event store.
//
// ATSQLiteDatabase owns one connection (sqlite3*), ATSQLiteStatement one prepared statement
// (sqlite3_stmt*); both are move-only and free their handle when they go. Every failure comes back
// as SQLite's result code, never as an exception, and the last error text is kept by the
// connection for diagnostics. Values reach statements only through bind(), never through the SQL
// text.
//
// Neither type is thread-safe: the store confines a connection and its statements to its one
// serial queue; each checks in debug builds that it stays on the sequence that first used it. A statement
// must not outlive the connection it was prepared on.
class ATSQLiteStatement {
public:
    ATSQLiteStatement() = default;
    explicit ATSQLiteStatement(sqlite3_stmt* statement) : statement_(statement) {}

    [[nodiscard]] bool isValid() const { return static_cast<bool>(statement_); }
    [[nodiscard]] sqlite3_stmt* get() const { return statement_.get(); }

    // Parameter indexes start at 1, as SQLite counts them. Texts are copied by SQLite.
    int bind(int index, std::string_view text);
    int bind(int index, std::int64_t value);
    // A text SQLite reads in place, sparing the copy: it must stay as it is until reset().
    int bindInPlace(int index, std::string_view text);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Ready for the next use: clears the previous run and its bindings.
    void reset();
    // Ends the current run but keeps the bindings, so the same statement can be stepped again.
    void rewind();

    [[nodiscard]] std::int64_t columnInt64(int index) const;
    // The text of a column; empty for NULL.
    [[nodiscard]] std::string columnText(int index) const;
    // The column index of `name` in the result (matched without regard to case); -1 when absent.
    [[nodiscard]] int columnIndex(std::string_view name) const;

private:
    foundation::UniqueHandle<sqlite3_stmt, foundation::HandleDeleter<sqlite3_finalize>> statement_;
    [[no_unique_address]] foundation::SequenceChecker sequenceChecker_;
};

// Resets a statement when it leaves scope, so an early return never leaves it mid-run (which would
// hold a read transaction open in WAL mode).
class ATSQLiteStatementScope {
public:
    explicit ATSQLiteStatementScope(ATSQLiteStatement& statement) : statement_(statement) {}
    ~ATSQLiteStatementScope() { statement_.reset(); }
    ATSQLiteStatementScope(const ATSQLiteStatementScope&) = delete;
    ATSQLiteStatementScope& operator=(const ATSQLiteStatementScope&) = delete;

private:
    ATSQLiteStatement& statement_;
};

class ATSQLiteDatabase {
public:
    ATSQLiteDatabase() = default;

    // Opens (creating when missing) the file read-write. On failure the connection is invalid and
    // the result code says why.
    [[nodiscard]] static ATSQLiteDatabase open(const std::filesystem::path& path, int* resultCode = nullptr);

    [[nodiscard]] bool isValid() const { return static_cast<bool>(db_); }
    [[nodiscard]] sqlite3* get() const { return db_.get(); }

    // Runs SQL that takes no parameters (pragmas, transaction control, the create statement).
    int execute(std::string_view sql);
    // The first column of the first row of a statement without parameters ("PRAGMA journal_mode").
    [[nodiscard]] std::optional<std::string> queryText(std::string_view sql);
    // Prepared for reuse: the statement is kept and stepped many times.
    [[nodiscard]] ATSQLiteStatement prepare(std::string_view sql, int* resultCode = nullptr);

    [[nodiscard]] std::int64_t lastInsertRowId() const;
    // Whether an explicit transaction is open (SQLite is out of autocommit mode).
    [[nodiscard]] bool isInTransaction() const;
    // Copies every frame of the write-ahead log into the database file and truncates the log to
    // zero bytes (SQLITE_CHECKPOINT_TRUNCATE). Needs no open transaction and no running statement
    // on this connection.
    int checkpointAndTruncateLog();
    // SQLite's text for the connection's last failure.
    [[nodiscard]] std::string lastErrorMessage() const;
    // The extended code of the connection's last failure.
    [[nodiscard]] int lastErrorCode() const;

    // Releases the connection now (statements prepared on it must be gone first).
    void close();

private:
    explicit ATSQLiteDatabase(sqlite3* db) : db_(db) {}

    foundation::UniqueHandle<sqlite3, foundation::HandleDeleter<sqlite3_close_v2>> db_;
    [[no_unique_address]] foundation::SequenceChecker sequenceChecker_;
};

// Whether a result code says the file itself is damaged or is not a database at all, the cases in
// which the store moves the file aside and starts a new one.
[[nodiscard]] bool isSQLiteDamageCode(int resultCode);
// Whether a result code says the file system (or the file's size cap) has no room for the write.
[[nodiscard]] bool isSQLiteFullCode(int resultCode);
// Why a statement failed, in words a log reader can sort by: "disk full", "read-only", "damaged
// file", "busy", "I/O error" or "failed", followed by SQLite's own name of the code.
[[nodiscard]] std::string describeSQLiteFailure(int resultCode);
