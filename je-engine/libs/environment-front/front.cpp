// KDRMTENV02a: the environment subset of the mt_* interface for both pairs,
// pair 0 served by the English-to-Japanese libraries, pair 1 by the
// Japanese-to-English environment library; the pattern and co-occurrence
// libraries of pair 1 are bound at their first use from this library's folder.
#include <cstring>
#include <new>
#include <string>

#include "je-engine/base/new_user_dic.h"
#include "je-engine/libs/environment-front/english_to_japanese.h"
#include "je-engine/libs/environment/jemtenv.h"
#include "je-engine/libs/interface/components.h"
#include "je-engine/libs/interface/mt.h"
#include "je-engine/libs/interface/tm_conversion.h"

namespace {

// Routes each mt_* call by its pair number to one of two sets of libraries and turns their results
// into one error scheme. One process-wide state holds the settings block, the started flags and
// the last error of each pair. mtdll_initialize has to come first, because CheckPair refuses work
// until then; mt_initialize then starts the library of one pair. A typical call clears the pair's
// last error, runs the library function and, on failure, records and returns that library's own
// code. The memory conversion at the end reuses these same entry points as callbacks.
constexpr int kErrorSystem = 102;
constexpr int kErrorNotStarted = 103;
constexpr int kErrorNoComponent = 107;
constexpr int kErrorBadName = 700;

// Both arrays are indexed by pair, so an index must already be reduced to 0 or 1.
struct FrontState {
    int lastError[2] = {};
    int started[2] = {};
    // Written by Record alone, so a later successful call leaves it as it was; mt_get_err_msg uses
    // it to choose whose message text to return.
    int lastErrorPair = 0;
    bool libraryStarted = false;
    // While the library runs, the text pointers in here point into the two strings below, so those
    // strings must not be changed without setting the pointers again.
    mt_settings_block block{};
    std::string settingsKey;
    std::string controlName;
};

FrontState& State() {
    static FrontState state;
    return state;
}

// Returns the code it stores, so a caller can see 700 directly as the result of an mt_* call and
// not just 1.
int Record(int pair, int code) {
    // A library may report failure while its last error is still 0; returning that 0 would read as
    // success, so it becomes 102.
    if (code == 0) code = kErrorSystem;
    State().lastError[pair] = code;
    State().lastErrorPair = pair;
    return code;
}

// Only 0 and 1 stand; every other pair is 0 here.
bool CheckPair(int& pair) {
    // The reference hands the reduced number back, so pair 5 continues as 0 in the caller and fits
    // the two-entry arrays.
    if (pair != 1) pair = 0;
    if (!State().libraryStarted) {
        // The callers answer 1 in this case, and the 103 is found through mt_get_last_error.
        Record(pair, kErrorNotStarted);
        return false;
    }
    // Clears this pair's error only; the other pair keeps its own.
    State().lastError[pair] = 0;
    return true;
}

// The library call is an argument and has finished before lastError is asked. Its own non-zero
// value is dropped: a result of 1 with last error 100 comes back as 100.
int Result(int pair, int result, int (*lastError)()) {
    return result == 0 ? 0 : Record(pair, lastError());
}

// The pair test, then the pair's own call.
template <class Ej, class Je>
int Serve(int pair, Ej&& ej, Je&& je) noexcept {
    // The function is noexcept, so an exception that left it would end the process; here it
    // becomes error 102 instead.
    try {
        if (!CheckPair(pair)) return 1;
        return pair == 0 ? Result(0, ej(), ejmtenv_get_last_error)
                         : Result(1, je(), jemtenv_get_last_error);
    } catch (...) {
        return Record(pair, kErrorSystem);
    }
}

// Names become file names of the pair's library: they pass the name check
// first.
template <class Ej, class Je>
int ServeNamed(int pair, const char* name, Ej&& ej, Je&& je) noexcept {
    // Has to precede the name check, because Record indexes by pair and needs it reduced to 0 or
    // 1. Serve repeats the test, which changes nothing at that point.
    if (!CheckPair(pair)) return 1;
    // A null name is checked as an empty text, so the check itself never receives null.
    if (je::file_name_check(name ? name : "") != 0) return Record(pair, kErrorBadName);
    return Serve(pair, ej, je);
}

// A call of pair 1's pattern or co-occurrence library, bound at first use.
template <class Function, class... Args>
int CallBound(mt::Bound<Function>& target, mt::Bound<int()>& lastError, Args... args) {
    mt::Binding binding;
    Function* function = target.Get(binding);
    // A function that cannot be bound is reported as 107, apart from the codes the library itself
    // gives.
    if (function == nullptr) return Record(1, kErrorNoComponent);
    if (function(args...) == 0) return 0;
    // The error function is bound only after a failure. If it cannot be found, the 0 passed on
    // turns into 102 in Record.
    int (*error)() = lastError.Get(binding);
    return Record(1, error ? error() : 0);
}

// Follows the import convention, where only a value above 0 is an error. A step returning 100
// records lastError(), while 0 or -3 is stored in count and the call answers 0.
template <class Step>
int ImportStep(int pair, int step, int* count, Step&& process, int (*lastError)()) {
    const int n = process(step);
    if (n > 0) return Record(pair, lastError());
    if (count) *count = n;
    return 0;
}

const mt_settings_block* Block() { return &State().block; }

}  // namespace

