/*
 * Keeps the open translation memories in one ordered list, user list first, and runs lookups,
 * edits and searches across it. Opening resolves the names of a list to files before it opens
 * them, and a failure empties the set. Each entry contains a memory object of either format and
 * sends its calls to the one its format selects. Edits trim their texts and throw a status on
 * failure, while searches return an empty result when nothing matches. The two resumable finds
 * keep their positions in the set between calls.
 */
#include "je-engine/tm/tm_set.h"

#include <algorithm>
#include <cstdio>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/settings.h"
#include "je-engine/tm/bilingual_text.h"
#include "je-engine/tm/tm_status.h"

namespace je {

namespace {

void check_lengths(const std::string& source, std::initializer_list<const std::string*> targets) {
    // Lengths are measured before trimming, and the source comes first, so its status is thrown
    // when both texts are too long.
    if (source.size() >= kTmTextSize) throw TmFailure(kTmSourceTooLong);
    for (const std::string* target : targets)
        if (target->size() >= kTmTextSize) throw TmFailure(kTmTargetTooLong);
}

std::string trimmed_text(const std::string& text) {
    std::string trimmed = tm_trim_right(text);
    if (trimmed.empty()) throw TmFailure(kTmBadPairData);
    return trimmed;
}

}  // namespace

TmLocated tm_locate_file(bool system, const std::string& name) {
    const int kind = system ? kDataDir : kUserDir;
    const std::string files[2] = {engine_path_join(system ? "tm2_sys" : "tm2_usr", name + ".tmd"),
                                  name + (system ? ".jts" : ".jtm")};
    for (int format : {1, 0}) {
        // files[0] is the second-format name and files[1] the first-format one, hence the index 1
        // - format. A name that exists in both formats is opened in the second.
        std::string found;
        if (engine_file_exists_kind(files[1 - format].c_str(), found, kind)) return {found, format};
    }
    throw TmFailure(kTmNoMemory);
}

std::string tm_user_file_first(const std::string& name) {
    return engine_path_join(engine_dir_first(kUserDir), name + ".jtm");
}

std::string tm_user_file_second(const std::string& name) {
    return engine_path_join(engine_path_join(engine_dir_first(kUserDir), "tm2_usr"), name + ".tmd");
}

std::string tm_conversion_marker(const std::string& name) {
    const char* dir = engine_getenv("JETMPDIR");
    return engine_path_join(dir ? dir : "", name + ".conv_tm2");
}

// The format and system fields must be set before this call, as they choose the object to open and
// the mode passed to it.
void TmSetEntry::Open(const std::string& path) {
    if (format) {
        second.Open(path, false, system);
    } else {
        memory.Open(path, false, system);
    }
}

std::optional<TmPair> TmSetEntry::Lookup(const std::string& source, const std::string* target) {
    return format ? second.Lookup(source, target) : memory.Lookup(source, target);
}

void TmSetEntry::Add(const TmPair& pair) {
    if (format) {
        second.Add(pair);
    } else {
        memory.Add(pair);
    }
}

bool TmSetEntry::Remove(const TmPair& pair) {
    return format ? second.Remove(pair) : memory.Remove(pair);
}

bool TmSetEntry::Replace(const std::string& source, const std::string& oldTarget,
                         const std::string& newTarget) {
    return format ? second.Replace(source, oldTarget, newTarget)
                  : memory.Replace(source, oldTarget, newTarget);
}

std::optional<TmPair> TmSetEntry::find(bool inTarget, const std::string& text,
                                       std::int32_t& cursor) {
    return format ? second.find(inTarget, text, cursor) : memory.find(inTarget, text, cursor);
}

void TmSet::Open(const std::string& userList, const std::string& systemList) {
    // The old set is closed first, so a failed open leaves an empty set and not the former one.
    // The user list goes in first because searches and additions follow the order of the entries.
    Close();
    try {
        OpenList(false, userList);
        OpenList(true, systemList);
    } catch (...) {
        Close();
        throw;
    }
}

void TmSet::OpenList(bool system, const std::string& list) {
    if (list.empty() || list == "_Null_") return;
    std::vector<std::pair<std::string, TmLocated>> located;
    // Empty names are skipped and do not count toward the limit: "a//b" yields a and b. Once eight
    // names are located the rest of the list is not read, so a bad name there raises nothing.
    for (std::size_t start = 0; start <= list.size() && located.size() < kTmListLimit;) {
        std::size_t end = list.find('/', start);
        if (end == std::string::npos) end = list.size();
        const std::string name = list.substr(start, end - start);
        start = end + 1;
        if (name.size() > kTmNameLimit) throw TmFailure(kTmNameTooLong);
        if (name.empty()) continue;
        located.emplace_back(name, tm_locate_file(system, name));
    }
    // Files are opened only after every name read has been located, so a missing file throws
    // before any memory of this list is opened.
    for (const auto& [name, file] : located) {
        if (entries_.size() >= kTmSetLimit) break;
        auto entry = std::make_unique<TmSetEntry>();
        entry->name = name;
        entry->system = system;
        entry->format = file.format;
        try {
            entry->Open(file.path);
        } catch (const TmFailure&) {
            if (engine_state().verbose) std::printf("Fail to open %s.\n", file.path.c_str());
            throw;
        }
        // Entries are held by pointer, so their addresses stay the same as the list grows; a
        // TmSetHit relies on that.
        entries_.push_back(std::move(entry));
    }
}

void TmSet::Close() {
    // This frees the entries, so a TmSetHit must not be used after the set is closed or reopened.
    entries_.clear();
    // The next find starts at the first memory even when it is asked to resume.
    cursorValid_ = false;
}

template <typename Operation>
bool TmSet::OverUserMemories(Operation&& operation) {
    // The first memory in which the operation succeeds ends the walk, so an edit changes one
    // memory at most. The flag separates two failures: user memories were tried without success,
    // or there was none to try.
    bool tried = false;
    for (auto& entry : entries_) {
        if (!IsUser(*entry)) continue;
        tried = true;
        if (operation(*entry)) return true;
    }
    throw TmFailure(tried ? kTmNotFound : kTmSystemMemory);
}

int TmSet::SecondFormatCount() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->format; }));
}

