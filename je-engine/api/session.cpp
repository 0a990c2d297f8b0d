#include "je-engine/api/session.h"

#include <sys/stat.h>

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/api/call_frame.h"
#include "je-engine/api/engine_data.h"
#include "je-engine/api/sentence_loop.h"
#include "je-engine/auxdic/keyed_set.h"
#include "je-engine/auxdic/template_dic.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/custom_management.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/settings.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/patterns/pattern_dic_access.h"
#include "je-engine/tm/tm_set.h"
#include "platform/win32/paths.h"

namespace je {
namespace {

constexpr std::size_t kSourceBufferSize = 3000;
constexpr std::size_t kResultBufferSize = 10000;
constexpr std::size_t kPairBufferSize = 100;
constexpr const char* kDefaultCustomFile = "custom.ctl";
constexpr std::size_t kCustomSelectionLimit = 20;
constexpr std::string_view kBuiltInTechnical = "mirodel";
constexpr std::int32_t kErrorPatternDic = 316;

bool stat_path(const std::string& path, struct stat& info) {
    try {
        return ::stat(win32::SystemPath(path).c_str(), &info) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

// A directory setting that start-up needs: absent, a list (';') or a path
// that does not exist each fail with their code.
std::int32_t check_directory_setting(const char* name, std::int32_t absentCode) {
    const char* value = engine_getenv(name);
    if (value == nullptr) return absentCode;
    const std::string path = value;
    if (path.find(';') != std::string::npos) return 203;
    struct stat info;
    if (!stat_path(path, info)) return 204;
    return 0;
}

std::int32_t record(std::int32_t code) {
    engine_error_set(code);
    return code;
}

// The path of a file named after the user dictionary in the user directory.
std::string user_file_path(const char* extension) {
    std::string userDic;
    custom_env_get("DICT_USER", userDic);
    return engine_path_join(engine_dir_first(kUserDir), userDic + extension);
}

// The closes of the files opened so far; a start that fails runs them in
// reverse order, so that it leaves nothing open.
class OpenedFiles {
  public:
    using Close = void (*)();
    ~OpenedFiles() {
        for (auto close = closes_.rbegin(); close != closes_.rend(); ++close) (*close)();
    }
    void Opened(Close close) { closes_.push_back(close); }
    void Keep() { closes_.clear(); }

  private:
    std::vector<Close> closes_;
};

void CloseTemplateAndPriority() {
    tem_close_all();
    pri_dic_close();
}

void CloseMemories() { tm_set_close(); }

// What the translation needs, in its fixed order, stopping at the first
// failure; the later loaders join here as they are built.
std::int32_t open_sequence() {
    if (std::int32_t code = custom_load()) return code == kErrorLocked ? code : 211;
    if (std::int32_t code = engine_paths_setup()) return code;
    dic_label_list_build();
    std::string technical;
    custom_env_get("DICT_TECH", technical);
    engine_state().parseModeFlags = technical == kBuiltInTechnical ? 1 : 0;

    // Each step's close is noted before it runs: a step that fails half way
    // closes what it opened too.
    OpenedFiles opened;
    opened.Opened(xproc_lock_table_free);
    opened.Opened(CloseBunsetsuTables);
    if (std::int32_t code = OpenBunsetsuTables()) return code;
    opened.Opened(CloseGenerationTables);
    if (std::int32_t code = OpenGenerationTables()) return code;
    opened.Opened(user_dic_set_free);
    opened.Opened(CloseTranslationDics);
    if (std::int32_t code = translation_dics_open()) return code;
    opened.Opened(CloseFilterRules);
    if (std::int32_t code = OpenFilterRules()) return code;
    opened.Opened(CloseNetworks);
    if (std::int32_t code = OpenNetworks()) return code;
    opened.Opened(CloseCooccurrenceDic);
    OpenCooccurrenceDic();
    // The transfer rule files and the generation grammars, then the
    // pattern dictionary DICT_PTN names.
    opened.Opened(CloseTransferRules);
    OpenTransferRules();
    opened.Opened(ptn_dic_close);
    if (ptn_dic_open() != 0) return record(kErrorPatternDic);
    // The template and priority dictionaries of the user dictionary's name,
    // then the mask dictionary (a missing one is empty).
    opened.Opened(CloseTemplateAndPriority);
    if (std::int32_t code = tem_prio_reopen()) return code;
    opened.Opened(mask_dic_close);
    if (mask_dic_open() != 0) return record(312);
    mask_dic_switch_set(1);
    opened.Opened(CloseMemories);
    if (tm_set_open() != 0) return record(311);
    opened.Keep();
    return 0;
}

}  // namespace

bool engine_initialised() { return engine_state().initialised != 0; }

std::int32_t custom_name_set(const char* name) {
    const std::string_view text = name ? name : "";
    if (text.size() >= kCustomSelectionLimit) return record(215);
    // The name stays a file of the custom-settings directory.
    if (text.empty() || text == "." || text == ".." ||
        text.find_first_of("\\/") != std::string_view::npos)
        return record(700);
    engine_state().customFileName = std::string(text) + ".ctl";
    return 0;
}

void custom_file_record() {
    EngineState& state = engine_state();
    // A missing custom file is no error here; its time 0 marks it absent.
    engine_file_exists_kind(state.customFileName.c_str(), state.customFilePath, kCustomDir);
    state.customFileTime = custom_file_time();
}

std::time_t custom_file_time() {
    struct stat info;
    return stat_path(engine_state().customFilePath, info) ? info.st_mtime : 0;
}

std::int32_t tem_prio_reopen() {
    if (std::int32_t code = tem_open_all(user_file_path(".tem"))) return code;
    return pri_dic_open(user_file_path(".pri"));
}

std::int32_t session_initialize() {
    EngineState& state = engine_state();
    if (state.initialised) return 0;
    if (state.lockMode == 2) xproc_lock_table_init();
    try {
        state.sourceBuffer.reserve(kSourceBufferSize);
        state.resultBuffer.reserve(kResultBufferSize);
        state.pairBuffer.reserve(kPairBufferSize);
    } catch (const std::bad_alloc&) {
        return record(kErrorOutOfMemory);
    }
    state.parseModeFlags = 0;
    state.directionCode = 1;
    if (std::int32_t code = check_directory_setting("JEPATH", 201)) return record(code);
    if (std::int32_t code = check_directory_setting("JETMPDIR", 202)) return record(code);

    if (state.customFileName.empty()) state.customFileName = kDefaultCustomFile;
    custom_file_record();

    // What this start corrects, not an earlier one.
    state.pathsCorrected = false;
    if (std::int32_t code = open_sequence()) return code;
    state.initialised = 1;
    return 0;
}

std::int32_t engine_initialize(const jemt_param_block* params) {
    engine_error_reset();
    if (params == nullptr) {
        engine_error_set(201);
        return 1;
    }
    if (set_io_code_mode(params->codeMode) != 0) return 1;
    EngineState& state = engine_state();
    state.markerFlag = params->markerStyle == 1 ? 0 : 1;
    state.lockMode = params->lockMode == 1 ? 1 : 2;
    if (params->settingsKey == nullptr || *params->settingsKey == '\0') {
        engine_error_set(201);
        return 1;
    }
    const std::string key = std::string(params->settingsKey) + "\\JE";
    if (registry_mode_set(key.c_str()) != 0 || engine_getenv("JEPATH") == nullptr) {
        engine_error_set(201);
        return 1;
    }
    defctl_name_set(params->defaultsFile);
    return run_guarded(kErrorSystem, session_initialize);
}

std::int32_t engine_terminate() {
    EngineState& state = engine_state();
    if (!state.initialised) return 0;
    // The sentence state reads the tables and dictionaries: it goes first.
    sentence_session_free();
    CloseTranslationDics();
    user_dic_set_free();
    ptn_dic_close();
    CloseNetworks();
    CloseTransferRules();
    CloseCooccurrenceDic();
    CloseGenerationTables();
    tm_set_close();
    CloseBunsetsuTables();
    const bool templatesFailed = tem_close_all() != 0;
    pri_dic_close();
    mask_dic_close();
    CloseFilterRules();
    custom_table_unload();
    for (std::string* buffer : {&state.sourceBuffer, &state.resultBuffer, &state.pairBuffer}) {
        buffer->clear();
        buffer->shrink_to_fit();
    }
    dic_label_list_free();
    xproc_lock_table_free();
    registry_mode_reset();
    state.initialised = 0;
    return templatesFailed ? 1 : 0;
}

}  // namespace je
