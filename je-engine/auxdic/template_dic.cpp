/*
 * Keeps each open template dictionary as a list of entries in order of use, most recent first,
 * with hash buckets of iterators to find them by W and P. tem_open_all reads the main file into
 * the first slot and the optional ones after it. dictem_apply then works on these lists in memory;
 * the files are written by tem_dic_close, which flushing and refreshing reach through reopen.
 * Entries added since the reading carry kFresh and those taken out go to a removed list, and
 * merge_write needs both when another process has rewritten the file.
 */
#include "je-engine/auxdic/template_dic.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <string_view>

#include "je-engine/auxdic/record_count.h"
#include "je-engine/auxdic/template_records.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/xproc_lock.h"

namespace je {
namespace {

constexpr std::uint16_t kKind0 = 1;
constexpr std::uint16_t kKind1 = 2;
constexpr std::uint16_t kRegistered = 4;
constexpr std::uint16_t kHidden = 8;
// Marks an entry added since the file was read. It is written to the file like the other flags, so
// tem_dic_open clears it to make what it reads count as old.
constexpr std::uint16_t kFresh = 16;
constexpr std::size_t kBuckets = 8192;
constexpr std::size_t kListPerDictionary = 100;
constexpr std::size_t kMainPathLimit = 200;
constexpr std::int32_t kErrorTemRead = 230;
constexpr std::int32_t kErrorTemWrite = 417;

using Entry = TemplateRecord;

std::optional<Entry> make_entry(std::uint16_t flags, std::string_view w, std::string_view p,
                                std::string_view t, std::string_view c, std::string_view x) {
    // The ends are running sums kept in one byte each, so W, P, T and C together may take at most
    // 255 bytes; X is limited only by the whole text. For word, noun, target and cd the ends are
    // 4, 8, 14 and 16.
    const std::size_t e1 = w.size(), e2 = e1 + p.size(), e3 = e2 + t.size(), e4 = e3 + c.size();
    if (e4 > 255 || e4 + x.size() >= kTemplateTextLimit) return std::nullopt;
    Entry entry;
    entry.flags = flags;
    entry.text = std::string(w) + std::string(p) + std::string(t) + std::string(c) + std::string(x);
    entry.ends[0] = static_cast<std::uint8_t>(e1);
    entry.ends[1] = static_cast<std::uint8_t>(e2);
    entry.ends[2] = static_cast<std::uint8_t>(e3);
    entry.ends[3] = static_cast<std::uint8_t>(e4);
    return entry;
}

std::size_t bucket_of(std::string_view w, std::string_view p) {
    std::uint32_t h = 0;
    for (unsigned char b : p) h = 3 * h + b;
    for (unsigned char b : w) h = 5 * h + b;
    // The 32-bit product shifted right by 19 leaves 13 bits, 0 to 8191, which must agree with
    // kBuckets.
    return static_cast<std::uint32_t>(h * 0x9E3779B9u) >> 19;
}

bool word_pos_match(const Entry& e, std::string_view w, std::string_view p) {
    if (w != e.Field(1)) return false;
    if (p.size() == e.Field(2).size()) return p == e.Field(2);
    return p.starts_with("v") && std::string_view(e.text).substr(e.ends[0]) == "v";
}

// A star counts only in the entry and only when the lengths differ. An entry with T and C both *
// matches apple and nn, but not a and nn: a is as long as *, so the two are compared as they
// stand. When T has the entry's length, C must be equal and its star is not tried.
bool key_match(const Entry& e, std::string_view w, std::string_view p, std::string_view t,
               std::string_view c) {
    if (!word_pos_match(e, w, p)) return false;
    if (t.size() == e.Field(3).size()) return t == e.Field(3) && c == e.Field(4);
    if (!e.Field(3).starts_with("*")) return false;
    if (c.size() == e.Field(4).size()) return c == e.Field(4);
    return e.Field(4).starts_with("*");
}

// A target-word line: the English word up to TAB or LF, the code of
// lower-case letters after the TAB.
bool parse_target_line(std::string_view text, std::string& word, std::string& code) {
    if (text.empty()) return false;
    const std::size_t end = text.find_first_of("\t\n");
    word.assign(text.substr(0, end));
    code.clear();
    if (end != std::string_view::npos && text[end] == '\t')
        for (std::size_t i = end + 1; i < text.size() && text[i] >= 'a' && text[i] <= 'z'; ++i)
            code.push_back(text[i]);
    return true;
}

// Compares only word and code, so what follows the code makes no difference: better TAB cd 0x02
// more equals better TAB cd. An empty X equals only another empty X, since an empty line does not
// parse.
bool translation_equal(const Entry& e, std::string_view x) {
    if (e.Field(5).empty()) return x.empty();
    std::string w1, c1, w2, c2;
    if (!parse_target_line(x, w1, c1) || !parse_target_line(e.Field(5), w2, c2)) return false;
    return w1 == w2 && c1 == c2;
}

using Entries = std::list<Entry>;

// The buckets hold iterators into usage_, which stay valid because a std::list does not move its
// nodes, even when splice carries one to removed_. A copy of the store would hold iterators into
// the source's list.
class TemplateStore {
  public:
    TemplateStore() : buckets_(kBuckets) {}

