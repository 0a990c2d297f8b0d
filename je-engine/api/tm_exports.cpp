// The translation-memory exports over the first-format memories: each checks
// and converts the caller's texts, runs the set operation and reports
// failures as engine errors.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "je-engine/api/call_frame.h"
#include "je-engine/api/jemt.h"
#include "je-engine/api/session.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/custom_management.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/new_user_dic.h"
#include "je-engine/tm/bilingual_text.h"
#include "je-engine/tm/tm1_import.h"
#include "je-engine/tm/tm_file.h"
#include "je-engine/tm/tm_incremental_scan.h"
#include "je-engine/tm/tm_set.h"
#include "je-engine/tm/tm_similarity.h"
#include "je-engine/tm/tm_status.h"
#include "je-engine/tm/tm_target.h"

using namespace je;

namespace {

constexpr std::int32_t kFailure = 1;
constexpr std::int32_t kErrorTextTooLong = 900;
constexpr std::int32_t kErrorTmAdd = 901;
constexpr std::int32_t kErrorTmDelete = 902;
constexpr std::int32_t kErrorTmCreate = 903;
constexpr std::int32_t kErrorTmSearch = 904;
constexpr std::int32_t kErrorBadName = 700;
constexpr std::int32_t kErrorExists = 701;
constexpr std::int32_t kErrorOutputFile = 920;
constexpr std::int32_t kErrorTmOther = 930;

// Fails the export with an engine error.
class ExportFailure {
  public:
    explicit ExportFailure(std::int32_t code) : code_(code) {}
    std::int32_t code() const { return code_; }

  private:
    std::int32_t code_;
};

template <class Body>
int tm_export(Body&& body) {
    return run_export(kFailure, [&]() -> std::int32_t {
        if (!engine_initialised()) {
            engine_error_set(kErrorNotInitialised);
            return kFailure;
        }
        try {
            return body();
        } catch (const ExportFailure& failure) {
            engine_error_set(failure.code());
            return kFailure;
        }
    });
}

// The caller's text as EUC-JP: Japanese texts normalised to full width,
// English ones with two-byte letters, digits and symbols in ASCII.
std::string tm_text_in(const char* text, bool japanese) {
    std::string value = text ? text : "";
    const std::size_t widened = engine_state().codeMode == 1 ? count_halfwidth_kana(value) : 0;
    if (value.size() + widened + 1 >= kTmTextSize) throw ExportFailure(kErrorTextTooLong);
    if (engine_state().codeMode == 1) {
        for (std::size_t pos; (pos = value.find("\r\n")) != std::string::npos;) value.erase(pos, 1);
    }
    if (input_normalize(value) != 0) throw ExportFailure(kErrorOutOfMemory);
    if (!japanese) return fullwidth_text_to_ascii(value);
    try {
        return tm_normalize_source(value);
    } catch (const TmFailure&) {
        throw ExportFailure(kErrorTextTooLong);
    }
}

std::string user_memory_path(const std::string& name) {
    return engine_path_join(engine_dir_first(kUserDir), name + ".jtm");
}

std::string second_format_path(const std::string& name) {
    return engine_path_join(engine_path_join(engine_dir_first(kUserDir), "tm2_usr"), name + ".tmd");
}

// A memory status turned into the engine error of the export.
template <class Operation>
void tm_run(std::int32_t error, Operation&& operation) {
    if (const int status = tm_guarded(operation))
        throw ExportFailure(error ? error : tm_status_error(status));
}

int tm_search_export(const char* sentence, void** out, bool userOnly) {
    if (out) *out = nullptr;
    return tm_export([&] {
        static std::string result;
        const std::string source = tm_text_in(sentence, true);
        std::optional<TmPair> hit;
        tm_run(kErrorTmSearch, [&] { hit = tm_set().search(source, userOnly); });
        result = hit ? output_string_code(hit->target) : std::string();
        if (out) *out = result.data();
        return 0;
    });
}

}  // namespace

int jemt_tm_add(const char* source, const char* target) {
    return tm_export([&] {
        const std::string s = tm_text_in(source, true);
        const std::string t = tm_text_in(target, false);
        tm_run(kErrorTmAdd, [&] { tm_set().add(s, t); });
        return 0;
    });
}

int jemt_tm_del(const char* source, const char* target) {
    return tm_export([&] {
        const std::string s = tm_text_in(source, true);
        const std::string t = tm_text_in(target, false);
        const int status = tm_guarded([&] { tm_set().remove(s, t); });
        if (status != 0 && status != kTmNotFound) throw ExportFailure(kErrorTmDelete);
        return 0;
    });
}

int jemt_tm_replace(const char* source, const char* target, const char* newTarget) {
    return tm_export([&] {
        const std::string s = tm_text_in(source, true);
        const std::string oldT = tm_text_in(target, false);
        const std::string newT = tm_text_in(newTarget, false);
        const int status = tm_guarded([&] { tm_set().replace(s, oldT, newT); });
        if (status != 0 && status != kTmNotFound) throw ExportFailure(kErrorTmDelete);
        return 0;
    });
}

int jemt_tm_search(const char* sentence, void** out) {
    return tm_search_export(sentence, out, false);
}

