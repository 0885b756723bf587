/*
 * Wraps SQLite connections and prepared statements so that handles are freed by ownership and
 * failures travel as result codes. A connection is opened, prepares statements, and those are
 * bound, stepped, read and then reset for another round; execute and queryText run that cycle for
 * one-off SQL. The free functions at the end sort result codes into causes, working on the low
 * byte so that extended codes are recognised too.
 */
#include "statistics/ATSQLite.h"
#include "platform/foundation/SequenceChecker.h"

#include <strings.h>

// SQLite counts parameters from 1 and refuses to bind while a statement is mid-run, so reset() or
// rewind() comes first. A default string_view has null data and binds SQL NULL, whereas "" binds
// an empty text.
int ATSQLiteStatement::bind(int index, std::string_view text) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    return sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

int ATSQLiteStatement::bindInPlace(int index, std::string_view text) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    // SQLITE_STATIC makes SQLite keep the caller's pointer. rewind() leaves that pointer bound, so
    // the text must also outlive any re-run.
    return sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int ATSQLiteStatement::bind(int index, std::int64_t value) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    return sqlite3_bind_int64(statement_.get(), index, value);
}

int ATSQLiteStatement::step() {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    return sqlite3_step(statement_.get());
}

void ATSQLiteStatement::reset() {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    // A default-constructed statement holds no handle, and sqlite3_clear_bindings must not be
    // given null. The result of sqlite3_reset is dropped because it repeats the error of the last
    // step.
    if (statement_) {
        sqlite3_reset(statement_.get());
        sqlite3_clear_bindings(statement_.get());
    }
}

void ATSQLiteStatement::rewind() {
    if (statement_) {
        sqlite3_reset(statement_.get());
    }
}

std::int64_t ATSQLiteStatement::columnInt64(int index) const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    return sqlite3_column_int64(statement_.get(), index);
}

std::string ATSQLiteStatement::columnText(int index) const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    const auto* text = sqlite3_column_text(statement_.get(), index);
    if (!text) {
        return {};
    }
    // Asked after sqlite3_column_text, so the count is that of the UTF-8 form. Using it instead of
    // a terminator keeps embedded zero bytes, and the copy outlives the next step, which
    // invalidates SQLite's pointer.
    const int size = sqlite3_column_bytes(statement_.get(), index);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

int ATSQLiteStatement::columnIndex(std::string_view name) const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    const int count = sqlite3_column_count(statement_.get());
    for (int i = 0; i < count; ++i) {
        const char* column = sqlite3_column_name(statement_.get(), i);
        // Lengths are compared first because `name` need not be terminated and a prefix must not
        // match: "id" finds "ID" but not "idx". The first match wins.
        if (column && name.size() == std::char_traits<char>::length(column) &&
            strncasecmp(column, name.data(), name.size()) == 0) {
            return i;
        }
    }
    return -1;
}

ATSQLiteDatabase ATSQLiteDatabase::open(const std::filesystem::path& path, int* resultCode) {
    sqlite3* raw = nullptr;
    // One connection per store, used from one queue: SQLite's own locking is not needed.
    const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (resultCode) {
        *resultCode = rc;
    }
    // Wrapped before the code is checked, because a failed open usually still yields a handle that
    // has to be closed.
    ATSQLiteDatabase db(raw);
    if (rc != SQLITE_OK) {
        db.close();
        return db;
    }
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

int ATSQLiteDatabase::execute(std::string_view sql) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    int rc = SQLITE_OK;
    ATSQLiteStatement statement = prepare(sql, &rc);
    if (!statement.isValid()) {
        // Empty or comment-only SQL prepares with SQLITE_OK but gives no statement; that is
        // reported as an error. Since prepare() discards the tail, one call runs one statement.
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
    for (;;) {
        rc = statement.step();
        if (rc != SQLITE_ROW) {
            break;
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<std::string> ATSQLiteDatabase::queryText(std::string_view sql) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    ATSQLiteStatement statement = prepare(sql);
    if (!statement.isValid() || statement.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return statement.columnText(0);
}

ATSQLiteStatement ATSQLiteDatabase::prepare(std::string_view sql, int* resultCode) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (resultCode) {
        *resultCode = rc;
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(raw);
        return {};
    }
    return ATSQLiteStatement(raw);
}

std::int64_t ATSQLiteDatabase::lastInsertRowId() const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    return sqlite3_last_insert_rowid(db_.get());
}

bool ATSQLiteDatabase::isInTransaction() const {
    // Asks SQLite instead of tracking BEGIN and COMMIT, since errors such as SQLITE_FULL can roll
    // a transaction back on their own.
    return db_ && sqlite3_get_autocommit(db_.get()) == 0;
}

int ATSQLiteDatabase::checkpointAndTruncateLog() {
    // The null name covers all attached databases. SQLITE_BUSY comes back when another
    // connection's reader or writer stands in the way.
    return sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

std::string ATSQLiteDatabase::lastErrorMessage() const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    const char* message = db_ ? sqlite3_errmsg(db_.get()) : nullptr;
    return message ? message : "no connection";
}

int ATSQLiteDatabase::lastErrorCode() const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    // A failed open() leaves no connection, so this gives the generic code; the actual reason is
    // in open()'s resultCode.
    return db_ ? sqlite3_extended_errcode(db_.get()) : SQLITE_CANTOPEN;
}

void ATSQLiteDatabase::close() {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    db_.reset();
}

bool isSQLiteDamageCode(int resultCode) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isSQLiteFullCode(int resultCode) {
    return (resultCode & 0xff) == SQLITE_FULL;
}

std::string describeSQLiteFailure(int resultCode) {
    const char* kind = "failed";
    switch (resultCode & 0xff) {
        case SQLITE_FULL:
            kind = "disk full";
            break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            kind = "read-only";
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            kind = "damaged file";
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            kind = "busy";
            break;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            kind = "I/O error";
            break;
        default:
            break;
    }
    // The number printed is the full extended code. For 778 (SQLITE_IOERR_WRITE) the low byte is
    // 10, giving "I/O error (disk I/O error, code 778)".
    return std::string(kind) + " (" + sqlite3_errstr(resultCode) + ", code " + std::to_string(resultCode) +
           ")";
}
