// One hive: a tree of keys with typed values, stored in an SQLite database.
// Every write records a change row in the same transaction, which is how
// other processes learn what changed.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/win32/registry_sqlite.h"
#include "platform/win32/types.h"

namespace zt::registry {

using KeyId = std::int64_t;
using Bytes = std::vector<BYTE>;

// Bits of a change row: the REG_NOTIFY_CHANGE_* it matches, and one for the
// key itself being deleted, which wakes every watch on that key.
constexpr std::int64_t kChangeKeyDeleted = 0x80000000;

struct Value {
    std::u16string name;
    DWORD type = 0;
    Bytes data;
};

struct Subkey {
    std::u16string name;
    std::u16string keyClass;
    std::int64_t lastWrite = 0;  // FILETIME ticks
};

struct KeyInfo {
    std::u16string keyClass;
    DWORD subKeys = 0;
    DWORD maxSubKeyLength = 0;  // UTF-16 units, without NUL
    DWORD maxClassLength = 0;
    DWORD values = 0;
    DWORD maxValueNameLength = 0;
    DWORD maxValueLength = 0;  // bytes
    std::int64_t lastWrite = 0;
};

struct Change {
    std::int64_t sequence = 0;
    KeyId key = 0;
    std::string ancestry;  // "/root/.../key/"
    std::int64_t kind = 0;
};

// Holds an exclusive flock on a file beside the hive while it is opened:
// SQLite may fail at once, without waiting, when several processes create
// the same database and switch it to WAL together.
class OpenLock {
  public:
    explicit OpenLock(const std::string& path);
    OpenLock(const OpenLock&) = delete;
    OpenLock& operator=(const OpenLock&) = delete;
    ~OpenLock() { release(); }
    void release();

  private:
    int fd_ = -1;
};

class Hive {
  public:
    // Opens or creates the hive database at path.
    explicit Hive(std::string path);

    const std::string& Path() const noexcept { return path_; }
    static constexpr KeyId Root() noexcept { return 1; }

    // Throw RegistryError(ERROR_KEY_DELETED) when from no longer exists.
    std::optional<KeyId> FindKey(KeyId from, const std::vector<std::u16string>& path);
    // The key and whether it was created.
    std::pair<KeyId, bool> CreateKey(KeyId from, const std::vector<std::u16string>& path,
                                     const std::u16string& keyClass);
    // ERROR_SUCCESS, ERROR_FILE_NOT_FOUND or ERROR_ACCESS_DENIED (has subkeys, or the root).
    LONG DeleteKey(KeyId from, const std::vector<std::u16string>& path);

    std::optional<Value> QueryValue(KeyId key, const std::u16string& name);
    void SetValue(KeyId key, const std::u16string& name, DWORD type, const Bytes& data);
    bool DeleteValue(KeyId key, const std::u16string& name);

    // Enumeration: subkeys in case-insensitive name order, values in the order first written.
    std::optional<Subkey> SubkeyAt(KeyId key, DWORD index);
    std::optional<Value> ValueAt(KeyId key, DWORD index);
    std::vector<std::u16string> SubkeyNames(KeyId key);
    std::vector<std::u16string> ValueNames(KeyId key);
    KeyInfo Info(KeyId key);

    // Newest change sequence number, the starting point of a watch of key;
    // throws RegistryError(ERROR_KEY_DELETED) when key no longer exists.
    std::int64_t WatchStart(KeyId key);

  private:
    // Where an enumeration of a key stopped: the row at `index` (a value's id
    // or a subkey's folded name) and the newest change then. The next index
    // continues from that row rather than counting rows from the start
    // again, which made a whole enumeration quadratic.
    using Position = std::variant<std::int64_t, Bytes>;
    struct Cursor {
        DWORD index = 0;
        std::int64_t sequence = 0;
        Position position;
    };
    // One kind of enumeration: its row at an index, at or after a position,
    // and the cursors of the keys being enumerated.
    struct Listing {
        const char* byIndex;
        const char* fromPosition;
        const char* afterPosition;
        Position (*positionOf)(const Statement& row);
        std::unordered_map<KeyId, Cursor> cursors;
    };
    template <class Read>
    auto ListingAt(Listing& listing, KeyId key, DWORD index, Read read)
        -> std::optional<decltype(read(std::declval<const Statement&>()))>;
    bool UnchangedSince(KeyId key, std::int64_t since, std::int64_t newest);

    // Every private member expects mutex_ held: the connection serves one caller at a time.
    std::int64_t NewestChange();
    std::string Ancestry(KeyId key);
    bool Exists(KeyId key);
    void RequireKey(KeyId key);
    std::optional<KeyId> Child(KeyId parent, const std::u16string& name);
    void Touch(KeyId key, std::int64_t now);
    void RecordChange(KeyId key, const std::string& ancestry, std::int64_t kind);

    std::string path_;
    std::mutex mutex_;
    OpenLock openLock_;
    Database db_;
    Listing values_;
    Listing subkeys_;
};

// Current time as FILETIME ticks (100 ns since 1601).
std::int64_t FileTimeNow();

}  // namespace zt::registry