// A second call while the library runs answers 0 and ignores its block; new settings need
// mtdll_terminate first. A null block counts as one with all fields zero.
int mtdll_initialize(const mt_settings_block* block) {
    FrontState& state = State();
    if (state.libraryStarted) return 0;
    try {
        state.block = block ? *block : mt_settings_block{};
        // Both texts are ours: the caller's may go while the library runs.
        state.settingsKey = state.block.settingsKey ? state.block.settingsKey : "";
        // The pointer is taken after the string has its final content, since an assignment may
        // move the buffer. A null text stays null, so the libraries can still tell absent from
        // empty.
        if (state.block.settingsKey) state.block.settingsKey = state.settingsKey.c_str();
        state.controlName = state.block.defaultsFile ? state.block.defaultsFile : "";
        if (state.block.defaultsFile) state.block.defaultsFile = state.controlName.c_str();
    } catch (const std::bad_alloc&) {
        // libraryStarted is still false here, so a later call makes the copies afresh.
        return 101;
    }
    state.libraryStarted = true;
    return 0;
}

// Ends the front alone and does not call the pairs' libraries. mt_terminate has to run for both
// pairs beforehand, because CheckPair refuses it afterwards.
int mtdll_terminate() {
    FrontState& state = State();
    if (state.libraryStarted) {
        state.settingsKey.clear();
        state.controlName.clear();
        state.block.settingsKey = state.block.defaultsFile = nullptr;
        state.libraryStarted = false;
    }
    return 0;
}

// Does without CheckPair, which would clear the very error being asked for.
int mt_get_last_error(int pair) { return State().lastError[pair == 1 ? 1 : 0]; }

const char* mt_get_err_msg(int code) {
    const FrontState& state = State();
    // Pair 0's library answers if it failed last or has been started. Pair 1's text therefore
    // appears only when pair 1 failed last and pair 0 is not started.
    if (state.lastErrorPair == 0 || state.started[0]) return ejmtenv_get_err_msg(code);
    if (state.lastErrorPair == 1 || state.started[1]) return jemtenv_get_err_msg(code);
    return "";
}

// Goes straight to the library: it neither needs mtdll_initialize nor touches the last error.
int mt_chk_param_modified(int pair) {
    return pair == 1 ? jemtenv_chk_param_modified() : ejmtenv_chk_param_modified();
}

int mt_initialize(int pair, const char* custom) {
    // Null and empty both select the settings named "custom".
    const char* name = custom && *custom ? custom : "custom";
    const int result = Serve(
        pair, [&] { return ejmtenv_set_custom_name(name) != 0 ? 1 : ejmtenv_initialize(Block()); },
        [&] { return jemtenv_set_custom_name(name) != 0 ? 1 : jemtenv_initialize(Block()); });
    // Serve reduced only its own copy of pair, so the number is reduced again before it is used as
    // an index.
    if (result == 0) State().started[pair == 1 ? 1 : 0] = 1;
    return result;
}

int mt_terminate(int pair) {
    if (!CheckPair(pair)) return 1;
    // Cleared before the library is called and whatever that call answers; from then on
    // mt_get_err_msg no longer counts the pair as started.
    State().started[pair] = 0;
    return pair == 0 ? Result(0, ejmtenv_terminate(), ejmtenv_get_last_error)
                     : Result(1, jemtenv_terminate(), jemtenv_get_last_error);
}

