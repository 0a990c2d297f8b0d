#include "platform/win32/registry_hive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/win32/errors.h"
#include "platform/win32/registry.h"
#include "platform/win32/registry_names.h"

namespace zt::registry {

namespace {

constexpr std::int64_t kSchemaVersion = 1;
// Change rows older than this many changes are dropped; a watcher that falls
// further behind treats the gap as "anything may have changed".
constexpr std::int64_t kChangesKept = 4096;

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER NOT NULL,
    name BLOB NOT NULL,
    folded BLOB NOT NULL,
    class BLOB NOT NULL,
    last_write INTEGER NOT NULL,
    ancestry TEXT NOT NULL,
    UNIQUE(parent, folded));
CREATE TABLE IF NOT EXISTS vals(
    id INTEGER PRIMARY KEY,
    key INTEGER NOT NULL,
    name BLOB NOT NULL,
    folded BLOB NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, folded));
-- Rows of a key in rowid order: the order values were first written.
CREATE INDEX IF NOT EXISTS vals_by_key ON vals(key);
CREATE TABLE IF NOT EXISTS changes(
    seq INTEGER PRIMARY KEY,
    key INTEGER NOT NULL,
    ancestry TEXT NOT NULL,
    kind INTEGER NOT NULL);
)sql";

// Cursors kept at once; more keys enumerated side by side start over.
constexpr std::size_t kCursorsKept = 64;

Value ValueFrom(const Statement& row) {
    auto data = row.blob(2);
    return Value{row.wide(0), static_cast<DWORD>(row.integer(1)), Bytes(data.begin(), data.end())};
}

Subkey SubkeyFrom(const Statement& row) { return Subkey{row.wide(0), row.wide(1), row.integer(2)}; }

std::string ChildAncestry(const std::string& parentAncestry, KeyId id) {
    return parentAncestry + std::to_string(id) + "/";
}

}  // namespace

