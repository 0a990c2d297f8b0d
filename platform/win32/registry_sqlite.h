// Thin RAII layer over SQLite for the registry hives: connections, prepared
// statements with bound parameters, and transactions.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/win32/types.h"

namespace zt::registry {

// A registry operation that failed with a Win32 error code.
class RegistryError : public std::runtime_error {
  public:
    RegistryError(LONG code, const std::string& what) : std::runtime_error(what), code_(code) {}
    LONG Code() const noexcept { return code_; }

  private:
    LONG code_;
};

// Win32 error code for an SQLite result code.
LONG ErrorFromSqlite(int result);

class Statement {
  public:
    Statement(sqlite3* db, const char* sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Resets the statement and clears its bindings, ready for new parameters.
    Statement& reset();
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::span<const BYTE> blob);
    Statement& Bind(int index, const std::u16string& text);  // as UTF-16LE blob
    Statement& Bind(int index, const std::string& text);
    // True while a row is available.
    bool Step();

    std::int64_t Integer(int column) const;
    std::span<const BYTE> Blob(int column) const;
    std::u16string Wide(int column) const;  // UTF-16LE blob column
    std::string Text(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// A cached statement in use; resets it when done so that no read snapshot
// stays open between operations.
class Query {
  public:
    explicit Query(Statement& statement) noexcept : statement_(&statement) {}
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query() { statement_->reset(); }
    Statement* operator->() const noexcept { return statement_; }
    Statement& operator*() const noexcept { return *statement_; }

  private:
    Statement* statement_;
};

class Database {
  public:
    // Opens (creating when asked) the database at path, with WAL and a busy
    // timeout; for reading only when it cannot be written.
    Database(const std::string& path, bool create);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    void Execute(const char* sql);
    // A cached prepared statement; sql must be a literal (the cache is keyed by address).
    Query Prepare(const char* sql);
    sqlite3* Handle() const noexcept { return db_; }
    // Write transactions then fail with ERROR_ACCESS_DENIED.
    bool readOnly() const noexcept;

  private:
    void Open(const std::string& path, const std::string& name, int flags);

    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, std::unique_ptr<Statement>> statements_;
};

// Rolls back unless committed.
class Transaction {
  public:
    enum class Kind { Read, Write };
    Transaction(Database& db, Kind kind);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void Commit();

  private:
    Database& db_;
    bool open_ = true;
};

[[noreturn]] void ThrowSqlite(sqlite3* db, int result);

}  // namespace zt::registry
