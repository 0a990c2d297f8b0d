/*
 * The exported calls open one pattern dictionary for the process, edit and search it, and list it
 * as text. They share a single state object holding the open flag, the dictionary's name and the
 * last search result. Begin must succeed first. Adding, deleting, searching and listing then run
 * as operations inside one wrapper, which refuses a closed library, takes the dictionary's access
 * and turns exceptions into error codes. Texts are converted to EUC on the way in and to the
 * caller's code on the way out.
 */
#include "je-engine/libs/pattern-utility/jemtptn.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/new_user_dic.h"
#include "je-engine/base/settings.h"
#include "je-engine/patterns/pattern_dic_access.h"
#include "je-engine/patterns/pattern_dic_guard.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/paths.h"

using namespace je;

namespace {

constexpr int kLibraryId = 7;
constexpr std::int32_t kErrorSettings = 201;
constexpr std::int32_t kErrorReadLock = 316;
constexpr std::int32_t kErrorBadName = 700;
constexpr std::int32_t kErrorOutputFile = 800;

// The pointers in records refer to the strings in found, so the two are cleared and rebuilt
// together.
struct LibraryState {
    bool open = false;
    std::string name;
    std::vector<PatternEntry> found;  // texts in the caller's code
    std::vector<jemtptn_entry> records;
};

LibraryState& library() {
    static LibraryState state;
    return state;
}

// Sets the error and returns result. With the default 1 the caller has to ask
// jemtptn_get_last_error for the cause; where the code is passed twice, as with 316, the return
// value itself names it.
int Fail(std::int32_t code, int result = 1) {
    engine_error_set(code);
    return result;
}

// A null text becomes an empty one, so a caller may leave the texts of an entry null.
std::string In(const char* text) { return input_to_euc(text ? text : ""); }

std::string Out(std::string text) {
    convert_output_code(text);
    return text;
}

// Runs an operation of an open library under the dictionary's access; the
// access is released however the operation ends.
template <class Operation>
int UnderAccess(int write, std::int32_t lockError, Operation&& operation) {
    LibraryState& state = library();
    // Checked before the access is asked for, because state.name is empty while nothing is open.
    if (!state.open) return Fail(kErrorNotInitialised, kErrorNotInitialised);
    // A refused access returns at once: the operation has not run and there is nothing to release.
    if (ptn_dic_access_begin(state.name, write, 1) != 0) return Fail(lockError, lockError);
    int result = 1;
    // Nothing may escape here, or the release below would be skipped and an exception would cross
    // the C interface.
    try {
        result = operation();
    } catch (const std::bad_alloc&) {
        result = Fail(kErrorOutOfMemory);
    } catch (...) {
        result = Fail(kErrorSystem);
    }
    ptn_dic_access_end(write, 1);
    return result;
}

int Begin(const jemt_param_block* block, const char* rawName) {
    LibraryState& state = library();
    if (block == nullptr) return Fail(kErrorSettings);
    // Comes before the name is converted, since the mode decides how the caller's bytes are read.
    // It also takes effect when the library is already open, so naming the open dictionary again
    // can change the mode.
    if (set_io_code_mode(block->codeMode) != 0) return 1;
    const std::string name = In(rawName);
    if (state.open) {
        // Another dictionary would be edited as if it were the open one.
        return name == state.name ? 0 : Fail(kErrorBadName);
    }
    // Values other than 1 count as 2, so a block holding 0 gives 2.
    engine_state().lockMode = block->lockMode == 1 ? 1 : 2;
    if (block->settingsKey == nullptr || *block->settingsKey == '\0') return Fail(kErrorSettings);
    // A settings key of Software\Test is looked up as Software\Test\JE.
    const std::string key = std::string(block->settingsKey) + "\\JE";
    // The registry mode has to be set before JEPATH is read, and the left-to-right order of the
    // condition ensures that.
    if (registry_mode_set(key.c_str()) != 0 || engine_getenv("JEPATH") == nullptr)
        return Fail(kErrorSettings);
    // Refuses a name such as "../mine" before any dictionary is touched.
    if (file_name_check(name.c_str()) != 0) return Fail(kErrorBadName);
    if (ptn_dic_access_begin(name, 1, 0) != 0) return Fail(kErrorLocked, kErrorLocked);
    int result = 1;
    try {
        result = ptn_dic_path(name);
    } catch (const std::bad_alloc&) {
        result = Fail(kErrorOutOfMemory);
    } catch (...) {
        result = Fail(kErrorSystem);
    }
    // Reached on success, failure and exception alike, as the handlers above only store a result.
    ptn_dic_access_end(1, 1);
    // Only an opened dictionary counts the library as open.
    if (result == 0) {
        state.open = true;
        state.name = name;
    }
    return result;
}

// Writes eleven lines and a blank one for each entry. A field without text still gets its line, as
// in "mpcnst: ".
std::string DumpText(const std::vector<PatternEntry>& entries) {
    std::string text;
    for (const PatternEntry& e : entries) {
        text += "entry: " + e.midashi + "\n";
        text += "ID: " + std::to_string(e.id) + "\n";
        text += "level: " + std::to_string(e.level) + "\n";
        // The order of this table is the order of the lines in the listing; it holds pointers, so
        // no text is copied.
        const std::pair<const char*, const std::string*> fields[] = {
            {"cat", &e.cat},       {"mp", &e.mp},   {"tp", &e.tp},   {"mpcnst", &e.mpcnst},
            {"tpcnst", &e.tpcnst}, {"src", &e.src}, {"tar", &e.tar}, {"vrange", &e.vrange}};
        for (const auto& [field, value] : fields) text += std::string(field) + ": " + *value + "\n";
        text += "\n";
    }
    return text;
}

}  // namespace

