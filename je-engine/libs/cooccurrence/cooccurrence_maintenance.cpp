/*
 * Opens, changes, searches and dumps a dictionary of cooccurrence rules under a cross-process
 * lock. A change runs on a CooccurrenceEditor, is saved to disk and is then adopted as the
 * dictionary in memory, in that order. Rules of two types also have a pair record, which is added
 * and deleted together with the rule and tied to it by the rule number. The methods return 0 or an
 * error code, and LockHold releases the lock on the early returns.
 */
#include "je-engine/libs/cooccurrence/cooccurrence_maintenance.h"

#include <filesystem>
#include <new>

#include "je-engine/base/xproc_lock.h"
#include "je-engine/libs/cooccurrence/pair_conditions.h"
#include "je-engine/lookup/cooccurrence_editor.h"
#include "platform/win32/atomic_file.h"

namespace je {

namespace {

using namespace cooccurrence_format;

constexpr std::string_view kFunctionType = "meishi_kinou_yogen";
constexpr std::string_view kConnectiveType = "bun_setsuzoku";

// Just these two rule types have a pair record; MarkOf treats whatever is not the function type as
// connective, so ask here first.
bool HasPair(std::string_view type) { return type == kFunctionType || type == kConnectiveType; }

std::string_view MarkOf(std::string_view type) {
    return type == kFunctionType ? kMarkFunction : kMarkConnective;
}

// The pair record of a rule, its conditions cut from the text after "=".
KyokiPair PairOf(const KyokiRule& rule, int number) {
    const std::size_t equals = rule.rule.find('=');
    if (equals == std::string::npos) throw PairConditionError("the rule has no \"=\"");
    std::string_view text = std::string_view(rule.rule).substr(equals + 1);
    // Text made up of blanks alone gives npos, which min turns into the text's length, so the
    // result is empty and not out of range. For "= a" the text becomes "a".
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    const PairConditions split = kyoki_rule_split(rule.type, text);
    KyokiPair pair;
    pair.key = rule.entry;
    pair.mark = std::string(MarkOf(rule.type));
    pair.number = number;
    // The form is kept for connective rules alone; a function rule stores 0.
    pair.form = rule.type == kConnectiveType ? split.form : 0;
    // Slot 0 is the near condition before, slots from 1 on the other ones before, slot 6 the near
    // condition after, and slots from 7 on the other ones after. A slot without a condition
    // becomes an empty text.
    pair.nearBefore = split.slots[0].value_or("");
    for (int i = 0; i < kConditions; ++i) pair.before[i] = split.slots[1 + i].value_or("");
    pair.nearAfter = split.slots[6].value_or("");
    for (int i = 0; i < kConditions; ++i) pair.after[i] = split.slots[7 + i].value_or("");
    return pair;
}

}  // namespace

// The dictionary's lock for one operation, released at the end of the
// scope when the operation has not released it itself.
class CooccurrenceMaintenance::LockHold {
  public:
    // The first argument of kyoki_lock is false to take the lock and true to release it. A failed
    // take does not throw, so callers must ask Held before they touch the dictionary.
    LockHold(CooccurrenceAccess& access, bool write)
        : access_(access), write_(write), held_(access.kyoki_lock(false, write, true) == 0) {}
    ~LockHold() {
        if (held_) access_.kyoki_lock(true, write_, false);
    }
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;
    bool Held() const { return held_; }
    // 0, or kLockFailed.
    int Release() {
        // Cleared before the call, so that the destructor does not release a second time even when
        // this release fails.
        held_ = false;
        return access_.kyoki_lock(true, write_, false) == 0 ? 0 : kLockFailed;
    }

