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
    auto data = row.Blob(2);
    return Value{row.Wide(0), static_cast<DWORD>(row.Integer(1)), Bytes(data.begin(), data.end())};
}

Subkey SubkeyFrom(const Statement& row) { return Subkey{row.Wide(0), row.Wide(1), row.Integer(2)}; }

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
              [](const Statement& row) -> Position { return row.Integer(3); },
              {}},
      subkeys_{
          "SELECT name, class, last_write, folded FROM keys WHERE parent=?1 "
          "ORDER BY folded LIMIT 1 OFFSET ?2",
          "SELECT name, class, last_write, folded FROM keys WHERE parent=?1 AND folded>=?2 "
          "ORDER BY folded LIMIT 1",
          "SELECT name, class, last_write, folded FROM keys WHERE parent=?1 AND folded>?2 "
          "ORDER BY folded LIMIT 1",
          [](const Statement& row) -> Position {
              auto folded = row.Blob(3);
              return Bytes(folded.begin(), folded.end());
          },
          {}} {
    // A hive we may only read is taken as it is.
    Transaction transaction(db_,
                            db_.readOnly() ? Transaction::Kind::Read : Transaction::Kind::Write);
    std::int64_t version = 0;
    {
        Query query = db_.Prepare("PRAGMA user_version");
        if (query->Step()) version = query->Integer(0);
    }
    if (version > kSchemaVersion)
        throw RegistryError(ERROR_BADDB, "registry database " + path_ + " has a newer format");
    if (version < kSchemaVersion) {
        if (db_.readOnly())
            throw RegistryError(ERROR_ACCESS_DENIED,
                                "cannot set up read-only registry database " + path_);
        db_.Execute(kSchema);
        Query insert = db_.Prepare(
            "INSERT OR IGNORE INTO keys(id, parent, name, folded, class, last_write, ancestry) "
            "VALUES(?1, 0, ?2, ?2, ?2, ?3, ?4)");
        insert->Bind(1, Root()).Bind(2, Bytes{}).Bind(3, FileTimeNow());
        insert->Bind(4, ChildAncestry("/", Root()));
        insert->Step();
        db_.Execute("PRAGMA user_version=1");
    }
    transaction.Commit();
    openLock_.release();
}

bool Hive::Exists(KeyId key) {
    Query query = db_.Prepare("SELECT 1 FROM keys WHERE id=?1");
    query->Bind(1, key);
    return query->Step();
}

void Hive::RequireKey(KeyId key) {
    if (!Exists(key)) throw RegistryError(ERROR_KEY_DELETED, "registry key was deleted");
}

std::optional<KeyId> Hive::Child(KeyId parent, const std::u16string& name) {
    Query query = db_.Prepare("SELECT id FROM keys WHERE parent=?1 AND folded=?2");
    query->Bind(1, parent).Bind(2, FoldName(name));
    if (!query->Step()) return std::nullopt;
    return query->Integer(0);
}

void Hive::Touch(KeyId key, std::int64_t now) {
    Query query = db_.Prepare("UPDATE keys SET last_write=?2 WHERE id=?1");
    query->Bind(1, key).Bind(2, now);
    query->Step();
}

void Hive::RecordChange(KeyId key, const std::string& ancestry, std::int64_t kind) {
    std::int64_t sequence;
    {
        Query insert = db_.Prepare("INSERT INTO changes(key, ancestry, kind) VALUES(?1, ?2, ?3)");
        insert->Bind(1, key).Bind(2, ancestry).Bind(3, kind);
        insert->Step();
        sequence = sqlite3_last_insert_rowid(db_.Handle());
    }
    if (sequence % 256 == 0) {
        Query trim = db_.Prepare("DELETE FROM changes WHERE seq<=?1");
        trim->Bind(1, sequence - kChangesKept);
        trim->Step();
    }
}

std::string Hive::Ancestry(KeyId key) {
    Query query = db_.Prepare("SELECT ancestry FROM keys WHERE id=?1");
    query->Bind(1, key);
    if (!query->Step()) throw RegistryError(ERROR_KEY_DELETED, "registry key was deleted");
    return query->Text(0);
}