    Entries& Usage() { return usage_; }
    const Entries& Removed() const { return removed_; }
    std::size_t size() const { return usage_.size(); }
    bool contentChanged = false;
    // Set by adding, taking out and also by a look-up, which changes the order of use;
    // tem_dic_close writes nothing while it is false. A look-up leaves contentChanged alone, so it
    // does not make tem_flush_modified reopen the dictionary.
    bool saveNeeded = false;

    std::vector<Entries::iterator>& Chain(std::string_view w, std::string_view p) {
        return buckets_[bucket_of(w, p)];
    }
    // File order is order of use, so reading appends: the first record becomes the most recent
    // entry.
    void append(Entry entry) {
        usage_.push_back(std::move(entry));
        chain_of(usage_.back()).push_back(std::prev(usage_.end()));
    }
    void add_front(Entry entry) {
        usage_.push_front(std::move(entry));
        auto& chain = chain_of(usage_.front());
        chain.insert(chain.begin(), usage_.begin());
    }
    // Takes an entry out to the removed list.
    void Remove(Entries::iterator entry) {
        auto& chain = chain_of(*entry);
        std::erase(chain, entry);
        // The entry is kept, not destroyed: merge_write compares the other process's records with
        // this list to leave out what was deleted here.
        removed_.splice(removed_.end(), usage_, entry);
        contentChanged = saveNeeded = true;
    }
    bool remove_least_recent() {
        auto tail = std::prev(usage_.end());
        auto& chain = chain_of(*tail);
        if (std::find(chain.begin(), chain.end(), tail) == chain.end()) return false;
        Remove(tail);
        return true;
    }
    // Moves the entry in the list alone. The bucket order stays, so look_up may call this while it
    // walks a chain.
    void Touch(Entries::iterator entry) { usage_.splice(usage_.begin(), usage_, entry); }

