/*
 * Lists a user dictionary while holding its lock. The three listing exports go through Listing,
 * which applies the settings, builds the dictionary path, takes the lock and calls DumpEntries;
 * that checks key and header, reads the whole dictionary and only then opens the output. A failure
 * shows both in the return value (1, -1 for a refused key, or the code itself for locking and
 * output) and in the stored error code, which each listing resets when it starts.
 */
#include "je-engine/libs/dictionary-lister/listdic.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "je-engine/api/param_block.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/new_user_dic.h"
#include "je-engine/base/settings.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/dictionary/user_dictionary.h"
#include "je-engine/libs/dictionary-lister/entry_text.h"
#include "je-engine/libs/flat-entries/dictionary_header.h"
#include "je-engine/libs/flat-entries/flat_record_form.h"
#include "je-engine/libs/flat-entries/rule_names.h"
#include "platform/win32/paths.h"

using namespace je;

namespace {

constexpr int kLibraryId = 4;
constexpr int kErrorNoDirectory = 201;
constexpr int kErrorDictionary = 212;
constexpr int kErrorHeaderShort = 213;
constexpr int kErrorHeaderPurpose = 802;
constexpr int kErrorHeaderEnd = 803;
constexpr int kErrorBadKey = 404;
constexpr int kErrorBadName = 700;
constexpr int kErrorOutput = 800;
// The limit is in bytes and is itself refused, so 255 is the longest key.
constexpr std::size_t kKeyLimit = 256;

int Fail(int code, int result = 1) {
    engine_error_set(code);
    return result;
}

// The listing goes to a file beside the output, renamed over it at the
// end: an output that cannot be finished leaves the old file as it was.
class Output {
  public:
    // An empty name leaves target_ empty, which is what sends Stream and Finish to standard
    // output. The comparison is between files, not spellings, so another path to the dictionary is
    // refused too; for an output that does not exist yet it gives false, and its error is ignored.
    int Open(const std::string& name, const std::string& dictionary) {
        if (name.empty()) return 0;
        target_ = win32::SystemPath(name);
        std::error_code error;
        if (std::filesystem::equivalent(target_, win32::SystemPath(dictionary), error))
            return Fail(kErrorOutput, kErrorOutput);
        // The process number keeps two processes that write the same output apart. The temporary
        // stays in the target's folder so that the rename does not have to cross file systems.
        temporary_ = target_ + "." + std::to_string(::getpid()) + ".tmp";
        file_.open(temporary_, std::ios::binary | std::ios::trunc);
        if (!file_) return Fail(kErrorOutput, kErrorOutput);
        return 0;
    }
    std::ostream& Stream() { return target_.empty() ? std::cout : file_; }
    // 0, or 800 when the file could not be written.
    int Finish() {
        if (target_.empty()) return std::cout.flush() ? 0 : Fail(kErrorOutput, kErrorOutput);
        file_.close();
        std::error_code error;
        // Closing flushes, and the stream remembers earlier write errors, so this one test speaks
        // for the whole listing before the old file is replaced.
        if (!file_ || (std::filesystem::rename(temporary_, target_, error), error))
            return Fail(kErrorOutput, kErrorOutput);
        // From here the destructor has nothing to remove. On the failing return above the name is
        // still set, and the destructor deletes the unfinished file.
        temporary_.clear();
        return 0;
    }
    ~Output() {
        if (!temporary_.empty()) {
            file_.close();
            std::error_code ignored;
            std::filesystem::remove(temporary_, ignored);
        }
    }