std::int64_t FileTimeNow() {
    constexpr std::int64_t kUnixEpochTicks = 116444736000000000;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks +
           std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

OpenLock::OpenLock(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Where we cannot write, a hive can only be read; a reader creates and
    // switches nothing, so it goes on without the lock when there is none.
    if (fd_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;
    }
    if (fd_ < 0) throw RegistryError(ERROR_CANTOPEN, "cannot create " + path);
    // As long as SQLite's own busy time-out, then report the hive busy.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            release();
            throw RegistryError(ERROR_BUSY, "registry hive " + path + " stays locked");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void OpenLock::release() {
    if (fd_ >= 0) close(fd_);  // closing drops the flock
    fd_ = -1;
}

Hive::Hive(std::string path)
    : path_(std::move(path)),
      openLock_(path_ + ".lock"),
      db_(path_, true),
      values_{"SELECT name, type, data, id FROM vals WHERE key=?1 ORDER BY id LIMIT 1 OFFSET ?2",
              "SELECT name, type, data, id FROM vals WHERE key=?1 AND id>=?2 ORDER BY id LIMIT 1",
              "SELECT name, type, data, id FROM vals WHERE key=?1 AND id>?2 ORDER BY id LIMIT 1",
              [](const Statement& row) -> Position { return row.integer(3); },
              {}},
      subkeys_{
          "SELECT name, class, last_write, folded FROM keys WHERE parent=?1 "
          "ORDER BY folded LIMIT 1 OFFSET ?2",
          "SELECT name, class, last_write, folded FROM keys WHERE parent=?1 AND folded>=?2 "
          "ORDER BY folded LIMIT 1",
          "SELECT name, class, last_write, folded FROM keys WHERE parent=?1 AND folded>?2 "
          "ORDER BY folded LIMIT 1",
          [](const Statement& row) -> Position {
              auto folded = row.blob(3);
              return Bytes(folded.begin(), folded.end());
          },
          {}} {
    // A hive we may only read is taken as it is.
    Transaction transaction(db_,
                            db_.readOnly() ? Transaction::Kind::Read : Transaction::Kind::Write);
    std::int64_t version = 0;
    {
        Query query = db_.prepare("PRAGMA user_version");
        if (query->step()) version = query->integer(0);
    }
    if (version > kSchemaVersion)
        throw RegistryError(ERROR_BADDB, "registry database " + path_ + " has a newer format");
    if (version < kSchemaVersion) {
        if (db_.readOnly())
            throw RegistryError(ERROR_ACCESS_DENIED,
                                "cannot set up read-only registry database " + path_);
        db_.execute(kSchema);
        Query insert = db_.prepare(
            "INSERT OR IGNORE INTO keys(id, parent, name, folded, class, last_write, ancestry) "
            "VALUES(?1, 0, ?2, ?2, ?2, ?3, ?4)");
        insert->bind(1, root()).bind(2, Bytes{}).bind(3, FileTimeNow());
        insert->bind(4, ChildAncestry("/", root()));
        insert->step();
        db_.execute("PRAGMA user_version=1");
    }
    transaction.commit();
    openLock_.release();
}

bool Hive::exists(KeyId key) {
    Query query = db_.prepare("SELECT 1 FROM keys WHERE id=?1");
    query->bind(1, key);
    return query->step();
}

void Hive::RequireKey(KeyId key) {
    if (!exists(key)) throw RegistryError(ERROR_KEY_DELETED, "registry key was deleted");
}

std::optional<KeyId> Hive::child(KeyId parent, const std::u16string& name) {
    Query query = db_.prepare("SELECT id FROM keys WHERE parent=?1 AND folded=?2");
    query->bind(1, parent).bind(2, FoldName(name));
    if (!query->step()) return std::nullopt;
    return query->integer(0);
}

void Hive::touch(KeyId key, std::int64_t now) {
    Query query = db_.prepare("UPDATE keys SET last_write=?2 WHERE id=?1");
    query->bind(1, key).bind(2, now);
    query->step();
}

void Hive::RecordChange(KeyId key, const std::string& ancestry, std::int64_t kind) {
    std::int64_t sequence;
    {
        Query insert = db_.prepare("INSERT INTO changes(key, ancestry, kind) VALUES(?1, ?2, ?3)");
        insert->bind(1, key).bind(2, ancestry).bind(3, kind);
        insert->step();
        sequence = sqlite3_last_insert_rowid(db_.handle());
    }
    if (sequence % 256 == 0) {
        Query trim = db_.prepare("DELETE FROM changes WHERE seq<=?1");
        trim->bind(1, sequence - kChangesKept);
        trim->step();
    }
}

std::string Hive::ancestry(KeyId key) {
    Query query = db_.prepare("SELECT ancestry FROM keys WHERE id=?1");
    query->bind(1, key);
    if (!query->step()) throw RegistryError(ERROR_KEY_DELETED, "registry key was deleted");
    return query->text(0);
}

std::optional<KeyId> Hive::FindKey(KeyId from, const std::vector<std::u16string>& path) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Read);
    RequireKey(from);
    KeyId key = from;
    for (const auto& name : path) {
        auto next = child(key, name);
        if (!next) return std::nullopt;
        key = *next;
    }
    return key;
}

std::pair<KeyId, bool> Hive::CreateKey(KeyId from, const std::vector<std::u16string>& path,
                                       const std::u16string& keyClass) {
    // Most calls open keys that exist: find them without taking the write lock.
    if (auto existing = FindKey(from, path)) return {*existing, false};
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Write);
    RequireKey(from);
    KeyId key = from;
    bool created = false;
    std::int64_t now = FileTimeNow();
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (auto next = child(key, path[i])) {
            key = *next;
            continue;
        }
        std::string parentAncestry = ancestry(key);
        KeyId id;
        {
            Query insert = db_.prepare(
                "INSERT INTO keys(parent, name, folded, class, last_write, ancestry) "
                "VALUES(?1, ?2, ?3, ?4, ?5, '')");
            insert->bind(1, key).bind(2, path[i]).bind(3, FoldName(path[i]));
            insert->bind(4, i + 1 == path.size() ? keyClass : std::u16string());
            insert->bind(5, now);
            insert->step();
            id = sqlite3_last_insert_rowid(db_.handle());
        }
        {
            Query update = db_.prepare("UPDATE keys SET ancestry=?2 WHERE id=?1");
            update->bind(1, id).bind(2, ChildAncestry(parentAncestry, id));
            update->step();
        }
        touch(key, now);
        RecordChange(key, parentAncestry, REG_NOTIFY_CHANGE_NAME);
        key = id;
        created = true;
    }
    transaction.commit();
    return {key, created};
}

