/*
 * Puts a C interface over one CooccurrenceMaintenance kept in state that lasts as long as the
 * process. jemtkyk_begin checks the parameter block, the settings and the name, and stores the
 * dictionary only once its file is open. Register, delete, search and dump go through Run, which
 * refuses them before that and turns results and exceptions into error codes. Rules are handled in
 * EUC-JP inside and converted at this border when the code mode is 1.
 */
#include "je-engine/libs/cooccurrence/jemtkyk.h"

#include <array>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/new_user_dic.h"
#include "je-engine/base/settings.h"
#include "je-engine/libs/cooccurrence/cooccurrence_maintenance.h"
#include "platform/win32/paths.h"

using namespace je;

namespace {

constexpr int kLibraryId = 7;
constexpr std::int32_t kErrorBadCodeMode = 200;
constexpr std::int32_t kErrorNoSettings = 201;
constexpr std::int32_t kErrorBadName = 700;
constexpr std::int32_t kErrorOutputFile = 800;
constexpr std::int32_t kErrorOtherDictionaryOpen = 1205;

// The library's one state: the dictionary it serves and the last search.
struct KyokiLibrary {
    std::string name;
    int codeMode = 0;
    // Declared before `dictionary`, which keeps a reference to it: members are destroyed in
    // reverse order, so the stream outlives its user.
    std::ostringstream log;
    std::unique_ptr<CooccurrenceMaintenance> dictionary;
    // Owns the strings that `slots` points into, so changing it ends the validity of the table
    // last handed out.
    std::vector<KyokiRule> found;
    std::array<kykdicdata, CooccurrenceDictionary::kMaxRules> slots{};
};

KyokiLibrary& Library() {
    static KyokiLibrary library;
    return library;
}

// What the operations told goes to the engine's log, a line at a time.
void FlushLog() {
    // The text is copied into `lines` before the stream is emptied, so no message is logged twice.
    std::istringstream lines(Library().log.str());
    Library().log.str("");
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) log_file_open(line.c_str());
}

// Keeps an error that is already set, since one from deeper down says more than the general code
// given here. This relies on the reset at the start of a call. The return value is separate: a
// missing setting returns 1 with code 201.
int Fail(std::int32_t code, int result) {
    if (engine_error_get() == 0) engine_error_set(code);
    return result;
}

std::string In(const char* text) {
    const std::string given = text ? text : "";
    return Library().codeMode == 1 ? input_to_euc(given) : given;
}

std::string Out(std::string_view text) {
    std::string out(text);
    if (Library().codeMode == 1) convert_output_code(out);
    return out;
}

std::string OutText(std::string_view text) { return Out(text); }

int Begin(const jemt_param_block* block, const char* name) {
    KyokiLibrary& library = Library();
    // With a dictionary open the block is not looked at, so a second begin cannot change the code
    // or lock mode.
    if (library.dictionary) {
        // Another name would have a tool edit the wrong dictionary.
        return name != nullptr && library.name == name
                   ? 0
                   : Fail(kErrorOtherDictionaryOpen, kErrorOtherDictionaryOpen);
    }
    if (block == nullptr) return Fail(kErrorNoSettings, 1);
    if (block->codeMode != 0 && block->codeMode != 1) return Fail(kErrorBadCodeMode, 1);
    set_io_code_mode(block->codeMode);
    library.codeMode = block->codeMode;
    // Every value but 1 means mode 2, so a block filled with zeros gets 2.
    const int lockMode = block->lockMode == 1 ? 1 : 2;
    engine_state().lockMode = lockMode;
    if (block->settingsKey == nullptr || *block->settingsKey == '\0')
        return Fail(kErrorNoSettings, 1);
    const std::string key = std::string(block->settingsKey) + "\\JE";
    if (registry_mode_set(key.c_str()) != 0) return Fail(kErrorNoSettings, 1);
    // Read only after registry_mode_set, because JEPATH is a value under the key chosen there.
    const char* jepath = engine_getenv("JEPATH");
    if (jepath == nullptr || *jepath == '\0') return Fail(kErrorNoSettings, 1);
    // The name becomes a file of the user folder and nothing else.
    if (name == nullptr || file_name_check(name) != 0) return Fail(kErrorBadName, 1);
    const std::string folder = engine_dir_first(kUserDir);
    if (folder.empty()) return Fail(kErrorNoSettings, 1);
    // Held locally until the open succeeds; a begin that fails leaves the library closed and can
    // simply be repeated.
    auto dictionary = std::make_unique<CooccurrenceMaintenance>(lockMode, library.log);
    const int result = dictionary->kyklib_dic_open(
        win32::SystemPath(engine_path_join(folder, std::string(name) + ".jkd")));
    if (result != 0) return Fail(result, result);
    library.dictionary = std::move(dictionary);
    library.name = name;
    return 0;
}