std::optional<KeyId> Hive::FindKey(KeyId from, const std::vector<std::u16string>& path) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Read);
    RequireKey(from);
    KeyId key = from;
    for (const auto& name : path) {
        auto next = Child(key, name);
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
        if (auto next = Child(key, path[i])) {
            key = *next;
            continue;
        }
        std::string parentAncestry = Ancestry(key);
        KeyId id;
        {
            Query insert = db_.Prepare(
                "INSERT INTO keys(parent, name, folded, class, last_write, ancestry) "
                "VALUES(?1, ?2, ?3, ?4, ?5, '')");
            insert->Bind(1, key).Bind(2, path[i]).Bind(3, FoldName(path[i]));
            insert->Bind(4, i + 1 == path.size() ? keyClass : std::u16string());
            insert->Bind(5, now);
            insert->Step();
            id = sqlite3_last_insert_rowid(db_.Handle());
        }
        {
            Query update = db_.Prepare("UPDATE keys SET ancestry=?2 WHERE id=?1");
            update->Bind(1, id).Bind(2, ChildAncestry(parentAncestry, id));
            update->Step();
        }
        Touch(key, now);
        RecordChange(key, parentAncestry, REG_NOTIFY_CHANGE_NAME);
        key = id;
        created = true;
    }
    transaction.Commit();
    return {key, created};
}

LONG Hive::DeleteKey(KeyId from, const std::vector<std::u16string>& path) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Write);
    RequireKey(from);
    KeyId key = from;
    for (const auto& name : path) {
        auto next = Child(key, name);
        if (!next) return ERROR_FILE_NOT_FOUND;
        key = *next;
    }
    if (key == Root()) return ERROR_ACCESS_DENIED;
    {
        Query children = db_.Prepare("SELECT 1 FROM keys WHERE parent=?1 LIMIT 1");
        children->Bind(1, key);
        if (children->Step()) return ERROR_ACCESS_DENIED;
    }
    KeyId parent;
    std::string keyAncestry;
    {
        Query query = db_.Prepare("SELECT parent, ancestry FROM keys WHERE id=?1");
        query->Bind(1, key);
        query->Step();
        parent = query->Integer(0);
        keyAncestry = query->Text(1);
    }
    {
        Query values = db_.Prepare("DELETE FROM vals WHERE key=?1");
        values->Bind(1, key);
        values->Step();
    }
    {
        Query remove = db_.Prepare("DELETE FROM keys WHERE id=?1");
        remove->Bind(1, key);
        remove->Step();
    }
    Touch(parent, FileTimeNow());
    RecordChange(parent, Ancestry(parent), REG_NOTIFY_CHANGE_NAME);
    RecordChange(key, keyAncestry, kChangeKeyDeleted);
    transaction.Commit();
    return ERROR_SUCCESS;
}

std::optional<Value> Hive::QueryValue(KeyId key, const std::u16string& name) {
    std::lock_guard lock(mutex_);
    {
        Query query = db_.Prepare("SELECT name, type, data FROM vals WHERE key=?1 AND folded=?2");
        query->Bind(1, key).Bind(2, FoldName(name));
        if (query->Step()) {
            auto data = query->Blob(2);
            return Value{query->Wide(0), static_cast<DWORD>(query->Integer(1)),
                         Bytes(data.begin(), data.end())};
        }
    }
    RequireKey(key);
    return std::nullopt;
}

void Hive::SetValue(KeyId key, const std::u16string& name, DWORD type, const Bytes& data) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Write);
    std::string keyAncestry = Ancestry(key);
    {
        // An existing value keeps its name's case and its place in the enumeration.
        Query upsert = db_.Prepare(
            "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(key, folded) DO UPDATE SET type=excluded.type, data=excluded.data");
        upsert->Bind(1, key).Bind(2, name).Bind(3, FoldName(name));
        upsert->Bind(4, static_cast<std::int64_t>(type)).Bind(5, data);
        upsert->Step();
    }
    Touch(key, FileTimeNow());
    RecordChange(key, keyAncestry, REG_NOTIFY_CHANGE_LAST_SET);
    transaction.Commit();
}