int jemtptn_get_dll_id() { return kLibraryId; }

int jemtptn_get_last_error() { return engine_error_get(); }

int jemtptn_begin(const jemt_param_block* block, const char* name) {
    engine_error_reset();
    try {
        // Begin has handlers of its own only while it holds the access; these cover the
        // conversions and checks before that.
        return Begin(block, name);
    } catch (const std::bad_alloc&) {
        return Fail(kErrorOutOfMemory);
    } catch (...) {
        return Fail(kErrorSystem);
    }
}

int jemtptn_close() {
    engine_error_reset();
    LibraryState& state = library();
    // May be called with nothing open. The registry mode is still reset then, because a begin that
    // failed later may have set it.
    if (state.open) ptn_file_close();
    state.open = false;
    state.name.clear();
    state.found.clear();
    state.records.clear();
    registry_mode_reset();
    return 0;
}

int jemtptn_add(void* entry, void* number) {
    engine_error_reset();
    return UnderAccess(1, kErrorLocked, [&] {
        const auto* in = static_cast<const jemtptn_entry*>(entry);
        // A null entry gives 5 and sets no error here.
        if (in == nullptr) return 5;
        PatternEntry pattern;
        pattern.midashi = In(in->key);
        pattern.level = in->level;
        pattern.cat = In(in->cat);
        pattern.mp = In(in->mp);
        pattern.tp = In(in->tp);
        pattern.mpcnst = In(in->mpcnst);
        pattern.tpcnst = In(in->tpcnst);
        pattern.src = In(in->src);
        pattern.tar = In(in->tar);
        pattern.vrange = In(in->vrange);
        std::int32_t id = 0;
        const int result = ptn_add(pattern, &id);
        // The number is written on success only; after a failure the caller's variable is
        // unchanged.
        if (result == 0 && number) *static_cast<int*>(number) = id;
        return result;
    });
}

int jemtptn_del(void* key, void* number) {
    engine_error_reset();
    return UnderAccess(1, kErrorLocked, [&] {
        // The pointer is not followed: its value is the number, so pattern 1 is passed as the
        // pointer value 1.
        const auto id = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(number));
        return ptn_delete(In(static_cast<const char*>(key)), id);
    });
}

int jemtptn_search(void* key, void* count, void* records) {
    engine_error_reset();
    // Cleared before anything can fail, so a refused or failed search leaves a count of 0.
    if (count) *static_cast<int*>(count) = 0;
    return UnderAccess(0, kErrorReadLock, [&] {
        LibraryState& state = library();
        const std::vector<PatternEntry>* found = nullptr;
        int n = 0;
        const int result = ptn_search(In(static_cast<const char*>(key)), &found, &n);
        // Returning before the clearing below keeps the previous result and its pointers intact
        // when a search fails.
        if (result != 0) return result;
        state.found.clear();
        state.records.clear();
        for (const PatternEntry& e : *found)
            state.found.push_back({Out(e.midashi), e.id, e.level, Out(e.cat), Out(e.mp), Out(e.tp),
                                   Out(e.mpcnst), Out(e.tpcnst), Out(e.src), Out(e.tar),
                                   Out(e.vrange)});
        // Needs a loop of its own after found is complete: while found grows its strings may move,
        // and pointers taken earlier would dangle.
        for (const PatternEntry& e : state.found)
            state.records.push_back({e.midashi.c_str(), e.id, e.level, e.cat.c_str(), e.mp.c_str(),
                                     e.tp.c_str(), e.mpcnst.c_str(), e.tpcnst.c_str(),
                                     e.src.c_str(), e.tar.c_str(), e.vrange.c_str()});
        if (count) *static_cast<int*>(count) = n;
        // An empty result is reported as a null pointer.
        if (records)
            *static_cast<jemtptn_entry**>(records) =
                state.records.empty() ? nullptr : state.records.data();
        return 0;
    });
}

int jemtptn_dump(void* file, void* count) {
    engine_error_reset();
    if (count) *static_cast<int*>(count) = 0;
    // Checked here as well as in the wrapper, so that a closed library does not get as far as
    // creating a writer.
    if (!library().open) return Fail(kErrorNotInitialised, kErrorNotInitialised);
    const char* output = static_cast<const char*>(file);
    if (output == nullptr || *output == '\0') return Fail(kErrorOutputFile, kErrorOutputFile);
    std::unique_ptr<win32::AtomicFileWriter> writer;
    try {
        // The writer comes before the reading, so an unusable path ends with 800 before the
        // dictionary's access is taken.
        writer = std::make_unique<win32::AtomicFileWriter>(win32::SystemPath(output));
    } catch (const std::exception&) {
        return Fail(kErrorOutputFile, kErrorOutputFile);
    }
    std::vector<PatternEntry> entries;
    int notPatternPages = 0;
    const int listed =
        UnderAccess(0, kErrorReadLock, [&] { return ptn_dump_entries(entries, &notPatternPages); });
    // A result of 2 still goes on to write the entries collected so far; it is returned after the
    // commit, with the count left at 0.
    if (listed != 0 && listed != 2) return listed;
    std::string text = DumpText(entries);
    convert_output_code(text);
    newline_to_crlf(text);
    try {
        writer->Write(text);
        writer->Commit();
    } catch (const std::exception&) {
        return Fail(kErrorOutputFile, kErrorOutputFile);
    }
    if (listed == 2) return 2;
    if (count) *static_cast<int*>(count) = static_cast<int>(entries.size());
    if (notPatternPages > 0) {
        // The listing holds what could be read; the damage is logged.
        log_file_open(("pattern dictionary " + library().name + ": " +
                       std::to_string(notPatternPages) + " pages are not pattern pages")
                          .c_str());
        return 1;
    }
    return 0;
}