// Runs an operation of the open library: its result, kept as the error.
template <typename Operation>
int Run(Operation operation) {
    // This check comes before the reset. After a failed begin, the begin's code therefore stays
    // the last error, while the call itself returns kErrorNotInitialised.
    if (!Library().dictionary) return Fail(kErrorNotInitialised, kErrorNotInitialised);
    engine_error_reset();
    int result = 1;
    try {
        result = operation(*Library().dictionary);
        if (result != 0) engine_error_set(result);
    } catch (const std::bad_alloc&) {
        // Callers come through a C interface, so no exception may pass beyond this function.
        result = Fail(kErrorOutOfMemory, kErrorOutOfMemory);
    } catch (...) {
        result = Fail(kErrorSystem, 1);
    }
    FlushLog();
    return result;
}

}  // namespace

int jemtkyk_get_dll_id() { return kLibraryId; }

int jemtkyk_get_last_error() { return engine_error_get(); }

int jemtkyk_begin(const jemt_param_block* block, const char* name) {
    engine_error_reset();
    int result = 1;
    try {
        result = Begin(block, name);
    } catch (const std::bad_alloc&) {
        result = Fail(kErrorOutOfMemory, 1);
    } catch (...) {
        result = Fail(kErrorSystem, 1);
    }
    FlushLog();
    return result;
}

int jemtkyk_close() {
    engine_error_reset();
    KyokiLibrary& library = Library();
    library.dictionary.reset();
    library.name.clear();
    library.found.clear();
    library.slots = {};
    registry_mode_reset();
    return 0;
}

int jemtkyk_register(const kykdicdata* record, int* number) {
    return Run([&](CooccurrenceMaintenance& dictionary) {
        if (number) *number = 0;
        if (record == nullptr) return CooccurrenceMaintenance::kRefused;
        // The caller's number is replaced by 0. Headword and rule are converted; part of speech
        // and type are passed on as they are.
        KyokiRule rule{In(record->entry), record->pos ? record->pos : "",   0,
                       record->value,     record->type ? record->type : "", In(record->rule)};
        int added = 0;
        const int result = dictionary.kyklib_register_locked(rule, added);
        if (number) *number = added;
        return result;
    });
}

int jemtkyk_delete(const char* entry, const char* pos, const char* type, int number) {
    return Run([&](CooccurrenceMaintenance& dictionary) {
        return dictionary.kyklib_delete_locked(In(entry), pos ? pos : "", type ? type : "", number);
    });
}

int jemtkyk_search(const char* entry, const kykdicdata** slots, int* count) {
    return Run([&](CooccurrenceMaintenance& dictionary) {
        KyokiLibrary& library = Library();
        if (count) *count = 0;
        if (slots) *slots = library.slots.data();
        const int result = dictionary.kyoki_rule_lookup(In(entry), library.found);
        // Converted in place before the pointers are taken: assigning to a string afterwards could
        // move its text away from the slot that points to it.
        for (KyokiRule& rule : library.found) {
            rule.entry = Out(rule.entry);
            rule.rule = Out(rule.rule);
        }
        library.slots = {};
        for (std::size_t i = 0; i < library.found.size(); ++i) {
            const KyokiRule& rule = library.found[i];
            library.slots[i] = kykdicdata{rule.entry.c_str(), rule.pos.c_str(),  rule.number,
                                          rule.value,         rule.type.c_str(), rule.rule.c_str()};
        }
        if (count) *count = static_cast<int>(library.found.size());
        return result;
    });
}

int jemtkyk_dump(const char* path, int* count) {
    // Set before Run, so the count is 0 even when no dictionary is open; register and search leave
    // their outputs alone then.
    if (count) *count = 0;
    return Run([&](CooccurrenceMaintenance& dictionary) {
        // A null path becomes an empty one, which cannot be opened and ends in 800. Binary mode
        // writes the CR LF of the dump unchanged.
        std::ofstream out(path ? path : "", std::ios::binary);
        if (!out) return static_cast<int>(kErrorOutputFile);
        int written = 0;
        const int result = dictionary.kyklib_dump_locked(
            out, written, Library().codeMode == 1 ? OutText : nullptr);
        if (count) *count = written;
        return result;
    });
}