int mt_clear_excl_files(int pair) {
    if (!CheckPair(pair)) return 1;
    // With any lockMode other than 1 the call succeeds without reaching a library.
    if (Block()->lockMode != 1) return 0;
    return pair == 0 ? Result(0, ejmtenv_clear_excl_files(), ejmtenv_get_last_error)
                     : Result(1, jemtenv_clear_excl_files(), jemtenv_get_last_error);
}

int mt_set_new_env(int pair, char** settings) {
    return Serve(
        pair, [&] { return ejmtenv_set_new_env(settings); },
        [&] { return jemtenv_set_new_env(settings); });
}
int mt_get_env_value(int pair, const char* name, char** out) {
    return Serve(
        pair, [&] { return ejmtenv_get_env_value(name, out); },
        [&] { return jemtenv_get_env_value(name, out); });
}
int mt_get_possible_env_value(int pair, const char* name, jemt_class_list* out) {
    return Serve(
        pair, [&] { return ejmtenv_get_possible_env_value(name, out); },
        [&] { return jemtenv_get_possible_env_value(name, out); });
}
int mt_get_current_env(int pair, char*** out) {
    return Serve(
        pair, [&] { return ejmtenv_get_current_or_dflt_env(0, out); },
        [&] { return jemtenv_get_current_or_dflt_env(0, out); });
}
int mt_get_default_env(int pair, char*** out) {
    return Serve(
        pair, [&] { return ejmtenv_get_current_or_dflt_env(1, out); },
        [&] { return jemtenv_get_current_or_dflt_env(1, out); });
}
int mt_change_custom_name(int pair, const char* name) {
    return Serve(
        pair, [&] { return ejmtenv_change_custom_name(name); },
        [&] { return jemtenv_change_custom_name(name); });
}
int mt_create_new_custom(int pair, const char* name) {
    return ServeNamed(
        pair, name, [&] { return ejmtenv_new_custom(name); },
        [&] { return jemtenv_new_custom(name); });
}
int mt_get_custom_names(int pair, char*** out) {
    return Serve(
        pair, [&] { return ejmtenv_get_custom_names(out); },
        [&] { return jemtenv_get_custom_names(out); });
}
int mt_dic_create_new_transdic(int pair, const char* name) {
    return ServeNamed(
        pair, name, [&] { return ejmtenv_new_dic(name); }, [&] { return jemtenv_new_dic(name); });
}
int mt_tm_create_new_dic(int pair, const char* name) {
    return ServeNamed(
        pair, name, [&] { return ejmtenv_tm_new_dic(name, 0); },
        [&] { return jemtenv_tm_new_dic(name, 0); });
}
int mt_tm_create_new_dic_type1(int pair, const char* name) {
    return ServeNamed(
        pair, name, [&] { return ejmtenv_tm_new_dic_type1(name); },
        [&] { return jemtenv_tm_new_dic_type1(name); });
}
int mt_tm_file_init(int pair, int mode, const char* input, const char* name, void* options) {
    return ServeNamed(
        pair, name, [&] { return ejmtenv_tm_file_init(mode, input, name, options); },
        [&] { return jemtenv_tm_file_init(mode, input, name, options); });
}
// Does not use Serve, because a negative result is a valid count here and Result would take it for
// an error.
int mt_tm_file_process_data(int pair, int step, int* count) {
    if (!CheckPair(pair)) return 1;
    return pair == 0
               ? ImportStep(0, step, count, ejmtenv_tm_file_process_data, ejmtenv_get_last_error)
               : ImportStep(1, step, count, jemtenv_tm_file_process_data, jemtenv_get_last_error);
}
int mt_tm_file_close(int pair) {
    return Serve(
        pair, [] { return ejmtenv_tm_file_close(); }, [] { return jemtenv_tm_file_close(); });
}
int mt_tm_get_dic_info_full(int pair, void** list, int* count) {
    if (!CheckPair(pair)) return 1;
    // For pair 1 a null name changes nothing and fails if the library has not been started, so
    // this acts as a test for that. The result is then 1, with the code left in the last error.
    if (mt_change_custom_name(pair, nullptr) != 0) return 1;
    return Serve(
        pair, [&] { return ejmtenv_tm_get_dic_info_full(list, count); },
        [&] { return jemtenv_tm_get_dic_info_full(list, count); });
}