bool Hive::DeleteValue(KeyId key, const std::u16string& name) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Write);
    std::string keyAncestry = Ancestry(key);
    {
        Query remove = db_.Prepare("DELETE FROM vals WHERE key=?1 AND folded=?2");
        remove->Bind(1, key).Bind(2, FoldName(name));
        remove->Step();
    }
    if (sqlite3_changes(db_.Handle()) == 0) return false;
    Touch(key, FileTimeNow());
    RecordChange(key, keyAncestry, REG_NOTIFY_CHANGE_LAST_SET);
    transaction.Commit();
    return true;
}

std::int64_t Hive::NewestChange() {
    Query query = db_.Prepare("SELECT coalesce(max(seq), 0) FROM changes");
    query->Step();
    return query->Integer(0);
}

// Every write records a change row for the key whose lists it changes, so
// a key's listing still holds when none of the rows since names it. Rows
// already trimmed away could have.
bool Hive::UnchangedSince(KeyId key, std::int64_t since, std::int64_t newest) {
    if (since == newest) return true;
    Query query =
        db_.Prepare("SELECT min(seq), coalesce(max(key=?2), 0) FROM changes WHERE seq>?1");
    query->Bind(1, since).Bind(2, key);
    query->Step();
    return query->Integer(0) == since + 1 && query->Integer(1) == 0;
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
        Query query = db_.Prepare(!continues                      ? listing.byIndex
                                  : index == cursor->second.index ? listing.fromPosition
                                                                  : listing.afterPosition);
        query->Bind(1, key);
        if (continues) {
            std::visit([&](const auto& position) { query->Bind(2, position); },
                       cursor->second.position);
        } else {
            query->Bind(2, static_cast<std::int64_t>(index));
        }
        if (query->Step()) {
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
    Query query = db_.Prepare("SELECT name FROM keys WHERE parent=?1 ORDER BY folded");
    query->Bind(1, key);
    while (query->Step()) names.push_back(query->Wide(0));
    return names;
}

std::vector<std::u16string> Hive::ValueNames(KeyId key) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Read);
    RequireKey(key);
    std::vector<std::u16string> names;
    Query query = db_.Prepare("SELECT name FROM vals WHERE key=?1 ORDER BY id");
    query->Bind(1, key);
    while (query->Step()) names.push_back(query->Wide(0));
    return names;
}

KeyInfo Hive::Info(KeyId key) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_, Transaction::Kind::Read);
    KeyInfo info;
    {
        Query query = db_.Prepare("SELECT class, last_write FROM keys WHERE id=?1");
        query->Bind(1, key);
        if (!query->Step()) throw RegistryError(ERROR_KEY_DELETED, "registry key was deleted");
        info.keyClass = query->Wide(0);
        info.lastWrite = query->Integer(1);
    }
    {
        Query query = db_.Prepare(
            "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(class)), 0) "
            "FROM keys WHERE parent=?1");
        query->Bind(1, key);
        query->Step();
        info.subKeys = static_cast<DWORD>(query->Integer(0));
        info.maxSubKeyLength = static_cast<DWORD>(query->Integer(1) / 2);
        info.maxClassLength = static_cast<DWORD>(query->Integer(2) / 2);
    }
    {
        Query query = db_.Prepare(
            "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(data)), 0) "
            "FROM vals WHERE key=?1");
        query->Bind(1, key);
        query->Step();
        info.values = static_cast<DWORD>(query->Integer(0));
        info.maxValueNameLength = static_cast<DWORD>(query->Integer(1) / 2);
        info.maxValueLength = static_cast<DWORD>(query->Integer(2));
    }
    return info;
}

std::int64_t Hive::WatchStart(KeyId key) {
    std::lock_guard lock(mutex_);
    RequireKey(key);
    Query query = db_.Prepare("SELECT coalesce(max(seq), 0) FROM changes");
    query->Step();
    return query->Integer(0);
}

}  // namespace zt::registry