LONG Hive::DeleteKey(KeyId from, const std::vector<std::u16string>& path) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Write);
    RequireKey(from);
    KeyId key = from;
    for (const auto& name : path) {
        auto next = child(key, name);
        if (!next) return ERROR_FILE_NOT_FOUND;
        key = *next;
    }
    if (key == root()) return ERROR_ACCESS_DENIED;
    {
        Query children = db_.prepare("SELECT 1 FROM keys WHERE parent=?1 LIMIT 1");
        children->bind(1, key);
        if (children->step()) return ERROR_ACCESS_DENIED;
    }
    KeyId parent;
    std::string keyAncestry;
    {
        Query query = db_.prepare("SELECT parent, ancestry FROM keys WHERE id=?1");
        query->bind(1, key);
        query->step();
        parent = query->integer(0);
        keyAncestry = query->text(1);
    }
    {
        Query values = db_.prepare("DELETE FROM vals WHERE key=?1");
        values->bind(1, key);
        values->step();
    }
    {
        Query remove = db_.prepare("DELETE FROM keys WHERE id=?1");
        remove->bind(1, key);
        remove->step();
    }
    touch(parent, FileTimeNow());
    RecordChange(parent, ancestry(parent), REG_NOTIFY_CHANGE_NAME);
    RecordChange(key, keyAncestry, kChangeKeyDeleted);
    transaction.commit();
    return ERROR_SUCCESS;
}

std::optional<Value> Hive::QueryValue(KeyId key, const std::u16string& name) {
    std::lock_guard lock(mutex_);
    {
        Query query = db_.prepare("SELECT name, type, data FROM vals WHERE key=?1 AND folded=?2");
        query->bind(1, key).bind(2, FoldName(name));
        if (query->step()) {
            auto data = query->blob(2);
            return Value{query->wide(0), static_cast<DWORD>(query->integer(1)),
                         Bytes(data.begin(), data.end())};
        }
    }
    RequireKey(key);
    return std::nullopt;
}

void Hive::SetValue(KeyId key, const std::u16string& name, DWORD type, const Bytes& data) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Write);
    std::string keyAncestry = ancestry(key);
    {
        // An existing value keeps its name's case and its place in the enumeration.
        Query upsert = db_.prepare(
            "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(key, folded) DO UPDATE SET type=excluded.type, data=excluded.data");
        upsert->bind(1, key).bind(2, name).bind(3, FoldName(name));
        upsert->bind(4, static_cast<std::int64_t>(type)).bind(5, data);
        upsert->step();
    }
    touch(key, FileTimeNow());
    RecordChange(key, keyAncestry, REG_NOTIFY_CHANGE_LAST_SET);
    transaction.commit();
}

bool Hive::DeleteValue(KeyId key, const std::u16string& name) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Write);
    std::string keyAncestry = ancestry(key);
    {
        Query remove = db_.prepare("DELETE FROM vals WHERE key=?1 AND folded=?2");
        remove->bind(1, key).bind(2, FoldName(name));
        remove->step();
    }
    if (sqlite3_changes(db_.handle()) == 0) return false;
    touch(key, FileTimeNow());
    RecordChange(key, keyAncestry, REG_NOTIFY_CHANGE_LAST_SET);
    transaction.commit();
    return true;
}

std::int64_t Hive::NewestChange() {
    Query query = db_.prepare("SELECT coalesce(max(seq), 0) FROM changes");
    query->step();
    return query->integer(0);
}

