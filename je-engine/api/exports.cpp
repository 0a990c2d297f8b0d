// The 77 exports. Each runs in the call frame (call_frame.h); exports whose
// bodies are not built yet answer 103 before start-up and 100 after it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "je-engine/api/call_frame.h"
#include "je-engine/api/engine_lists.h"
#include "je-engine/api/jemt.h"
#include "je-engine/api/session.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/custom_management.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/error_messages.h"
#include "je-engine/base/new_user_dic.h"
#include "je-engine/base/settings.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/rules/packed_text.h"
#include "je-engine/rules/reading_code.h"
#include "je-engine/transfer-rules/rule_program_text.h"

using namespace je;

namespace {

constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFailure = 1;

std::int32_t unavailable() {
    engine_error_set(engine_initialised() ? kErrorNotImplemented : kErrorNotInitialised);
    return kFailure;
}

// An export whose body is not built yet; its out-parameters are cleared.
template <class... Out>
std::int32_t not_built(Out*... outs) {
    ((outs != nullptr ? void(*outs = {}) : void()), ...);
    return run_export(kFailure, unavailable);
}

// Lock tag files that other processes left in the user directory.
constexpr const char* kLockTagPatterns[] = {"C.tag-*", "W.tag-*", "R.tag-*",
                                            "T.tag-*", "*-Wtag",  "*-Rtag"};

void remove_lock_tag_files() {
    const std::string dir = engine_dir_first(kUserDir);
    if (dir.empty()) return;
    for (const char* pattern : kLockTagPatterns) clear_lock_tag_files(dir, pattern);
}

}  // namespace

// ---- Engine life and information ----

int jemt_initialize(const jemt_param_block* params) {
    return run_guarded(kErrorSystem, [&] { return engine_initialize(params); });
}

int jemt_done_init() { return engine_initialised() ? 0 : 1; }

int jemt_terminate() { return run_export(kFailure, engine_terminate); }

int jemt_get_dll_id() { return kLibraryId; }

int jemt_get_last_error() { return engine_error_get(); }

const char* jemt_get_err_msg(int code) { return get_err_msg(code); }

// Leaves the error alone: it may be called from a message that a running
// export dispatched, whose first error must stay.
int jemt_abort_trans() {
    engine_state().abortRequested = 1;
    return 0;
}

int jemt_check_buffer_size(int size) {
    return run_export(kFailure, [&]() -> std::int32_t {
        const std::size_t wanted = static_cast<std::size_t>(size < 0 ? 0 : size) + 4;
        try {
            engine_state().sourceBuffer.reserve(wanted);
        } catch (const std::bad_alloc&) {
            engine_error_set(kErrorOutOfMemory);
            return kErrorOutOfMemory;
        }
        return 0;
    });
}

int jemt_clear_excl_files() {
    return run_export(kFailure, [] {
        remove_lock_tag_files();
        return 0;
    });
}

int jemt_chk_param_modified() { return engine_paths_corrected(); }

int jemt_get_xi(int code) {
    (void)code;  // no sentence is analysed yet: no source words, no state
    return 0;
}

void* jemt_get_xp(int code) {
    // The work areas of analysis and generation hold nothing yet.
    static char emptyArea[1] = {'\0'};
    switch (code) {
        case 100:
        case 101:
        case 103:
        case 104:
        case 105:
            return emptyArea;
        case 102: {
            const char* dir = engine_dir_get(kUserDir);
            engine_state().userDirectory = dir ? dir : "";
            return engine_state().userDirectory.data();
        }
        default:
            return nullptr;
    }
}

// ---- Translation ----

int jemt_trans(const char*) { return not_built(); }
int jemt_exc_trans_v2(int, trans_result_record*, int, int* countOut) { return not_built(countOut); }
int jemt_exc_trans_and_chktm(int, const int*, trans_result_record*) { return not_built(); }
int jemt_get_src_sent(trans_result_record*) { return not_built(); }
int jemt_michigo(const char*, jemt_unknown_words*) { return not_built(); }

// ---- Candidates and learning ----

// No translation has left candidates: the list is null.
int jemt_get_twcand_v2(int, int, char*** out) {
    engine_error_reset();
    if (out) *out = nullptr;
    return 0;
}
int jemt_get_other_twcand_v2(int, int, char*** out) {
    engine_error_reset();
    if (out) *out = nullptr;
    return 0;
}
int jemt_yakugo_gakushu(int, const char*, const char*, const char*, const char*, const char*,
                        const char*, char**) {
    return not_built();
}
int jemt_yg_dic_y_pos(const char*, const char*, const char*, jemt_text_list* out) {
    return not_built(out);
}
int jemt_memtw_y_prop(const char*, const char*, const char*, char*** out) { return not_built(out); }
int jemt_kani_chikan(int, const char*, const char*, const char*, char*** out) {
    return not_built(out);
}

// ---- Dictionary lookup and editing ----

int jemt_dic_show_ex(const char*, void** out) { return not_built(out); }
int jemt_dic_add(const char*, const char*, const char*, const char*, char**) { return not_built(); }
int jemt_dic_del(const char*, const char*, const char*) { return not_built(); }
int jemt_dic_del_kouho(const char*, void** out, int) { return not_built(out); }
int jemt_prio_change(const char*, const char*, const char*) { return not_built(); }
int jemt_maskdic(const char*, const char*, const char*, int) { return not_built(); }
int jemt_dic_genkei(const char*, jemt_text_list* out) { return not_built(out); }
int jemt_dic_m_pos(const char*, jemt_text_list* out) { return not_built(out); }
int jemt_dic_y_pos(const char*, const char*, jemt_text_list* out) { return not_built(out); }
int jemt_dic_m_prop(const char*, char*** out) { return not_built(out); }
int jemt_dic_y_prop(const char*, const char*, const char*, char*** out) { return not_built(out); }
int jemt_new_dic(const char* name) {
    return run_export(kFailure,
                      [&] { return new_user_dic(input_to_euc(name ? name : "").c_str()); });
}
const char* jemt_get_first_udicname() {
    engine_error_reset();
    std::string& name = engine_state().firstUserDicName;
    return custom_env_get("DICT_USER", name) ? name.c_str() : nullptr;
}
int jemt_reopen_tem_prio_dic() {
    return run_export(kFailure, [] { return tem_prio_reopen(); });
}

