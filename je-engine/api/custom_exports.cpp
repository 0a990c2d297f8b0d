// Choosing the custom, switching a running engine to another custom or to a
// changed custom file, and applying changed settings: the data files whose
// dictionary settings changed are reopened, kind by kind, the new files
// opened before the old ones close. A reopening that fails puts the
// previous settings (or custom) back, so that the engine goes on
// translating with the files it had, and reports the failure.
#include <map>
#include <string>
#include <vector>

#include "je-engine/api/call_frame.h"
#include "je-engine/api/engine_data.h"
#include "je-engine/api/jemt.h"
#include "je-engine/api/sentence_loop.h"
#include "je-engine/api/session.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/custom_management.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/patterns/pattern_dic_access.h"
#include "je-engine/tm/tm_set.h"
#include "je-engine/tm/tm_status.h"

using namespace je;

namespace {

constexpr std::int32_t kFailure = 1;
constexpr std::int32_t kErrorMemoriesReopen = 311;
constexpr std::int32_t kErrorPatternReopen = 316;

// Kinds of data files, in the order they are reopened.
constexpr int kTranslationDics = 1;
constexpr int kMemories = 4;
constexpr int kPatternDic = 6;
constexpr int kCooccurrenceDic = 7;
constexpr int kCorpusDb = 8;
constexpr int kReopenOrder[] = {kTranslationDics, kPatternDic, kCooccurrenceDic, kMemories,
                                kCorpusDb};

struct DicSetting {
    const char* name;
    int kind;
};
constexpr DicSetting kDicSettings[] = {
    {"DICT_TECH", kTranslationDics}, {"DICT_TECH_OPTIONAL", kTranslationDics},
    {"DICT_USER", kTranslationDics}, {"DICT_USER_OPTIONAL", kTranslationDics},
    {"DICT_PTN", kPatternDic},       {"DICT_KYOKI", kCooccurrenceDic},
    {"DICT_TM", kMemories},          {"DICT_TM_SYS", kMemories},
    {"CORPUS_DB", kCorpusDb},
};

// The dictionary settings of the current custom, to compare with later ones
// and to put back.
class DicSettings {
  public:
    static DicSettings Current() {
        DicSettings settings;
        for (const DicSetting& setting : kDicSettings) {
            std::string value;
            if (custom_env_get(setting.name, value) == 1) settings.values_[setting.name] = value;
        }
        return settings;
    }
    bool KindDiffers(const DicSettings& other, int kind) const {
        for (const DicSetting& setting : kDicSettings)
            if (setting.kind == kind && Value(setting.name) != other.Value(setting.name))
                return true;
        return false;
    }
    void Restore() const {
        for (const auto& [name, value] : values_) cset_env(name.c_str(), value.c_str());
    }

