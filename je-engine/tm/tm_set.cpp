#include "je-engine/tm/tm_set.h"

#include <cstdio>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/tm/bilingual_text.h"
#include "je-engine/tm/tm_status.h"

namespace je {

namespace {

void check_lengths(const std::string& source, std::initializer_list<const std::string*> targets) {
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

std::string tm_locate_file(bool system, const std::string& name) {
    std::string found;
    const std::string file = name + (system ? ".jts" : ".jtm");
    if (engine_file_exists_kind(file.c_str(), found, system ? kDataDir : kUserDir)) return found;
    throw TmFailure(kTmNoMemory);
}

void TmSet::open(const std::string& userList, const std::string& systemList) {
    close();
    try {
        openList(false, userList);
        openList(true, systemList);
    } catch (...) {
        close();
        throw;
    }
}

void TmSet::openList(bool system, const std::string& list) {
    if (list.empty() || list == "_Null_") return;
    std::vector<std::pair<std::string, std::string>> located;  // name, path
    for (std::size_t start = 0; start <= list.size() && located.size() < kTmListLimit;) {
        std::size_t end = list.find('/', start);
        if (end == std::string::npos) end = list.size();
        const std::string name = list.substr(start, end - start);
        start = end + 1;
        if (name.size() > kTmNameLimit) throw TmFailure(kTmNameTooLong);
        if (name.empty()) continue;
        located.emplace_back(name, tm_locate_file(system, name));
    }
    for (const auto& [name, path] : located) {
        if (entries_.size() >= kTmSetLimit) break;
        auto entry = std::make_unique<TmSetEntry>();
        entry->name = name;
        entry->system = system;
        try {
            entry->memory.open(path, false, system);
        } catch (const TmFailure&) {
            if (engine_state().verbose) std::printf("Fail to open %s.\n", path.c_str());
            throw;
        }
        entries_.push_back(std::move(entry));
    }
}

void TmSet::close() {
    entries_.clear();
    cursorValid_ = false;
}

template <typename Operation>
bool TmSet::overUserMemories(Operation&& operation) {
    bool tried = false;
    for (auto& entry : entries_) {
        if (!isUser(*entry)) continue;
        tried = true;
        if (operation(entry->memory)) return true;
    }
    throw TmFailure(tried ? kTmNotFound : kTmSystemMemory);
}

void TmSet::add(const std::string& source, const std::string& target) {
    check_lengths(source, {&target});
    const std::string s = trimmed_text(source);
    const std::string t = trimmed_text(target);
    for (auto& entry : entries_) {
        if (!isUser(*entry)) continue;
        if (!entry->memory.lookup(s, &t)) entry->memory.add({s, t});
        return;
    }
    throw TmFailure(kTmSystemMemory);
}

std::optional<TmPair> TmSet::search(const std::string& source, bool userOnly) {
    const std::string s = tm_trim_right(source);
    for (auto& entry : entries_) {
        if (userOnly && !isUser(*entry)) continue;
        if (std::optional<TmPair> hit = entry->memory.lookup(s, nullptr)) return hit;
    }
    return std::nullopt;
}

void TmSet::remove(const std::string& source, const std::string& target) {
    check_lengths(source, {&target});
    const std::string s = trimmed_text(source);
    const std::string t = trimmed_text(target);
    overUserMemories([&](Tm1Memory& memory) { return memory.remove({s, t}); });
}

void TmSet::replace(const std::string& source, const std::string& oldTarget,
                    const std::string& newTarget) {
    check_lengths(source, {&oldTarget, &newTarget});
    const std::string s = trimmed_text(source);
    const std::string oldT = trimmed_text(oldTarget);
    const std::string newT = trimmed_text(newTarget);
    overUserMemories([&](Tm1Memory& memory) { return memory.replace(s, oldT, newT); });
}

std::optional<TmPair> TmSet::find(bool inTarget, bool resume, const std::string& text) {
    if (!resume || !cursorValid_) {
        cursorMemory_ = 0;
        cursorRecord_ = 0;
        cursorValid_ = true;
    }
    for (; cursorMemory_ < count(); ++cursorMemory_, cursorRecord_ = 0) {
        TmSetEntry& entry = *entries_[cursorMemory_];
        if (!isUser(entry)) continue;
        std::int32_t cursor = cursorRecord_;
        if (std::optional<TmPair> hit = entry.memory.find(inTarget, text, cursor)) {
            cursorRecord_ = cursor + 1;
            return hit;
        }
    }
    cursorRecord_ = 0;
    return std::nullopt;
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
    return tm_guarded([&] { tm_set().open(user, system); });
}

int tm_set_close() {
    tm_set().close();
    return 0;
}

}  // namespace je
