/*
 * Keeps key records in a list in usage order, with a hash index from the first two keys to list
 * positions. A change takes the exclusive lock, reads the file again if the lock's change number
 * has moved, edits the list, writes the file whole and unlocks, keeping the new change number.
 * Look-ups work on memory alone and only reorder the list. The functions at the end turn operation
 * codes into calls on two static sets, one per dictionary.
 */
#include "je-engine/auxdic/keyed_set.h"

#include <cstdio>
#include <iterator>

#include "je-engine/auxdic/record_count.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/xproc_lock.h"

namespace je {
namespace {

// Two zero bytes, the big-endian text length, the end of the word, three zero bytes.
constexpr std::size_t kPriorityHeader = 8;
// The big-endian text length, then the ends of the word and of key 2.
constexpr std::size_t kMaskHeader = 4;
constexpr std::size_t kByteLimit = 255;  // ends of keys are single bytes

// The casts keep bytes above 0x7F from being sign-extended into the result.
unsigned be16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

void put_be16(std::string& out, std::size_t value) {
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value & 0xFF));
}

}  // namespace

KeyedSet::KeyedSet(Format format, int lockKind, std::int32_t openError, std::int32_t writeError)
    : format_(format), lockKind_(lockKind), openError_(openError), writeError_(writeError) {}

// The NUL keeps the parts distinct: "wor" + "dnoun" and "word" + "noun" would otherwise share a
// bucket.
std::string KeyedSet::bucket_key(const std::string& word, const std::string& key2) {
    return word + '\0' + key2;
}

void KeyedSet::clear() {
    entries_.clear();
    index_.clear();
}

void KeyedSet::add_front(Entry entry) {
    // Built before the entry is moved away.
    const std::string key = bucket_key(entry.word, entry.key2);
    entries_.push_front(std::move(entry));
    index_.emplace(key, entries_.begin());
}

// Several entries can share a bucket and differ in key 3, so the index element is matched by its
// iterator. It goes first, since the bucket key is read from the entry itself.
void KeyedSet::erase(Entries::iterator entry) {
    auto [first, last] = index_.equal_range(bucket_key(entry->word, entry->key2));
    for (auto it = first; it != last; ++it) {
        if (it->second == entry) {
            index_.erase(it);
            break;
        }
    }
    entries_.erase(entry);
}

// With anyKey3 the first entry the index yields is taken, which need not be the most recently used
// of its bucket.
KeyedSet::Entries::iterator KeyedSet::find(const std::string& word, const std::string& key2,
                                           const std::string& key3, bool anyKey3) {
    auto [first, last] = index_.equal_range(bucket_key(word, key2));
    for (auto it = first; it != last; ++it)
        if (anyKey3 || it->second->key3 == key3) return it->second;
    return entries_.end();
}

// Replaces the entries with those of the file at path_; the callers hold the lock. Only an
// unreadable file is an error: a missing one, or one with nothing before the trailer, leaves the
// set empty.
std::int32_t KeyedSet::read_file() {
    clear();
    std::string bytes;
    bool missing = false;
    if (!read_engine_path(path_, bytes, &missing)) {
        if (missing) return 0;  // no file yet: an empty dictionary
        engine_error_set(openError_);
        return openError_;
    }
    if (bytes.size() <= kRecordCountSize) return 0;
    const std::size_t end = bytes.size() - kRecordCountSize;
    const unsigned count = ReadRecordCount(bytes);
    const std::size_t header = format_ == Format::Priority ? kPriorityHeader : kMaskHeader;
    std::vector<Entry> read;
    for (std::size_t at = 0; at + header <= end;) {
        const std::size_t length =
            format_ == Format::Priority ? be16(bytes, at + 2) : be16(bytes, at);
        const std::size_t end1 =
            static_cast<unsigned char>(bytes[at + (format_ == Format::Priority ? 4 : 2)]);
        // A priority record has no third key, so key 2 runs to the end of the text.
        const std::size_t end2 =
            format_ == Format::Priority ? length : static_cast<unsigned char>(bytes[at + 3]);
        // Stops at the first record that is empty, runs into the trailer or has its ends out of
        // order, as when the length is 2 but the word ends at 5. The records before it are kept.
        if (length == 0 || at + header + length > end || end1 > end2 || end2 > length) break;
        const std::string text = bytes.substr(at + header, length);
        // "wordnounc1" with ends 4 and 8 gives "word", "noun" and "c1".
        read.push_back({text.substr(0, end1), text.substr(end1, end2 - end1), text.substr(end2)});
        at += header + length;
    }
    // The file lists the most recent first; adding at the front reverses.
    for (auto it = read.rbegin(); it != read.rend(); ++it) add_front(std::move(*it));
    // The count is only a check: a mismatch is reported in verbose mode and the entries read stay.
    if (read.size() != count && engine_state().verbose)
        std::fprintf(stderr, format_ == Format::Priority ? "priodic. (entry number error)\n"
                                                         : "maskdic. (entry number error)\n");
    return 0;
}