  private:
    std::string target_, temporary_;
    std::ofstream file_;
};

// Returns -1 for a refused key, 1 for a dictionary that fails its checks, 800 for the output, else
// 0, also when no entry matches.
int DumpEntries(const std::string& path, bool exact, const char* key, const char* output,
                int& count) {
    count = 0;
    const std::string given = key ? key : "";
    if (given.size() >= kKeyLimit) return Fail(kErrorBadKey, -1);
    // The length was measured on the bytes as given; from here on the key is EUC-JP like the
    // stored texts.
    const std::string filter = input_to_euc(given);
    if (exact && filter.find('*') != std::string::npos) return Fail(kErrorBadKey, -1);
    std::string walk;
    if (!listdic::normalize_walk_key(filter, walk)) return Fail(kErrorBadKey, -1);
    std::int16_t lexiconVersion = -1;
    switch (flat::user_dictionary_header_check(win32::SystemPath(path), &lexiconVersion)) {
        case flat::HeaderCheck::kSound:
        case flat::HeaderCheck::kNotWritable:
            break;  // listing only reads it
        case flat::HeaderCheck::kUnreadable:
            return Fail(kErrorDictionary);
        case flat::HeaderCheck::kShort:
            return Fail(kErrorHeaderShort);
        case flat::HeaderCheck::kNotPurpose:
            return Fail(kErrorHeaderPurpose);
        case flat::HeaderCheck::kNotEnded:
            return Fail(kErrorHeaderEnd);
    }
    // Read-only: the whole file through the checked reader, before any
    // output exists.
    std::unique_ptr<UserDictionary> dictionary;
    try {
        dictionary =
            std::make_unique<UserDictionary>(UserDictionary::Open(win32::SystemPath(path)));
    } catch (const std::exception&) {
        return Fail(kErrorDictionary);
    }
    // The dictionary opens only with the rule table of its lexicon version.
    flat::UdicRuleNames rules;
    if (rules.Load(lexiconVersion) != 0) return Fail(kErrorDictionary);
    Output out;
    if (const int failed = out.Open(output ? output : "", path)) return failed;
    for (const auto& word : dictionary->Words()) {
        // The first, coarse test, on the stored stem. For 書く the walk is 書*, which also lets 書きこむ
        // through; the comparison of its headword with the filter below drops it.
        if (!WildcardMatches(word.key, walk)) continue;
        flat::FlatRecord record;
        flat::entry_to_flat(word, dictionary->Codes(), record);
        std::string text = listdic::flat_entry_text(record);
        if (filter != "*") {
            const std::string headword = text.substr(0, text.find(';'));
            if (headword.size() >= kKeyLimit || !WildcardMatches(headword, filter)) continue;
        }
        // Line ends and character code are changed last, because the filter above has to see
        // EUC-JP.
        newline_to_crlf(text);
        convert_output_code(text);
        out.Stream() << text;
        ++count;
    }
    return out.Finish();
}

// Shared body of the listing exports. No exception leaves it, so callers in C get a return value
// and a stored code even when memory runs out.
int Listing(const jemt_param_block* block, const char* name, bool exact, const char* key,
            const char* output, int* count) {
    engine_error_reset();
    int written = 0;
    // Cleared before anything can fail, so an early return does not leave the caller's old number
    // standing.
    if (count) *count = 0;
    try {
        std::string settings;
        if (apply_param_block(block, "\\JE", false, settings, kErrorNoDirectory) != 0) return 1;
        const std::string folder = engine_dir_first(kUserDir);
        if (folder.empty()) return Fail(kErrorNoDirectory);
        // The name is checked before it becomes part of a path.
        if (name == nullptr || file_name_check(name) != 0) return Fail(kErrorBadName);
        const std::string path = engine_path_join(folder, std::string(name) + ".jud");
        if (engine_state().lockMode == 2) xproc_lock_table_init();
        std::unique_ptr<XprocLockRecord> lock;
        if (file_lock_by_mode(kLockUserDic, path, 0, lock) != 0)
            return Fail(kErrorLocked, kErrorLocked);
        int result = 1;
        // The inner try keeps exceptions from passing over the unlock below; result is then still
        // 1.
        try {
            result = DumpEntries(path, exact, key, output, written);
        } catch (const std::bad_alloc&) {
            engine_error_set(kErrorOutOfMemory);
        } catch (...) {
            engine_error_set(kErrorSystem);
        }
        file_unlock_by_mode(kLockUserDic, path, 0, lock);
        // Set after failures too: when only the last step on the output fails, it holds the
        // entries already passed to the stream.
        if (count) *count = written;
        return result;
    } catch (const std::bad_alloc&) {
        return Fail(kErrorOutOfMemory);
    } catch (...) {
        return Fail(kErrorSystem);
    }
}

}  // namespace

int jemtlistdic_transdic_dump(const jemt_param_block* block, const char* name, const char* headword,
                              const char* output) {
    return Listing(block, name, true, headword, output, nullptr);
}

int jemtlistdic_transdic_dump_all(const jemt_param_block* block, const char* name,
                                  const char* output) {
    // The key * skips the comparison of headwords, so an entry whose headword reaches the 256-byte
    // limit is listed here as well.
    return Listing(block, name, false, "*", output, nullptr);
}

int jemtlistdic_dump_transdic_ex(const jemt_param_block* block, const char* name, const char* key,
                                 const char* /*unused*/, const char* output, int* count) {
    return Listing(block, name, false, key, output, count);
}

int jemtlistdic_get_last_error() { return engine_error_get(); }

int jemtlistdic_get_dll_id() { return kLibraryId; }