void TmSet::Add(const std::string& source, const std::string& target) {
    check_lengths(source, {&target});
    const std::string s = trimmed_text(source);
    const std::string t = trimmed_text(target);
    for (auto& entry : entries_) {
        if (!IsUser(*entry)) continue;
        // Only the first user memory is consulted and written. A pair it already holds is left
        // alone, and the same pair in a later memory does not prevent the addition.
        if (!entry->Lookup(s, &t)) entry->Add({s, t});
        return;
    }
    throw TmFailure(kTmSystemMemory);
}

std::optional<TmPair> TmSet::Search(const std::string& source, bool userOnly) {
    const std::string s = tm_trim_right(source);
    for (auto& entry : entries_) {
        if (userOnly && !IsUser(*entry)) continue;
        // The first memory with a hit answers, so list order is also priority.
        if (std::optional<TmPair> hit = entry->Lookup(s, nullptr)) return hit;
    }
    return std::nullopt;
}

void TmSet::Remove(const std::string& source, const std::string& target) {
    check_lengths(source, {&target});
    const std::string s = trimmed_text(source);
    const std::string t = trimmed_text(target);
    OverUserMemories([&](TmSetEntry& entry) { return entry.Remove({s, t}); });
}

void TmSet::Replace(const std::string& source, const std::string& oldTarget,
                    const std::string& newTarget) {
    check_lengths(source, {&oldTarget, &newTarget});
    const std::string s = trimmed_text(source);
    const std::string oldT = trimmed_text(oldTarget);
    const std::string newT = trimmed_text(newTarget);
    OverUserMemories([&](TmSetEntry& entry) { return entry.Replace(s, oldT, newT); });
}