int jemt_tm_search_usr(const char* sentence, void** out) {
    return tm_search_export(sentence, out, true);
}

int jemt_tm_new_dic_type1(const char* name) {
    return tm_export([&] {
        const std::string text = name ? name : "";
        if (file_name_check(text.c_str()) != 0) throw ExportFailure(kErrorBadName);
        if (engine_path_exists(user_memory_path(text)) ||
            engine_path_exists(second_format_path(text)))
            throw ExportFailure(kErrorExists);
        if (tm1_create(user_memory_path(text)) != 0) throw ExportFailure(kErrorTmCreate);
        return 0;
    });
}

// The options word is the log file's path (none when null).
int jemt_tm_file_init(int mode, const char* inputFile, const char* memoryName, void* options) {
    return tm_export([&] {
        const std::string path = user_memory_path(memoryName ? memoryName : "");
        if (!engine_path_exists(path)) throw ExportFailure(kErrorTmOther);
        const char* log = static_cast<const char*>(options);
        tm_run(0, [&] {
            tm1_work_import().begin(mode == 1 ? 1 : 0, inputFile ? inputFile : "", log ? log : "",
                                    path);
        });
        return 0;
    });
}

int jemt_tm_file_process_data(int step) {
    return tm_export([&] {
        // -1 is the end of the text, not a failure.
        const int result = tm1_import_step(step);
        if (result > 0) engine_error_set(tm_status_error(result));
        return result;
    });
}

int jemt_tm_file_close() {
    return tm_export([&] {
        tm1_import_end();
        return 0;
    });
}

int jemt_tm_dump_main(const char* memoryName, const char* outputFile, int kind, int codeMode,
                      int* count, int) {
    if (count) *count = 0;
    return tm_export([&] {
        struct Closer {
            void operator()(std::FILE* file) const { std::fclose(file); }
        };
        std::unique_ptr<std::FILE, Closer> output(
            std::fopen(tm_system_path(outputFile ? outputFile : "").c_str(), "w"));
        if (!output) throw ExportFailure(kErrorOutputFile);
        const std::string path = user_memory_path(memoryName ? memoryName : "");
        if (!engine_path_exists(path)) throw ExportFailure(kErrorTmOther);
        int dumped = 0;
        const int status = tm1_dump_file(path, output.get(), kind != 0, codeMode != 0, dumped);
        if (count) *count = dumped;
        if (status) throw ExportFailure(tm_status_error(status));
        return 0;
    });
}

int jemt_tm_get_dic_info_simple(int* out) {
    if (out) out[0] = out[1] = 0;
    return tm_export([&] {
        if (out) {
            out[0] = tm_set().count();
            out[1] = tm_set().secondFormatCount();
        }
        return 0;
    });
}

int jemt_tm_calc_sim(const char* first, const char* second, int* similarity) {
    if (similarity) *similarity = 0;
    return tm_export([&] {
        const std::string a = tm_text_in(first, true);
        const std::string b = tm_text_in(second, true);
        int score = 0;
        tm_run(kErrorTmSearch, [&] { score = tm_similarity(a, b); });
        if (similarity) *similarity = score;
        return 0;
    });
}

int jemt_tm_make_tgt(const char* source, char** out, const char* similarSource,
                     const char* similarTarget) {
    if (out) *out = nullptr;
    return tm_export([&] {
        static std::string made;
        const std::string sentence = tm_text_in(source, true);
        const std::string storedSource = tm_text_in(similarSource, true);
        const std::string storedTarget = tm_text_in(similarTarget, false);
        int result = 0;
        tm_run(kErrorTmOther,
               [&] { result = tm2_make_target(sentence, made, storedSource, storedTarget); });
        if (result < 0) throw ExportFailure(kErrorTmOther);
        made = output_string_code(made);
        if (out) *out = made.data();
        return 0;
    });
}

// Called from a message the running search dispatched: leaves the error alone.
int jemt_stop_tm_find_str_ex() { return tm2_find_busy_clear(); }

namespace {

// One memory file of the user directory; the array ends with an all-zero record.
struct TmFileRecord {
    const char* name;
    std::int32_t secondFormat;  // 1 when the memory exists in the second format
    std::int32_t reserved;
};

}  // namespace

int jemt_tm_get_dic_info_full(void** list, int* count) {
    if (list) *list = nullptr;
    if (count) *count = 0;
    return tm_export([&] {
        static std::vector<std::string> names;
        static std::vector<TmFileRecord> records;
        names.clear();
        records.clear();
        for (const std::string& name : dic_file_names_list("DICT_TM")) {
            if (name == kDoNotUse) continue;
            names.push_back(name);
        }
        for (std::string& name : names) {
            const bool second = engine_path_exists(second_format_path(euc_text_to_sjis(name)));
            name = output_string_code(name);
            records.push_back({nullptr, second ? 1 : 0, 0});
        }
        for (std::size_t i = 0; i < names.size(); ++i) records[i].name = names[i].c_str();
        records.push_back({nullptr, 0, 0});
        if (list) *list = records.data();
        if (count) *count = static_cast<int>(names.size());
        return 0;
    });
}
