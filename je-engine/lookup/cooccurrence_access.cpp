/*
 * Keeps one co-occurrence dictionary in memory and guards its use with a cross-process lock. A
 * lookup takes the lock, reloads the copy if the check finds a change, searches it and releases
 * the lock; under a sentence hold it goes straight to the copy. The flag locked_ records that this
 * object has the lock, and a second take while it is set is refused, so takes and releases must
 * pair. The last seen file time or lock count is what later checks compare with.
 */
#include "je-engine/lookup/cooccurrence_access.h"

#include "je-engine/base/char_codes.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/lookup/cooccurrence_words.h"

namespace je {

namespace {

constexpr std::size_t kNameLimit = 20;  // a dictionary name stays below it
constexpr std::string_view kNoDictionaryName = "_Null_";
// 指定した共起辞書 ... がありません。共起辞書を使用しないで翻訳します。
constexpr std::string_view kMissingBefore =
    "\xBB\xD8\xC4\xEA\xA4\xB7\xA4\xBF\xB6\xA6\xB5\xAF\xBC\xAD\xBD\xF1 ";
constexpr std::string_view kMissingAfter =
    " \xA4\xAC\xA4\xA2\xA4\xEA\xA4\xDE\xA4\xBB\xA4\xF3\xA1\xA3\xB6\xA6\xB5\xAF\xBC\xAD\xBD\xF1"
    "\xA4\xF2\xBB\xC8\xCD\xD1\xA4\xB7\xA4\xCA\xA4\xA4\xA4\xC7\xCB\xDD\xCC\xF5\xA4\xB7\xA4\xDE"
    "\xA4\xB9\xA1\xA3";

}  // namespace

CooccurrenceAccess::~CooccurrenceAccess() {
    // A release that failed in kyoki_lock leaves locked_ set, so it is tried once more here.
    if (locked_) xproc_unlock(kLockCooccurrenceDic, path_, 0);
}

int CooccurrenceAccess::kyoki_dic_open(const SettingReader& get, const SettingWriter& set,
                                       const FileFinder& find) {
    // Closing first means that an unset or refused name leaves no dictionary open, not the
    // previous one.
    kyoki_dic_close();
    const auto name = get("DICT_KYOKI");
    if (!name || name->empty() || *name == kNoDictionaryName) return 0;
    // A name of 20 bytes or more is refused without looking for its file; 19 still passes.
    const int result = name->size() >= kNameLimit ? kNotFound : kyoki_dic_open_file(*name, find);
    if (result != 0) {
        // The two message parts are converted to Shift-JIS, while the name is written just as the
        // setting gave it.
        errors_ << euc_text_to_sjis(kMissingBefore) << *name << euc_text_to_sjis(kMissingAfter)
                << '\n';
        set("DICT_KYOKI", kNoDictionaryName);
        return 0;
    }
    // Set only on success, so Name() stays empty after a failed open.
    name_ = *name;
    return 0;
}

// The path, the lock and the last seen time or count are left as they are; the next open that gets
// the lock replaces them.
void CooccurrenceAccess::kyoki_dic_close() {
    dictionary_.reset();
    name_.clear();
}

int CooccurrenceAccess::kyoki_dic_open_file(const std::string& name, const FileFinder& find) {
    const auto path = find(name + ".jkd");
    if (!path) return kNotFound;
    // A lock already held, for instance by a SentenceHold, makes the open fail instead of being
    // taken twice.
    if (locked_ || xproc_lock(kLockCooccurrenceDic, *path, 0) != 0) {
        lockStatus_ = kLockFailed;
        return 1;
    }
    locked_ = true;
    path_ = *path;
    // With nothing seen yet, the check below can only record the present state and cannot report a
    // change.
    seenTime_.reset();
    seenCount_ = -1;
    int result = 0;
    try {
        dictionary_ = std::make_unique<CooccurrenceDictionary>(path_);
        // Done while the lock is still held, so the time or count noted belongs to the copy just
        // read.
        if (kyoki_dic_check_update(false) != 0) result = 1;
    } catch (const CooccurrenceDictionaryError& error) {
        // Missing files are told by the caller's message; a broken one says why.
        errors_ << error.what() << '\n';
        result = kNotFound;
    }
    if (xproc_unlock(kLockCooccurrenceDic, path_, 0) != 0) {
        lockStatus_ = kLockFailed;
        result = 1;
    }
    locked_ = false;
    // A copy that was read but could not be checked or unlocked is dropped too, so a failed open
    // leaves no dictionary.
    if (result != 0) dictionary_.reset();
    return result;
}

int CooccurrenceAccess::kyoki_dic_check_update(bool reload) {
    bool changed = false;
    // Worked on as copies and stored only at the end. If count 4 was seen, 5 is found and the
    // reload fails, 4 stays stored and the next check sees the change again.
    std::optional<std::filesystem::file_time_type> time = seenTime_;
    long count = seenCount_;
    if (lockMode_ == 0) return 0;
    if (lockMode_ == 1) {
        std::error_code error;
        const auto now = std::filesystem::last_write_time(path_, error);
        if (error) {
            lockStatus_ = kTimeUnreadable;
            return kTimeUnreadable;
        }
        // Only a later time counts as a change, and the first check has nothing to compare with.
        changed = time.has_value() && now > *time;
        time = now;
    } else if (lockMode_ == 2) {
        const long now = xproc_lock_version(kLockCooccurrenceDic, path_);
        if (now < 0) return 1;
        changed = count >= 0 && now > count;
        count = now;
    } else {
        return 1;
    }
    if (reload && changed) {
        // A file that cannot be read now keeps the copy we have; the next
        // check tries again.
        try {
            // If the constructor throws, the assignment does not happen and the old copy stays in
            // use.
            dictionary_ = std::make_unique<CooccurrenceDictionary>(path_);
        } catch (const CooccurrenceDictionaryError& error) {
            errors_ << error.what() << '\n';
            return 1;
        }
    }
    // Reached without a reload as well: a release after writing notes the new state, so the next
    // take does not read the writer's own change back in.
    seenTime_ = time;
    seenCount_ = count;
    return 0;
}

int CooccurrenceAccess::kyoki_lock(bool release, bool write, bool check) {
    if (!release) {
        if (!locked_ && xproc_lock(kLockCooccurrenceDic, path_, write ? 1 : 0) == 0) {
            locked_ = true;
            if (check && kyoki_dic_check_update(true) != 0) {
                // Must name the same mode as the take. A failed check leaves no lock behind, so
                // the caller must not release after a result of 1.
                xproc_unlock(kLockCooccurrenceDic, path_, write ? 1 : 0);
                locked_ = false;
                return 1;
            }
            return 0;
        }
        lockStatus_ = kLockFailed;
        return kLockFailed;
    }
    // The lock goes even when the check fails.
    const int result = (write || check) && kyoki_dic_check_update(false) != 0 ? 1 : 0;
    // On failure locked_ stays set, and later takes are refused with kLockFailed.
    if (xproc_unlock(kLockCooccurrenceDic, path_, write ? 1 : 0) != 0) {
        lockStatus_ = kLockFailed;
        return kLockFailed;
    }
    locked_ = false;
    return result;
}

CooccurrenceAccess::SentenceHold::SentenceHold(CooccurrenceAccess* access) {
    // Without a dictionary, or with the lock already taken, the hold does nothing and its
    // destructor releases nothing.
    if (access == nullptr || !access->dictionary_ || access->locked_) return;
    // A failure is not reported here; the lookups of the sentence then each try the lock
    // themselves.
    if (access->kyoki_lock(false, false, true) != 0) return;
    access->sentenceHeld_ = true;
    access_ = access;
}

CooccurrenceAccess::SentenceHold::~SentenceHold() {
    if (access_ == nullptr) return;
    access_->sentenceHeld_ = false;
    access_->kyoki_lock(true, false, false);
}

int CooccurrenceAccess::kyoki_apply(std::string_view sentence, std::size_t position,
                                    LookupResult* results, int& count) {
    if (!dictionary_) return 0;
    if (sentenceHeld_) {
        // The qualifier is needed because the member of the same name hides the free function.
        je::kyoki_apply(*dictionary_, sentence, position, results, count);
        return 0;
    }
    if (kyoki_lock(false, false, true) != 0) return -1;
    try {
        je::kyoki_apply(*dictionary_, sentence, position, results, count);
    } catch (...) {
        // Without this release locked_ would stay set after the exception and block each later
        // take.
        kyoki_lock(true, false, false);
        throw;
    }
    return kyoki_lock(true, false, false) != 0 ? -1 : 0;
}

int CooccurrenceAccess::kyoki_rule_search(std::string_view headword,
                                          std::vector<KyokiRule>& slots) {
    slots.clear();
    if (!dictionary_) return 1;
    if (sentenceHeld_) {
        slots = dictionary_->kyoki_rule_search(headword);
        return 0;
    }
    if (kyoki_lock(false, false, true) != 0) return 1;
    try {
        slots = dictionary_->kyoki_rule_search(headword);
    } catch (...) {
        kyoki_lock(true, false, false);
        throw;
    }
    if (kyoki_lock(true, false, false) != 0) {
        // Rules already found are dropped, so a result of 1 comes with an empty list.
        slots.clear();
        return 1;
    }
    return 0;
}

int CooccurrenceAccess::kyoki_rules_text(std::string_view headword, std::string& text) {
    text.clear();
    std::vector<KyokiRule> slots;
    // A failed search gives 0 and an empty text, the same as a headword without rules.
    if (kyoki_rule_search(headword, slots) != 0) return 0;
    for (const KyokiRule& rule : slots) {
        // The line break goes between rules only, so the text does not end in one.
        if (!text.empty()) text += '\n';
        text += rule.type + ':' + rule.rule;
    }
    return static_cast<int>(slots.size());
}

int CooccurrenceAccess::kyoki_rule_text_by_number(std::string_view headword, int number,
                                                  std::string& text) {
    text.clear();
    std::vector<KyokiRule> slots;
    if (kyoki_rule_search(headword, slots) != 0) return 1;
    for (const KyokiRule& rule : slots) {
        // The first rule with the number wins; if none has it, the text stays empty.
        if (rule.number != number) continue;
        text = rule.type + ':' + rule.rule;
        return 0;
    }
    return 1;
}

}  // namespace je