  private:
    CooccurrenceAccess& access_;
    bool write_;
    bool held_;
};

int CooccurrenceMaintenance::kyklib_dic_open(const std::string& path) {
    // Makes an empty dictionary when there is none, then opens it. This first test runs without
    // the lock, so another process can still make the file in between; the new-name-only commit
    // covers that case.
    if (!std::filesystem::exists(path)) {
        if (xproc_lock(kLockCooccurrenceDic, path, 1) != 0) return kLockFailed;
        int created = 0;
        try {
            // Only under a name no file has: one made meanwhile is kept.
            win32::AtomicFileWriter out(path);
            out.Write(CooccurrenceEditor::kyoki_file_create());
            out.Commit(win32::AtomicFileWriter::Placement::NewNameOnly);
        } catch (const std::exception& error) {
            // An exception with the file now present means someone else made it, which is as good
            // as our own. The failure is noted and not returned at once, because the lock must be
            // released first.
            if (!std::filesystem::exists(path)) {
                log_ << path << ": " << error.what() << '\n';
                created = kFileFailed;
            }
        }
        if (xproc_unlock(kLockCooccurrenceDic, path, 1) != 0) return kLockFailed;
        if (created != 0) return created;
    }
    // The callback gives back the same path whatever name it is asked for.
    const int opened = access_.kyoki_dic_open_file(
        path, [&path](const std::string&) -> std::optional<std::string> { return path; });
    if (opened == CooccurrenceAccess::kNotFound) return kFileFailed;
    return opened == 0 ? 0 : kLockFailed;
}

// Writes the whole dictionary to a new file that replaces the old one at Commit. It does not adopt
// the change itself; the callers do that after a true result.
bool CooccurrenceMaintenance::Save(const CooccurrenceDictionary& changed) {
    try {
        win32::AtomicFileWriter out(access_.Path());
        out.Write(changed.Bytes());
        out.Commit();
        return true;
    } catch (const std::exception& error) {
        log_ << access_.Path() << ": " << error.what() << '\n';
    }
    // A failure after the new file took the name leaves it there: read what
    // the file holds, so the next change starts from it.
    try {
        // If the file cannot be read back either, the dictionary in memory stays as it was. The
        // save counts as failed in both cases.
        access_.Adopt(CooccurrenceDictionary(access_.Path()));
    } catch (const CooccurrenceDictionaryError&) {
    }
    return false;
}

int CooccurrenceMaintenance::kyklib_register_locked(const KyokiRule& rule, int& number) {
    number = 0;
    if (access_.Dictionary() == nullptr) return kFileFailed;
    // Rule words reach generated conditions as quoted texts.
    if (rule.rule.find('"') != std::string::npos || rule.entry.find('"') != std::string::npos)
        return kRefused;
    KyokiPair pair;
    try {
        // Built before the lock is taken, so that a rule with bad conditions is refused without
        // keeping other processes waiting. The number is 0 for now, as it is known only after the
        // insert.
        if (HasPair(rule.type)) pair = PairOf(rule, 0);
    } catch (const PairConditionError& error) {
        log_ << error.what() << '\n';
        return kRefused;
    }
    LockHold lock(access_, true);
    if (!lock.Held()) return kLockFailed;
    // The search narrows by entry; a rule is a duplicate when its pos, type and text are equal as
    // well. The same text under another pos is a new rule.
    for (const KyokiRule& other : access_.Dictionary()->kyoki_rule_search(rule.entry))
        if (other.pos == rule.pos && other.type == rule.type && other.rule == rule.rule)
            return kDuplicate;
    CooccurrenceEditor editor(*access_.Dictionary());
    int added = 0;
    try {
        added = editor.kyoki_rule_insert(rule);
        if (HasPair(rule.type)) {
            // The insert hands out the number, and the pair record must carry the same one, since
            // kyklib_delete_locked finds the pair by it.
            pair.number = added;
            editor.kyoki_pair_register(pair);
        }
    } catch (const CooccurrenceLimitError& error) {
        log_ << error.what() << '\n';
        return kRefused;
    }
    if (!Save(editor.Dictionary())) return kFileFailed;
    // Adopted after the save, so a refused or unsaved change does not become the dictionary in
    // memory.
    access_.Adopt(editor.Take());
    number = added;
    // The rule is already stored here: if the release fails, the caller gets kLockFailed together
    // with a valid number.
    return lock.Release();
}

int CooccurrenceMaintenance::kyklib_delete_locked(std::string_view entry, std::string_view pos,
                                                  std::string_view type, int number) {
    if (access_.Dictionary() == nullptr) return kFileFailed;
    LockHold lock(access_, true);
    if (!lock.Held()) return kLockFailed;
    CooccurrenceEditor editor(*access_.Dictionary());
    // When nothing matches, the method returns before Save, so the file is not rewritten, and the
    // lock is released by the destructor.
    if (!editor.kyoki_rule_delete(entry, pos, type, number)) return kNoSuchRule;
    // A pair record that is missing does not change the result.
    if (HasPair(type)) editor.kyoki_pair_delete(entry, MarkOf(type), number);
    if (!Save(editor.Dictionary())) return kFileFailed;
    access_.Adopt(editor.Take());
    return lock.Release();
}

int CooccurrenceMaintenance::kyoki_rule_lookup(std::string_view entry,
                                               std::vector<KyokiRule>& rules) {
    rules.clear();
    if (access_.Dictionary() == nullptr) return kFileFailed;
    LockHold lock(access_, false);
    if (!lock.Held()) return kLockFailed;
    rules = access_.Dictionary()->kyoki_rule_search(entry);
    if (lock.Release() != 0) {
        // With a result other than 0 the caller finds no rules, not even those already read.
        rules.clear();
        return kLockFailed;
    }
    return 0;
}

// Writes one line for each rule, "type: rule" with a CR LF end, and counts them. A null convert
// writes the rule text unchanged.
int CooccurrenceMaintenance::kyklib_dump_locked(std::ostream& out, int& count,
                                                std::string (*convert)(std::string_view)) {
    count = 0;
    if (access_.Dictionary() == nullptr) return kFileFailed;
    LockHold lock(access_, false);
    if (!lock.Held()) return kLockFailed;
    const CooccurrenceDictionary& dictionary = *access_.Dictionary();
    bool failed = false;
    for (const auto& entry : dictionary.Index(CooccurrenceDictionary::IndexKind::Rule)) {
        // An index entry with nothing in use has no rules to print and is not an error.
        if (entry.used <= 0) continue;
        const std::string_view page =
            dictionary.PageOf(CooccurrenceDictionary::IndexKind::Rule, entry);
        if (page.empty()) {
            log_ << "\a!!!!! This is NOT Pattern Block !!!!!\n";
            // A bad page does not stop the dump: the rules of the other pages are still written
            // and counted, and the failure shows in the final result.
            failed = true;
            continue;
        }
        ForEachRuleRecord(page, [&](const KyokiRule& rule, std::size_t, std::size_t) {
            out << rule.type << ": " << (convert ? convert(rule.rule) : rule.rule) << "\r\n";
            ++count;
            return true;
        });
    }
    const int released = lock.Release();
    // A bad page gives kLockFailed whatever the release returned.
    return failed ? kLockFailed : released;
}

}  // namespace je