  private:
    std::vector<Entries::iterator>& chain_of(const Entry& e) {
        return buckets_[bucket_of(e.Field(1), e.Field(2))];
    }
    Entries usage_;
    Entries removed_;
    std::vector<std::vector<Entries::iterator>> buckets_;
};

struct Slot {
    std::string path;
    long changeNumber = 0;
    TemplateStore store;
};

std::vector<std::unique_ptr<Slot>>& slots() {
    static std::vector<std::unique_ptr<Slot>> open;
    return open;
}

// The records of a template file, with the trailer's count; false when the
// file cannot be read.
struct FileRecords {
    std::vector<Entry> entries;
    unsigned count = 0;
};

bool read_records(const std::string& path, FileRecords& out, bool& missing) {
    std::string bytes;
    // A missing file is a success without records, so opening one gives an empty dictionary; the
    // flag lets merge_write treat it as an error instead.
    if (!read_engine_path(path, bytes, &missing)) return missing;
    TemplateRecords parsed = ParseTemplateRecords(bytes);
    out.entries = std::move(parsed.records);
    out.count = parsed.count;
    return true;
}

template <class Range>
bool write_records(const std::string& path, const Range& entries, std::size_t count) {
    std::string bytes;
    for (const Entry& e : entries) AppendTemplateRecord(bytes, e);
    AppendRecordCount(bytes, count);
    return replace_engine_file(path, bytes);
}

void count_warning(const FileRecords& records, std::size_t read) {
    if (read != records.count) std::fputs("Warning: temdic (entry number error)\n", stderr);
}

std::int32_t fail(std::int32_t code) {
    engine_error_set(code);
    return code;
}

std::int32_t tem_dic_open(const std::string& path, std::unique_ptr<Slot>& slot) {
    slot = std::make_unique<Slot>();
    slot->path = path;
    // The change number is taken under the same lock as the contents, so a greater number at
    // closing means a write after this reading.
    if (xproc_lock_versioned(kLockTemplateDic, path, 0, &slot->changeNumber) != 0) {
        slot.reset();
        return fail(kErrorLocked);
    }
    FileRecords records;
    bool missing = false;
    const bool read = read_records(path, records, missing);
    xproc_unlock(kLockTemplateDic, path, 0);
    if (!read) {
        slot.reset();
        return fail(kErrorTemRead);
    }
    if (!missing && engine_state().verbose) std::printf("Opened %s\n", path.c_str());
    std::size_t taken = 0;
    for (Entry& e : records.entries) {
        if (taken == kTemplateCapacity) {
            std::fputs("temdic to read contains too many data. Some data are ignored.\n", stderr);
            break;
        }
        e.flags &= static_cast<std::uint16_t>(~kFresh);
        slot->store.append(std::move(e));
        ++taken;
    }
    if (!missing) count_warning(records, records.entries.size());
    return 0;
}

// Writes the file with this process's changes merged into what another
// process wrote since it was read.
std::int32_t merge_write(Slot& slot) {
    FileRecords records;
    bool missing = false;
    if (!read_records(slot.path, records, missing) || missing) return fail(kErrorTemRead);
    std::vector<Entry> output;
    // This process's additions go first, which makes them the most recent entries at the next
    // opening.
    for (const Entry& e : slot.store.Usage())
        if (e.flags & kFresh) output.push_back(e);
    for (Entry& r : records.entries) {
        bool decided = false;
        bool keep = false;
        // An entry here that is not fresh was in the file when it was read, so the file's record
        // stays. A fresh entry with another text hides a registered record: with new TAB c added
        // here, a record old TAB c with flags 6 is written with 14. In the remaining cases a fresh
        // entry decides nothing and the search goes on.
        for (auto it : slot.store.Chain(r.Field(1), r.Field(2))) {
            if (!key_match(*it, r.Field(1), r.Field(2), r.Field(3), r.Field(4))) continue;
            if (!(it->flags & kFresh)) {
                decided = keep = true;
            } else if ((r.flags & kRegistered) && it->Field(5) != r.Field(5)) {
                r.flags |= kHidden;
                decided = keep = true;
            }
            if (decided) break;
        }
        // An undecided record is dropped if its key and translation match an entry taken out here;
        // otherwise it is not this process's to delete and is kept.
        if (!decided) {
            keep = true;
            for (const Entry& gone : slot.store.Removed())
                if (key_match(gone, r.Field(1), r.Field(2), r.Field(3), r.Field(4)) &&
                    translation_equal(gone, r.Field(5)))
                    keep = false;
        }
        if (keep) output.push_back(std::move(r));
    }
    // Moving records out leaves the vector's size as it was, so it still tells how many were read.
    count_warning(records, records.entries.size());
    return write_records(slot.path, output, output.size()) ? 0 : fail(kErrorTemWrite);
}

// Writes back when needed and forgets the dictionary; on a lock failure the
// slot stays.
std::int32_t tem_dic_close(std::unique_ptr<Slot>& slot) {
    if (!slot->store.saveNeeded) {
        xproc_lock_record_remove(kLockTemplateDic, slot->path);
        slot.reset();
        return 0;
    }
    long version = 0;
    // The lock is held from the comparison of change numbers to the end of the write, so that no
    // other process that takes it can write in between.
    if (xproc_lock_versioned(kLockTemplateDic, slot->path, 1, &version) != 0)
        return fail(kErrorLocked);
    std::int32_t result = 0;
    if (version > slot->changeNumber)
        result = merge_write(*slot);
    else if (!write_records(slot->path, slot->store.Usage(), slot->store.size()))
        result = fail(kErrorTemWrite);
    xproc_unlock(kLockTemplateDic, slot->path, 1);
    xproc_lock_record_remove(kLockTemplateDic, slot->path);
    // After a failed write the slot is released as well and its changes are gone; only a lock
    // failure leaves them in memory.
    slot.reset();
    return result;
}

std::int32_t reopen(std::unique_ptr<Slot>& slot) {
    // Closing frees the slot and its path with it, hence the copy. After an error the slot is null
    // unless the lock failed at closing, so the callers erase null slots afterwards.
    const std::string path = slot->path;
    if (const std::int32_t closed = tem_dic_close(slot)) return closed;
    return tem_dic_open(path, slot);
}

// ---- One dictionary's operations ----

int add(TemplateStore& store, std::string_view w, std::string_view p, std::string_view t,
        std::string_view c, std::string_view x, std::int16_t kind) {
    const std::uint16_t flags = kind == 0 ? kKind0 : kind == 1 ? kKind1 : kKind1 | kRegistered;
    std::optional<Entry> entry = make_entry(flags | kFresh, w, p, t, c, x);
    if (!entry || kind < 0 || kind > 2) return -1;
    const auto chain = store.Chain(w, p);  // a copy: removal changes the chain
    for (auto it : chain) {
        if (!key_match(*it, w, p, t, c)) continue;
        // A registered entry with another translation survives hidden: old TAB c of kind 2 stays
        // when new TAB c is added. An equal translation or an unregistered entry makes way.
        if (translation_equal(*it, x) || !(it->flags & kRegistered))
            store.Remove(it);
        else
            it->flags |= kHidden;
    }
    // Counted after the removals, so replacing an entry in a full store pushes out no other.
    if (store.size() >= kTemplateCapacity && !store.remove_least_recent()) return -1;
    store.add_front(std::move(*entry));
    store.contentChanged = store.saveNeeded = true;
    return 0;
}

int look_up(TemplateStore& store, int type, std::string_view w, std::string_view p,
            std::string_view t, std::string_view c, std::string* x, std::int16_t* kind) {
    for (auto it : store.Chain(w, p)) {
        if (!key_match(*it, w, p, t, c) || (it->flags & kHidden)) continue;
        store.Touch(it);
        store.saveNeeded = true;
        if (x) *x = it->template_text();
        if (kind) {
            // An entry added as kind 2 has flags 6: type 12 reports it as 2 and type 3 as 1.
            if (it->flags & kKind0)
                *kind = 0;
            else if (type == 12 && (it->flags & kRegistered))
                *kind = 2;
            else if (it->flags & (kKind1 | kRegistered))
                *kind = 1;
        }
        return 1;
    }
    return 0;
}

// Type 2 takes out the first entry with the whole key and translation and returns 0, found or not.
// The other types go by W and P: 4 accepts any translation, 9 and 11 only an equal one, and a
// registered entry is hidden by 4 and 9 but taken out by 11. They return 1, which tells
// dictem_apply to go on to the next dictionary.
int remove_matching(TemplateStore& store, int type, std::string_view w, std::string_view p,
                    std::string_view t, std::string_view c, std::string_view x) {
    const auto chain = store.Chain(w, p);
    for (auto it : chain) {
        if (type == 2) {
            if (key_match(*it, w, p, t, c) && translation_equal(*it, x)) {
                store.Remove(it);
                return 0;
            }
            continue;
        }
        if (!word_pos_match(*it, w, p)) continue;
        if (type != 4 && !translation_equal(*it, x)) continue;
        if (type != 11 && (it->flags & kRegistered))
            it->flags |= kHidden;
        else
            store.Remove(it);
    }
    return type == 2 ? 0 : 1;
}

int apply_one(TemplateStore& store, int type, std::string_view w, std::string_view p,
              std::string_view t, std::string_view c, std::string* x, std::int16_t* kind) {
    const std::string_view text = x ? std::string_view(*x) : std::string_view();
    switch (type) {
        case 1:
            return add(store, w, p, t, c, text, kind ? *kind : 0);
        case 2:
        case 4:
        case 9:
        case 11:
            return remove_matching(store, type, w, p, t, c, text);
        case 3:
        case 12:
            return look_up(store, type, w, p, t, c, x, kind);
        default:
            std::fputs("dictem new() : mode error !!\n", stderr);
            return -1;
    }
}

std::string_view text(const char* s) { return s ? std::string_view(s) : std::string_view(); }

std::vector<std::string> listing(const char* w, const char* p, std::size_t max, bool registered,
                                 bool tagged) {
    std::vector<std::string> rows;
    const std::string_view pos = text(p).substr(0, 5);
    for (std::size_t index = 0; index < slots().size() && rows.size() < max; ++index) {
        std::size_t fromThis = 0;
        for (auto it : slots()[index]->store.Chain(text(w), pos)) {
            if (rows.size() >= max || fromThis >= kListPerDictionary) break;
            if (!word_pos_match(*it, text(w), pos)) continue;
            if (registered ? !(it->flags & kRegistered) : (it->flags & kHidden)) continue;
            std::string row = it->template_text();
            if (tagged) {
                if (row.find('\t') == std::string::npos) row += '\t';
                row += '\x02';
                row += registered ? 'y' : 'g';
                if (index > 0) row += std::to_string(index);
            }
            rows.push_back(std::move(row));
            ++fromThis;
        }
    }
    return rows;
}

}  // namespace

std::int32_t tem_open_all(const std::string& mainPath) {
    tem_close_all();
    std::vector<std::string> paths = {mainPath};
    std::string optional;
    if (custom_env_get("DICT_USER_OPTIONAL", optional) && optional != "_Null_" &&
        !optional.empty()) {
        const std::size_t slash = mainPath.find_last_of("\\/");
        if (mainPath.size() >= kMainPathLimit || slash == std::string::npos) return 1;
        std::vector<std::string> names;
        // Slash separates the names and empty ones are skipped. With the main path /u/user.tem,
        // extra(open=rw)/b gives /u/extra.tem and /u/b.tem.
        for (std::size_t start = 0; start <= optional.size();) {
            std::size_t end = optional.find('/', start);
            if (end == std::string::npos) end = optional.size();
            std::string name = optional.substr(start, end - start);
            name = name.substr(0, name.find("(open=rw"));
            if (name == "." || name == ".." || name.find('\\') != std::string::npos) return 1;
            if (!name.empty()) names.push_back(name);
            start = end + 1;
        }
        if (names.size() > kMaxTemplateDics - 1) return 1;
        for (const std::string& name : names)
            paths.push_back(mainPath.substr(0, slash + 1) + name + ".tem");
    }
    for (const std::string& path : paths) {
        std::unique_ptr<Slot> slot;
        if (const std::int32_t result = tem_dic_open(path, slot)) {
            // Opening is all or nothing: the dictionaries opened before the failing one are closed
            // again.
            tem_close_all();
            return result;
        }
        slots().push_back(std::move(slot));
    }
    return 0;
}

int tem_close_all() {
    int result = 0;
    for (auto& slot : slots())
        if (slot && tem_dic_close(slot) != 0) result = 1;
    slots().clear();
    return result;
}

int tem_refresh_changed() {
    int result = 0;
    for (auto& slot : slots()) {
        const long version = xproc_lock_version(kLockTemplateDic, slot->path);
        if (version < 0) {
            engine_error_set(kErrorLocked);
            result = 1;
        } else if (version > slot->changeNumber && reopen(slot) != 0) {
            result = 1;
        }
    }
    // A dictionary that could not be read again leaves the list, so those behind it move down one
    // index.
    std::erase(slots(), nullptr);
    return result;
}

// Reopening writes the file and reads it again, which clears the fresh marks and the removed list.
// A dictionary with only look-ups since its opening is left for closing.
int tem_flush_modified() {
    int result = 0;
    for (auto& slot : slots())
        if (slot->store.contentChanged && reopen(slot) != 0) result = 1;
    std::erase(slots(), nullptr);
    return result;
}

std::size_t tem_open_count() { return slots().size(); }

int dictem_apply(int type, const char* w, const char* p, const char* t, const char* c,
                 std::string* x, std::int16_t* kind) {
    auto one = [&](Slot& slot) {
        return apply_one(slot.store, type, text(w), text(p), text(t), text(c), x, kind);
    };
    switch (type) {
        case 1:
            return slots().empty() ? -1 : one(*slots().front());
        case 2:
        case 4:
        case 9:
        case 11: {
            // A 1 passes on to the next dictionary and any other value ends the loop, so type 2,
            // which returns 0, gets no further than the first.
            int result = slots().empty() ? 0 : 1;
            for (auto& slot : slots()) {
                result = one(*slot);
                if (result != 1) break;
            }
            return result;
        }
        case 3:
        case 12: {
            int result = 0;
            for (auto& slot : slots())
                if ((result = one(*slot)) == 1) break;
            return result;
        }
        default:
            return type;
    }
}

int tem_lookup_indexed(const char* w, const char* p, const char* t, const char* c, std::string& x,
                       std::int16_t& kind, int& index) {
    index = -1;
    for (std::size_t i = 0; i < slots().size(); ++i) {
        if (apply_one(slots()[i]->store, 3, text(w), text(p), text(t), text(c), &x, &kind) == 1) {
            index = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

std::vector<std::string> tem_list_registered(const char* w, const char* p, std::size_t max) {
    return listing(w, p, max, true, false);
}
std::vector<std::string> tem_list_visible(const char* w, const char* p, std::size_t max) {
    return listing(w, p, max, false, false);
}
std::vector<std::string> tem_list_registered_tagged(const char* w, const char* p, std::size_t max) {
    return listing(w, p, max, true, true);
}
std::vector<std::string> tem_list_visible_tagged(const char* w, const char* p, std::size_t max) {
    return listing(w, p, max, false, true);
}

}  // namespace je