// Writes in list order, so reorderings made by look-ups since the last write reach the file here
// too.
bool KeyedSet::write_file() const {
    std::string bytes;
    for (const Entry& e : entries_) {
        const std::size_t length = e.word.size() + e.key2.size() + e.key3.size();
        if (format_ == Format::Priority) {
            bytes.append(2, '\0');
            put_be16(bytes, length);
            // Fits in a byte because Change refuses a word and key 2 of more than 255 bytes
            // together.
            bytes.push_back(static_cast<char>(e.word.size()));
            bytes.append(3, '\0');
        } else {
            put_be16(bytes, length);
            bytes.push_back(static_cast<char>(e.word.size()));
            bytes.push_back(static_cast<char>(e.word.size() + e.key2.size()));
        }
        bytes += e.word + e.key2 + e.key3;
    }
    AppendRecordCount(bytes, entries_.size());
    return replace_engine_file(path_, bytes);
}

// On 0 the lock is held and the caller must release it and reset held_. On -1 it was not obtained;
// on 1 the file could not be read again and the lock is already released.
int KeyedSet::lock_and_catch_up(bool write) {
    long version = 0;
    if (held_ || xproc_lock_versioned(lockKind_, path_, write ? 1 : 0, &version) != 0) {
        engine_error_set(kErrorLocked);
        return -1;
    }
    held_ = true;
    // Reading again drops any usage order not yet written. If it fails, changeNumber_ keeps its
    // old value, so the next call tries again.
    if (changeNumber_ > 0 && version > changeNumber_ && read_file() != 0) {
        xproc_unlock(lockKind_, path_, write ? 1 : 0);
        held_ = false;
        return 1;
    }
    changeNumber_ = version;
    return 0;
}

std::int32_t KeyedSet::Open(const std::string& path) {
    Close();
    path_ = path;
    long version = 0;
    if (xproc_lock_versioned(lockKind_, path_, 0, &version) != 0) {
        engine_error_set(kErrorLocked);
        return kErrorLocked;
    }
    const std::int32_t read = read_file();
    std::int32_t result = read;
    if (xproc_unlock_versioned(lockKind_, path_, 0, &version) != 0) {
        engine_error_set(kErrorLocked);
        // A read error takes precedence over a failed unlock.
        result = result ? result : kErrorLocked;
    }
    changeNumber_ = version;
    if (read != 0) clear();
    return result;
}

void KeyedSet::Close() {
    // The lock record is found by path, so it goes before path_ is cleared. A set that was never
    // opened has none.
    if (!path_.empty()) xproc_lock_record_remove(lockKind_, path_);
    clear();
    path_.clear();
    held_ = false;
    changeNumber_ = 0;
}

// Holds the shared lock just long enough to catch up. A closed set has nothing to refresh and
// gives 0.
int KeyedSet::Refresh() {
    if (path_.empty()) return 0;
    if (const int caught = lock_and_catch_up(false)) return caught < 0 ? -1 : 1;
    long version = 0;
    const bool released = xproc_unlock_versioned(lockKind_, path_, 0, &version) == 0;
    held_ = false;
    if (!released) {
        engine_error_set(kErrorLocked);
        return -1;
    }
    changeNumber_ = version;
    return 0;
}

