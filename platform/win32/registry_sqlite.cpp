#include "platform/win32/registry_sqlite.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/win32/byte_order.h"
#include "platform/win32/errors.h"

namespace zt::registry {

namespace {
// Long enough to ride out another process's write transaction, short enough
// that a stuck peer is reported rather than hanging the caller.
constexpr int kBusyTimeoutMs = 10000;

// SQLite's own default: a checkpoint once the log holds this many pages.
constexpr int kCheckpointPages = 1000;
// What a restarted log is cut back to (about kCheckpointPages of 4 KB).
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=4194304";

// SQLite's automatic checkpoint is passive: it copies only what no reader
// still needs, and the log starts again from its beginning only when a
// checkpoint was complete with no reader in the log. With writers in
// several processes some reader is almost always there, so the log grew
// without end. A restarting checkpoint waits (through the busy handler) for
// the readers of older snapshots, which are short here, so that the next
// writer starts the log again and journal_size_limit cuts the file back.
int CheckpointLongLog(void*, sqlite3* db, const char* name, int pages) {
    if (pages >= kCheckpointPages) {
        // A failure (another checkpoint running, a reader that stays) leaves
        // the work to the next commit; the commit itself succeeded.
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    }
    return SQLITE_OK;
}

// True when a write-ahead log with content lies beside the database.
bool HasLog(const std::string& path) {
    struct stat status {};
    return ::stat((path + "-wal").c_str(), &status) == 0 && status.st_size > 0;
}

// The database as an SQLite URI that reads it as a file nobody changes.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[c & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?mode=ro&immutable=1";
}
}  // namespace

LONG ErrorFromSqlite(int result) {
    switch (result & 0xFF) {
        case SQLITE_NOMEM:
            return ERROR_OUTOFMEMORY;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ERROR_BUSY;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return ERROR_REGISTRY_CORRUPT;
        case SQLITE_CANTOPEN:
            return ERROR_CANTOPEN;
        case SQLITE_FULL:
            return ERROR_DISK_FULL;
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return ERROR_ACCESS_DENIED;
        case SQLITE_TOOBIG:
            return ERROR_INVALID_PARAMETER;
        default:
            return ERROR_REGISTRY_IO_FAILED;
    }
}

void ThrowSqlite(sqlite3* db, int result) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
    throw RegistryError(ErrorFromSqlite(result), "registry database: " + message);
}

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    int result = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    if (result != SQLITE_OK) ThrowSqlite(db, result);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    int result = sqlite3_bind_int64(statement_, index, value);
    if (result != SQLITE_OK) ThrowSqlite(db_, result);
    return *this;
}

Statement& Statement::Bind(int index, std::span<const BYTE> blob) {
    // A null pointer would bind NULL; an empty value is an empty blob.
    int result = blob.empty() ? sqlite3_bind_zeroblob(statement_, index, 0)
                              : sqlite3_bind_blob64(statement_, index, blob.data(), blob.size(),
                                                    SQLITE_TRANSIENT);
    if (result != SQLITE_OK) ThrowSqlite(db_, result);
    return *this;
}

Statement& Statement::Bind(int index, const std::u16string& text) {
    std::vector<BYTE> bytes(text.size() * 2);
    byte_order::StoreUtf16Little(bytes.data(), text);
    return Bind(index, std::span<const BYTE>(bytes));
}

Statement& Statement::Bind(int index, const std::string& text) {
    int result = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
    if (result != SQLITE_OK) ThrowSqlite(db_, result);
    return *this;
}

bool Statement::Step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    sqlite3_reset(statement_);
    ThrowSqlite(db_, result);
}

std::int64_t Statement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::span<const BYTE> Statement::Blob(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    int size = sqlite3_column_bytes(statement_, column);
    if (data == nullptr || size <= 0) return {};
    return {static_cast<const BYTE*>(data), static_cast<std::size_t>(size)};
}

std::u16string Statement::Wide(int column) const {
    std::span<const BYTE> bytes = Blob(column);
    return byte_order::LoadUtf16Little(bytes.data(), bytes.size() / 2);
}

std::string Statement::Text(int column) const {
    const unsigned char* data = sqlite3_column_text(statement_, column);
    int size = sqlite3_column_bytes(statement_, column);
    return data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

Database::Database(const std::string& path, bool create) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (create) flags |= SQLITE_OPEN_CREATE;
    // SQLite opens a file it may not write for reading only.
    Open(path, path, flags);
    if (!readOnly()) {
        try {
            Execute("PRAGMA journal_mode=WAL");
            Execute("PRAGMA synchronous=NORMAL");
            Execute(kJournalSizeLimit);
            sqlite3_wal_hook(db_, CheckpointLongLog, nullptr);
            return;
        } catch (const RegistryError& error) {
            sqlite3_close(db_);
            db_ = nullptr;
            // A writable file in a folder we cannot write has no room for the log.
            if (error.Code() != ERROR_CANTOPEN && error.Code() != ERROR_ACCESS_DENIED) throw;
        }
        Open(path, path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE);
    }
    // Reading a log-mode database takes a shared-memory index beside it,
    // which a folder we cannot write cannot hold. The file alone is the whole
    // hive when no log with commits is left beside it; SQLite then reads it
    // as immutable.
    if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) ==
            SQLITE_OK ||
        HasLog(path))
        return;
    sqlite3_close(db_);
    db_ = nullptr;
    Open(path, ImmutableUri(path),
         SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_URI);
}

void Database::Open(const std::string& path, const std::string& name, int flags) {
    int result = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (result != SQLITE_OK) {
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
        sqlite3_close(db_);
        db_ = nullptr;
        throw RegistryError(ErrorFromSqlite(result), "registry database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

bool Database::readOnly() const noexcept { return sqlite3_db_readonly(db_, "main") == 1; }

Database::~Database() {
    statements_.clear();
    sqlite3_close(db_);
}

void Database::Execute(const char* sql) {
    int result = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) ThrowSqlite(db_, result);
}

Query Database::Prepare(const char* sql) {
    auto& slot = statements_[sql];
    if (!slot) slot = std::make_unique<Statement>(db_, sql);
    return Query(*slot);
}

Transaction::Transaction(Database& db, Kind kind) : db_(db) {
    if (kind == Kind::Write && db_.readOnly())
        throw RegistryError(ERROR_ACCESS_DENIED, "registry hive is read-only");
    // Writers take the write lock up front: upgrading a read lock later could
    // fail with SQLITE_BUSY without waiting.
    db_.Execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (open_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    db_.Execute("COMMIT");
    open_ = false;
}

}  // namespace zt::registry