  private:
    std::string Value(const std::string& name) const {
        const auto found = values_.find(name);
        return found == values_.end() ? std::string() : found->second;
    }
    std::map<std::string, std::string> values_;
};

std::int32_t record(std::int32_t code, std::int32_t result) {
    engine_error_set(code);
    return result;
}

// The translation dictionaries of the current settings, with the template
// and priority dictionaries of the user dictionary's name.
std::int32_t translation_dics_reopen(bool& oldKept) {
    // The new files must open before the old ones close.
    oldKept = true;
    if (std::int32_t code = translation_dics_try_open()) return code;
    oldKept = false;
    // The sentence state reads the dictionaries: it goes first.
    sentence_session_free();
    CloseTranslationDics();
    user_dic_set_free();
    if (std::int32_t code = translation_dics_open()) return code;
    dic_label_list_build();
    return tem_prio_reopen();
}

// The memories of the current settings, opened beside the old ones, take
// their place.
std::int32_t memories_reopen(bool& oldKept) {
    oldKept = true;
    std::string user, system;
    custom_env_get("DICT_TM", user);
    custom_env_get("DICT_TM_SYS", system);
    tm_status_set(0);
    TmSet fresh;
    if (tm_guarded([&] { fresh.Open(user, system); }) != 0)
        return record(kErrorMemoriesReopen, kFailure);
    tm_set() = std::move(fresh);
    return 0;
}

// `oldKept` tells whether a failure left the previous files open.
std::int32_t reopen_by_kind(int kind, bool& oldKept) {
    oldKept = true;
    switch (kind) {
        case kTranslationDics:
            return translation_dics_reopen(oldKept);
        case kMemories:
            return memories_reopen(oldKept);
        case kPatternDic:
            // Only a dictionary the engine holds is reopened.
            if (!pattern_dic_state().inUse) return 0;
            oldKept = false;
            ptn_dic_close();
            return ptn_dic_open() == 0 ? 0 : record(kErrorPatternReopen, kFailure);
        case kCooccurrenceDic:
            // The analyser holds the dictionary: it goes first.
            oldKept = false;
            sentence_session_free();
            dic_label_list_build();
            return OpenCooccurrenceDic();
        default:
            // The engine holds no corpus database of its own: nothing to
            // reopen.
            return 0;
    }
}

// Reopens the kinds whose settings differ from `before` (the memories also
// when a conversion is pending). On a failure `putBack` restores the
// previous settings and every kind reopened so far (and the failed one, if
// its files were closed) is opened again from them; the failure's code is
// returned.
template <class PutBack>
std::int32_t reopen_changed(const DicSettings& before, bool memoriesPending, PutBack&& putBack) {
    const DicSettings after = DicSettings::Current();
    std::vector<int> reopened;
    for (int kind : kReopenOrder) {
        if (!after.KindDiffers(before, kind) && !(kind == kMemories && memoriesPending)) continue;
        bool oldKept = true;
        const std::int32_t code = reopen_by_kind(kind, oldKept);
        if (code == 0 || !oldKept) reopened.push_back(kind);
        if (code == 0) continue;
        putBack();
        for (int again : reopened) reopen_by_kind(again, oldKept);
        return code;
    }
    return 0;
}

std::int32_t change_custom(const char* name) {
    if (!engine_state().initialised) return record(kErrorNotInitialised, kErrorNotInitialised);
    EngineState& state = engine_state();
    const std::string previous = state.customFileName;
    const bool selecting = name && *name && std::string(name) + ".ctl" != previous;
    if (selecting) {
        if (std::int32_t code = custom_name_set(name)) return code;
    } else if (custom_file_time() == state.customFileTime && !tm_set().ConversionPending()) {
        return 0;
    }
    const DicSettings before = DicSettings::Current();
    const bool memoriesPending = tm_set().ConversionPending();
    auto putBack = [&] {
        if (selecting) {
            state.customFileName = previous;
            custom_file_record();
            custom_load();
        } else {
            before.Restore();
        }
        dic_label_list_build();
    };
    custom_file_record();
    if (std::int32_t code = custom_load()) {
        putBack();
        return code;
    }
    if (std::int32_t code = engine_paths_setup()) {
        putBack();
        return code;
    }
    dic_label_list_build();
    return reopen_changed(before, memoriesPending, putBack);
}

}  // namespace

int jemt_set_custom_name(const char* name) {
    return run_export(kFailure, [&] { return custom_name_set(name); });
}

int jemt_change_custom_name(const char* name) {
    return run_export(kFailure, [&] { return change_custom(name); });
}

int jemt_set_new_env(char** settings) {
    return run_export(kFailure, [&]() -> std::int32_t {
        // Callers hand over {name, value} pairs ended by an empty name; an item that already
        // holds its value behind 0x12 stands alone.
        std::string text;
        for (char** item = settings; item && *item && **item; ++item) {
            if (!text.empty()) text += kListItemSeparator;
            text += *item;
            if (std::string_view(*item).find(kListFieldSeparator) != std::string_view::npos)
                continue;
            text += kListFieldSeparator;
            if (!*++item) break;
            text += *item;
        }
        const DicSettings before = DicSettings::Current();
        if (std::int32_t code = env_set_body(input_to_euc(text))) return code;
        engine_state().customFileTime = custom_file_time();
        if (!engine_state().initialised || !dic_settings_changed()) return 0;
        return reopen_changed(before, false, [&] {
            before.Restore();
            custom_save();
            engine_state().customFileTime = custom_file_time();
            dic_label_list_build();
        });
    });
}