int KeyedSet::Change(bool add, const std::string& word, const std::string& key2,
                     const std::string& key3) {
    if (path_.empty()) {
        engine_error_set(kErrorLocked);
        return -1;
    }
    // Checked before locking, so a refused change touches nothing: a word of 200 bytes with a key
    // 2 of 56 makes 256 and fails. Key 3 needs no end byte, as it ends with the record.
    if (word.size() > kByteLimit || word.size() + key2.size() > kByteLimit) {
        engine_error_set(400);
        return -1;
    }
    if (const int caught = lock_and_catch_up(true)) return caught < 0 ? -1 : 1;
    int result = 0;
    bool changed = false;
    // Searched after catching up, so that another process's additions and deletions count.
    const auto found = find(word, key2, key3, false);
    if (add && found != entries_.end()) {
        // Adding a present entry only moves it to the front, with no write. Splicing keeps list
        // iterators valid, so index_ needs no update.
        entries_.splice(entries_.begin(), entries_, found);
    } else if (add) {
        // The last entry is the least recently used; dropping it first keeps a full set at 1000.
        if (entries_.size() >= kKeyedSetCapacity) erase(std::prev(entries_.end()));
        add_front({word, key2, key3});
        changed = true;
    } else if (found != entries_.end()) {
        erase(found);
        changed = true;
    }
    // A failed write still goes on to the unlock, so the exclusive lock is not left held.
    if (changed && !write_file()) {
        engine_error_set(writeError_);
        result = -1;
    }
    long version = 0;
    if (xproc_unlock_versioned(lockKind_, path_, 1, &version) != 0) {
        engine_error_set(kErrorLocked);
        result = -1;
    }
    held_ = false;
    // The number from the unlock covers this change; with the older one, the next call would take
    // it for another process's and read the file again.
    changeNumber_ = version;
    return result;
}

// Takes no lock and reads no file, so another process's change shows only after Refresh or Change
// has caught up.
int KeyedSet::look_up(const std::string& word, const std::string& key2, const std::string& key3,
                      bool anyKey3) {
    const auto found = find(word, key2, key3, anyKey3);
    if (found == entries_.end()) return 0;
    entries_.splice(entries_.begin(), entries_, found);
    return 1;
}

namespace {

KeyedSet& priority_set() {
    static KeyedSet set(KeyedSet::Format::Priority, kLockPriorityDic, 231, 416);
    return set;
}

KeyedSet& mask_set() {
    static KeyedSet set(KeyedSet::Format::Mask, kLockMaskDic, 312, 413);
    return set;
}

// A null key counts as empty; std::string must not be built from a null pointer.
std::string text(const char* key) { return key ? key : ""; }

}  // namespace

std::int32_t pri_dic_open(const std::string& path) { return priority_set().Open(path); }
void pri_dic_close() { priority_set().Close(); }

int pri_dic_op(int op, const char* word, const char* pos) {
    switch (op) {
        case 1:
        case 2:
            // Change and Refresh give 1 when the file could not be read again; callers here see
            // that as -1 too.
            return priority_set().Change(op == 1, text(word), text(pos), "") == 0 ? 0 : -1;
        case 3:
            return priority_set().look_up(text(word), text(pos), "", false);
        case 4:
            return priority_set().Refresh() == 0 ? 0 : -1;
        default:
            return -1;
    }
}

std::int32_t mask_dic_open() {
    std::string found;
    // The result is ignored on purpose of a first run: with no file yet, the set opens empty on
    // the path put in found, and the first add creates the file.
    engine_file_exists_kind("jemask.dic", found, kUserDir);
    return mask_set().Open(found);
}

void mask_dic_close() { mask_set().Close(); }

int mask_dic_op(const char* word, const char* key2, const char* key3, int op) {
    switch (op) {
        case 2:
        case 3:
            return mask_set().Change(op == 2, text(word), text(key2), text(key3)) == 0 ? 0 : -1;
        case 4:
        case 5:
            // Op 4 ignores key 3, so it may be null there; op 5 compares it.
            return mask_set().look_up(text(word), text(key2), text(key3), op == 4);
        case 6:
            return mask_set().Refresh() == 0 ? 0 : -1;
        default:
            return -1;
    }
}

}  // namespace je