// Every write records a change row for the key whose lists it changes, so
// a key's listing still holds when none of the rows since names it. Rows
// already trimmed away could have.
bool Hive::UnchangedSince(KeyId key, std::int64_t since, std::int64_t newest) {
    if (since == newest) return true;
    Query query =
        db_.prepare("SELECT min(seq), coalesce(max(key=?2), 0) FROM changes WHERE seq>?1");
    query->bind(1, since).bind(2, key);
    query->step();
    return query->integer(0) == since + 1 && query->integer(1) == 0;
}

template <class Read>
auto Hive::ListingAt(Listing& listing, KeyId key, DWORD index, Read read)
    -> std::optional<decltype(read(std::declval<const Statement&>()))> {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Read);
    const std::int64_t newest = NewestChange();
    auto cursor = listing.cursors.find(key);
    bool continues = cursor != listing.cursors.end() &&
                     (index == cursor->second.index || index == cursor->second.index + 1) &&
                     UnchangedSince(key, cursor->second.sequence, newest);
    {
        Query query = db_.prepare(!continues                      ? listing.byIndex
                                  : index == cursor->second.index ? listing.fromPosition
                                                                  : listing.afterPosition);
        query->bind(1, key);
        if (continues) {
            std::visit([&](const auto& position) { query->bind(2, position); },
                       cursor->second.position);
        } else {
            query->bind(2, static_cast<std::int64_t>(index));
        }
        if (query->step()) {
            if (cursor == listing.cursors.end() && listing.cursors.size() >= kCursorsKept)
                listing.cursors.clear();
            Cursor& stopped = listing.cursors[key];
            stopped.index = index;
            stopped.sequence = newest;
            stopped.position = listing.positionOf(*query);
            return read(*query);
        }
    }
    listing.cursors.erase(key);
    RequireKey(key);
    return std::nullopt;
}

std::optional<Subkey> Hive::SubkeyAt(KeyId key, DWORD index) {
    return ListingAt(subkeys_, key, index, SubkeyFrom);
}

std::optional<Value> Hive::ValueAt(KeyId key, DWORD index) {
    return ListingAt(values_, key, index, ValueFrom);
}

std::vector<std::u16string> Hive::SubkeyNames(KeyId key) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Read);
    RequireKey(key);
    std::vector<std::u16string> names;
    Query query = db_.prepare("SELECT name FROM keys WHERE parent=?1 ORDER BY folded");
    query->bind(1, key);
    while (query->step()) names.push_back(query->wide(0));
    return names;
}

std::vector<std::u16string> Hive::ValueNames(KeyId key) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Read);
    RequireKey(key);
    std::vector<std::u16string> names;
    Query query = db_.prepare("SELECT name FROM vals WHERE key=?1 ORDER BY id");
    query->bind(1, key);
    while (query->step()) names.push_back(query->wide(0));
    return names;
}

KeyInfo Hive::info(KeyId key) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Read);
    KeyInfo info;
    {
        Query query = db_.prepare("SELECT class, last_write FROM keys WHERE id=?1");
        query->bind(1, key);
        if (!query->step()) throw RegistryError(ERROR_KEY_DELETED, "registry key was deleted");
        info.keyClass = query->wide(0);
        info.lastWrite = query->integer(1);
    }
    {
        Query query = db_.prepare(
            "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(class)), 0) "
            "FROM keys WHERE parent=?1");
        query->bind(1, key);
        query->step();
        info.subKeys = static_cast<DWORD>(query->integer(0));
        info.maxSubKeyLength = static_cast<DWORD>(query->integer(1) / 2);
        info.maxClassLength = static_cast<DWORD>(query->integer(2) / 2);
    }
    {
        Query query = db_.prepare(
            "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(data)), 0) "
            "FROM vals WHERE key=?1");
        query->bind(1, key);
        query->step();
        info.values = static_cast<DWORD>(query->integer(0));
        info.maxValueNameLength = static_cast<DWORD>(query->integer(1) / 2);
        info.maxValueLength = static_cast<DWORD>(query->integer(2));
    }
    return info;
}

std::int64_t Hive::WatchStart(KeyId key) {
    std::lock_guard lock(mutex_);
    RequireKey(key);
    Query query = db_.prepare("SELECT coalesce(max(seq), 0) FROM changes");
    query->step();
    return query->integer(0);
}

}  // namespace zt::registry