std::optional<TmPair> TmSet::find(bool inTarget, bool resume, const std::string& text) {
    if (!resume || !cursorValid_) {
        cursorMemory_ = 0;
        cursorRecord_ = 0;
        cursorValid_ = true;
    }
    // Moving on to another memory resets the record position, which has a meaning only inside one
    // memory.
    for (; cursorMemory_ < count(); ++cursorMemory_, cursorRecord_ = 0) {
        TmSetEntry& entry = *entries_[cursorMemory_];
        if (!IsUser(entry)) continue;
        std::int32_t cursor = cursorRecord_;
        if (std::optional<TmPair> hit = entry.find(inTarget, text, cursor)) {
            // The next resumed call starts one past the hit; a hit at record 4 stores 5.
            cursorRecord_ = cursor + 1;
            return hit;
        }
    }
    // The memory index stays at the end, so resuming again returns nothing at once; only a fresh
    // find starts over.
    cursorRecord_ = 0;
    return std::nullopt;
}

std::optional<TmSetHit> TmSet::FindEx(bool resume, int threshold, const std::string& text) {
    if (!resume || !cursorValid_) {
        exMemory_ = 0;
        exEntry_ = 0;
        cursorValid_ = true;
    }
    for (; exMemory_ < count(); ++exMemory_, exEntry_ = 0) {
        TmSetEntry& entry = *entries_[exMemory_];
        // Only the second format can be scanned, and there is no user check here, so system
        // memories take part.
        if (!entry.format) continue;
        TmScanResult scanned = entry.second.Scan(text, threshold, exEntry_);
        if (scanned.found) {
            exEntry_ = scanned.position + 1;
            return TmSetHit{&entry, std::move(scanned.hit)};
        }
        exEntry_ = scanned.position;
        // A miss short of the entry count means the scan was stopped, and both positions are kept
        // for a resume. With 50 entries, position 12 is a stop, while 50 means this memory is
        // exhausted and the next one follows.
        if (exEntry_ < entry.second.entryCount()) return std::nullopt;  // stopped: resume here
    }
    exEntry_ = 0;
    return std::nullopt;
}

std::vector<TmSetHit> TmSet::Similar(const std::string& query, TmSimilarOptions options) {
    // The options are a private copy, so this default does not reach the caller.
    if (options.maxResults < 1) options.maxResults = 5;
    const std::string q = tm_trim_right(query);
    std::vector<TmSetHit> hits;
    for (auto& entry : entries_) {
        if (!entry->format) continue;
        for (TmSimilarResult& result : entry->second.Similar(q, options))
            hits.push_back({entry.get(), std::move(result)});
    }
    // Memory order, then each memory's own order, settles equal scores.
    std::stable_sort(hits.begin(), hits.end(), [](const TmSetHit& a, const TmSetHit& b) {
        return a.result.score > b.result.score;
    });
    // Results are cut only after the merge, since a later memory may hold better ones: two
    // memories giving five each leave ten to sort, of which five remain at a limit of 5.
    if (hits.size() > static_cast<std::size_t>(options.maxResults))
        hits.resize(static_cast<std::size_t>(options.maxResults));
    return hits;
}

bool TmSet::ConversionPending() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& entry) {
        // This goes by the list an entry came from and not by its header, so a user-list memory
        // marked as a system memory still counts.
        return !entry->format && !entry->system &&
               engine_path_exists(tm_user_file_second(entry->name)) &&
               engine_path_exists(tm_conversion_marker(entry->name));
    });
}

TmSet& tm_set() {
    static TmSet set;
    return set;
}

int tm_set_open() {
    tm_status_set(0);
    std::string user, system;
    custom_env_get("DICT_TM", user);
    custom_env_get("DICT_TM_SYS", system);
    // Both settings are read before the set is touched. Open closes the set before it rethrows, so
    // a failure here leaves no memory open.
    return tm_guarded([&] { tm_set().Open(user, system); });
}

int tm_set_close() {
    tm_set().Close();
    return 0;
}

}  // namespace je