// ---- Settings and customs ----

int jemt_set_custom_name(const char* name) {
    return run_export(kFailure, [&] { return custom_name_set(name); });
}
int jemt_change_custom_name(const char*) { return not_built(); }

int jemt_new_custom(const char* name) {
    return run_export(kFailure,
                      [&] { return custom_create(input_to_euc(name ? name : "").c_str()); });
}

int jemt_get_custom_names(char*** out) {
    if (out) *out = nullptr;
    return run_export(kFailure, [&] {
        static EngineList list;
        if (out) *out = list.assign(custom_list_names(), true);
        return 0;
    });
}

int jemt_get_current_or_dflt_env(int selector, char*** out) {
    if (out) *out = nullptr;
    return run_export(kFailure, [&] {
        static EngineList list;
        if (out) *out = list.assign(split_items(current_env_list(selector), kListItemSeparator));
        return 0;
    });
}

int jemt_set_new_env(char** settings) {
    return run_export(kFailure, [&] {
        std::string text;
        for (char** item = settings; item && *item; ++item) {
            if (!text.empty()) text += kListItemSeparator;
            text += *item;
        }
        return env_set_body(input_to_euc(text));
    });
}

int jemt_get_env_value(const char* name, char** out) {
    if (out) *out = nullptr;
    return run_export(kFailure, [&] {
        static std::string value;
        if (env_value_body(input_to_euc(name ? name : "").c_str(), value) != 0) return kFailure;
        value = output_string_code(value);
        if (out) *out = value.data();
        return 0;
    });
}

int jemt_get_possible_env_value(const char* name, jemt_class_list* out) {
    if (out) *out = {};
    return run_export(kFailure, [&] {
        static EngineList list;
        int settingClass = 0;
        std::vector<std::string> values;
        if (possible_env_values(input_to_euc(name ? name : "").c_str(), settingClass, values) != 0)
            return kFailure;
        if (out) *out = {settingClass, list.assign(std::move(values))};
        return 0;
    });
}

const char* jemt_sysgetenv(const char* name) {
    engine_error_reset();
    return engine_getenv(name);
}

int jemt_set_registory_mode(const char* key) {
    return run_export(kFailure, [&] { return registry_mode_set(key); });
}

int jemt_reset_registory_mode() { return run_export(kFailure, registry_mode_reset); }

// ---- Text-layout conversion ----

int jemt_bunconv_file_init(const char*, const char*) { return not_built(); }
int jemt_bunconv_file_one_line(int* state) {
    if (state) state[0] = state[1] = 0;
    return not_built();
}
int jemt_bunconv_file_close() { return not_built(); }
int jemt_bunconv_mem_to_mem_wo_bufsize(const char*, char** out, int* length) {
    return not_built(out, length);
}

// ---- Translation memory ----
// The other exports are in tm_exports.cpp.

int jemt_tm_add_to_tm2() {
    engine_error_reset();
    return 0;
}

// ---- Rule-record utilities ----

int jemt_picktw(const char*, char*, int) { return not_built(); }

int jemt_ymextend(const char* coded, char* out, int size) {
    return run_export(kFailure, [&] {
        if (out) *out = '\0';
        if (coded == nullptr || out == nullptr || size < 0) return kFailure;
        std::string text;
        if (tw_decode_text(text, reinterpret_cast<const std::uint8_t*>(coded),
                           static_cast<std::size_t>(size)) != 0)
            return kFailure;
        // At most two bytes a code byte, which the caller's room allows for.
        text.copy(out, std::min(text.size(), 2 * static_cast<std::size_t>(size)));
        out[std::min(text.size(), 2 * static_cast<std::size_t>(size))] = '\0';
        return 0;
    });
}

int jemt_rlsize(const char* record) {
    engine_error_reset();
    return record ? get_be16(reinterpret_cast<const std::uint8_t*>(record)) : 0;
}

int jemt_trextend(const char* program, char* out, int size) {
    return run_export(kFailure, [&] {
        if (out && size > 0) *out = '\0';
        if (program == nullptr || out == nullptr) return kFailure;
        const std::size_t total = get_be16(reinterpret_cast<const std::uint8_t*>(program));
        // Names come from the lexical rule table once start-up loads it; until
        // then they are written by number.
        const std::string text = rule_program_to_text(std::string_view(program, total));
        if (size < 0 || text.size() >= static_cast<std::size_t>(size)) {
            engine_error_set(kErrorSystem);
            return kFailure;
        }
        text.copy(out, text.size());
        out[text.size()] = '\0';
        return 0;
    });
}

int jemt_swtotw(const char* sourceWord, char* out) {
    return run_export(kFailure, [&] {
        if (sourceWord == nullptr || out == nullptr) return kFailure;
        // Never longer than the source word, whose room the caller gives.
        const std::string target = sw_to_tw(sourceWord);
        target.copy(out, target.size());
        out[target.size()] = '\0';
        return 0;
    });
}