int mt_ptn_begin(int pair, const char* name) {
    if (!CheckPair(pair)) return 1;
    if (je::file_name_check(name ? name : "") != 0) return Record(pair, kErrorBadName);
    // The error is asked of the ejmtptn_* group, since ejmtenv_get_last_error knows nothing of
    // this failure.
    if (pair == 0) return Result(0, ejmtptn_begin(Block(), name), ejmtptn_get_last_error);
    return CallBound(MT_BOUND(kPatternUtil, jemtptn_begin),
                     MT_BOUND(kPatternUtil, jemtptn_get_last_error), Block(), name);
}
int mt_ptn_close(int pair) {
    if (!CheckPair(pair)) return 1;
    if (pair == 0) return Result(0, ejmtptn_close(), ejmtptn_get_last_error);
    return CallBound(MT_BOUND(kPatternUtil, jemtptn_close),
                     MT_BOUND(kPatternUtil, jemtptn_get_last_error));
}
int mt_kyk_begin(int pair, const char* name) {
    if (!CheckPair(pair)) return 1;
    if (je::file_name_check(name ? name : "") != 0) return Record(pair, kErrorBadName);
    if (pair == 0) return Result(0, ejmtkyk_begin(Block(), name), ejmtkyk_get_last_error);
    return CallBound(MT_BOUND(kKyokiUtil, jemtkyk_begin),
                     MT_BOUND(kKyokiUtil, jemtkyk_get_last_error), Block(), name);
}
int mt_kyk_close(int pair) {
    if (!CheckPair(pair)) return 1;
    if (pair == 0) return Result(0, ejmtkyk_close(), ejmtkyk_get_last_error);
    return CallBound(MT_BOUND(kKyokiUtil, jemtkyk_close),
                     MT_BOUND(kKyokiUtil, jemtkyk_get_last_error));
}

// Fills a table with the pair's setting names, file prefix and operations, then lets
// mt::ConvertToSecondFormat do the work with them. The lambdas capture locals by reference, so the
// table must not be used after this call returns.
int mt_tm_add_to_tm2(int pair, const char* source, const char* target) {
    if (!CheckPair(pair)) return 1;
    try {
        const bool je = pair == 1;
        mt::MemoryLibrary library;
        library.pair = pair;
        library.setting = je ? jemtenv_sysgetenv : ejmtenv_sysgetenv;
        library.workFolderSetting = je ? "JETMPDIR" : "EJTMPDIR";
        library.userFolderSettings[0] = je ? "JEPATH_USER" : "EJPATH_USER";
        library.userFolderSettings[1] = je ? "JEPATH" : "EJPATH";
        library.prefix = je ? "wkje_" : "wkej_";
        const int codeMode = Block()->codeMode;
        library.dump = [&](const std::string& from, const std::string& dump) {
            // The dump call needs somewhere to put its count; the number itself is not used here.
            int count = 0;
            return je ? Result(1,
                               jemtenv_tm_dump_main(from.c_str(), dump.c_str(), 0, codeMode, &count,
                                                    1),
                               jemtenv_get_last_error)
                      : Result(0,
                               ejmtenv_tm_dump_main(from.c_str(), dump.c_str(), 0, codeMode, &count,
                                                    1),
                               ejmtenv_get_last_error);
        };
        library.newSecondFormat = [&](const std::string& name) {
            return je ? Result(1, jemtenv_tm_new_dic(name.c_str(), 0), jemtenv_get_last_error)
                      : Result(0, ejmtenv_tm_new_dic(name.c_str(), 0), ejmtenv_get_last_error);
        };
        // These are the front's own entry points, so each import step repeats the pair test,
        // resets the last error and records failures as it does for an outside caller.
        library.fileInit = mt_tm_file_init;
        library.processData = mt_tm_file_process_data;
        library.fileClose = mt_tm_file_close;
        library.lastError = mt_get_last_error;
        library.record = [&](int code) { return Record(pair, code); };
        return mt::ConvertToSecondFormat(library, source, target);
    } catch (...) {
        return Record(pair, kErrorSystem);
    }
}
// Passes no target name; for a source "memo" the new memory's files are then named memo.tmd and so
// on in tm2_usr.
int mt_tm_conv_to_tm2(int pair, const char* source) {
    return mt_tm_add_to_tm2(pair, source, nullptr);
}
