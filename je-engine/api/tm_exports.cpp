// The translation-memory exports: each checks and converts the caller's
// texts, runs the set operation (or one of a memory's format) and reports
// failures as engine errors.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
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
#include "je-engine/tm/tm_file.h"
#include "je-engine/tm/tm_import.h"
#include "je-engine/tm/tm_incremental_scan.h"
#include "je-engine/tm/tm_set.h"
#include "je-engine/tm/tm_similarity.h"
#include "je-engine/tm/tm_status.h"
#include "je-engine/tm/tm_target.h"

using namespace je;

namespace {

// Bodies passed to tm_export do the work here: they convert the caller's texts with tm_text_in,
// call the memory set under tm_guarded and throw ExportFailure with one of these codes, which
// tm_export stores as the engine error while the export itself returns 1. Out parameters are
// cleared before the body runs, so they hold defined values even when the engine is not
// initialised. Returned texts live in function statics, so a later call of the same export can
// overwrite what an earlier one handed out. The two finds also share a remembered search text, and
// an import goes through init, steps and close.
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
constexpr std::int32_t kErrorEmptyText = 1013;
constexpr std::int32_t kErrorControlInText = 1014;
// Below 0x20, so it cannot occur in a text that find_text let through.
constexpr char kSplit = '\x01';  // between the source and the target of a found pair

// Fails the export with an engine error.
class ExportFailure : public std::exception {
  public:
    explicit ExportFailure(std::int32_t code) : code_(code) {}
    const char* what() const noexcept override { return "translation memory export failed"; }
    std::int32_t Code() const { return code_; }

  private:
    std::int32_t code_;
};

// Runs one export's body. The initialisation test comes first because the bodies read engine state
// as soon as they convert a text. ExportFailure is the one exception turned into an error code
// here; anything else passes on to run_export.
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
            engine_error_set(failure.Code());
            return kFailure;
        }
    });
}

// The caller's text as EUC-JP: Japanese texts normalised to full width,
// English ones with two-byte letters, digits and symbols in ASCII.
std::string tm_text_in(const char* text, bool japanese,
                       const std::function<void(const std::string&)>& check = {}) {
    // A null text is treated as an empty one; whether empty is acceptable is left to the check or
    // the operation.
    std::string value = text ? text : "";
    // Halfwidth kana take more room after conversion, so the length test counts them in advance.
    const std::size_t widened = engine_state().codeMode == 1 ? count_halfwidth_kana(value) : 0;
    // The sum must stay below kTmTextSize: 10 bytes with 3 halfwidth kana count as 10 + 3 + 1 =
    // 14. Testing before the conversion keeps an overlong text away from input_normalize.
    if (value.size() + widened + 1 >= kTmTextSize) throw ExportFailure(kErrorTextTooLong);
    if (engine_state().codeMode == 1) {
        // Drops the CR and keeps the LF. The search restarts from the beginning each time, so a
        // run of CRs before an LF collapses too: "a\r\r\nb" becomes "a\r\nb", then "a\nb".
        for (std::size_t pos; (pos = value.find("\r\n")) != std::string::npos;) value.erase(pos, 1);
    }
    if (input_normalize(value) != 0) throw ExportFailure(kErrorOutOfMemory);
    // Runs on the converted text but before widening or the change to ASCII, so it sees the
    // characters as the caller gave them.
    if (check) check(value);
    if (!japanese) return fullwidth_text_to_ascii(value);
    try {
        return tm_normalize_source(value);
    } catch (const TmFailure&) {
        // A text within the first limit can still fail in tm_normalize_source; the caller gets the
        // same error as for one that was too long from the start.
        throw ExportFailure(kErrorTextTooLong);
    }
}

// The base name of a new user memory, from the caller's code.
std::string new_memory_name(const char* name) {
    std::string base;
    // A null name goes in as an empty string and the base name function decides on it. The
    // rejection is 700 here, while memory_base_name reports 930 for a name it cannot use.
    if (new_user_file_base_name(input_to_euc(name ? name : "").c_str(), base) != 0)
        throw ExportFailure(kErrorBadName);
    return base;
}

// The base name of an existing user memory, from the caller's code: converted
// as a new one's is, so that it finds the file that name made.
std::string memory_base_name(const char* name) {
    std::string base;
    if (user_file_base_name(input_to_euc(name ? name : ""), base) != 0)
        throw ExportFailure(kErrorTmOther);
    return base;
}

// The user memory of a name, the second format first: its path and format.
TmLocated user_memory(const std::string& name) {
    // When a name exists in both formats the second one wins, so imports and ordinary dumps work
    // on that file.
    if (engine_path_exists(tm_user_file_second(name))) return {tm_user_file_second(name), 1};
    if (engine_path_exists(tm_user_file_first(name))) return {tm_user_file_first(name), 0};
    throw ExportFailure(kErrorTmOther);
}

// The search text of the finds, remembered for resuming.
const std::string& find_text(const char* text, bool japanese, bool resume) {
    // One text serves both finds: starting a search through either export replaces what a resume
    // through the other would use. It is assigned after tm_text_in has succeeded, so a rejected
    // text leaves the former one in place.
    static std::string remembered;
    // On a resume the caller's text is ignored and may be null. Before the first successful start
    // this returns an empty string.
    if (resume) return remembered;
    // Checked before the widening of a Japanese text, which would hide a TAB.
    remembered = tm_text_in(text, japanese, [](const std::string& value) {
        if (value.empty()) throw ExportFailure(kErrorEmptyText);
        // The cast matters: bytes of two-byte characters are 0x80 and above, and where char is
        // signed they would be negative and count as control characters. A line break is refused
        // here as well.
        if (std::any_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            throw ExportFailure(kErrorControlInText);
    });
    return remembered;
}

// Texts and spans of the search records, valid until the next search.
struct SearchBuffers {
    // Two entries for each hit, source then target, so hit i has its texts at 2 * i and 2 * i + 1.
    std::vector<std::string> texts;
    // Start and length pairs of all hits, one after the other; a record points at its own stretch.
    std::vector<std::int32_t> spans;
    std::vector<jemt_tm_search_record> records;

    // Works in two passes because the records point into texts and spans. Growing either vector
    // can move its contents, so pointers are taken once both are complete.
    void Fill(const std::vector<TmSetHit>& hits) {
        texts.clear();
        spans.clear();
        records.assign(hits.size(), {});
        for (const TmSetHit& hit : hits) {
            texts.push_back(output_string_code(hit.result.pair.source));
            texts.push_back(output_string_code(hit.result.pair.target));
            for (const auto& [start, length] : hit.result.sourceSpans) {
                spans.push_back(start);
                spans.push_back(length);
            }
        }
        // Index of the current hit's first number in spans. With hits of 2 and 1 pairs, spans
        // holds 6 numbers: the first record starts at 0, the second at 2 * 2 = 4.
        std::size_t span = 0;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const TmSimilarResult& result = hits[i].result;
            const auto pairs = static_cast<std::int32_t>(result.sourceSpans.size());
            // The memory's name is not copied: the pointer leads into the set's entry and is good
            // as long as that entry keeps its name. The pair count is in pairs, not in numbers.
            records[i] = {hits[i].entry->name.c_str(), hits[i].entry->system ? 1 : 0, result.score,
                          texts[2 * i].c_str(),        spans.data() + span,           pairs,
                          texts[2 * i + 1].c_str()};
            span += 2 * static_cast<std::size_t>(pairs);
        }
    }
};

// A memory status turned into the engine error of the export.
template <class Operation>
void tm_run(std::int32_t error, Operation&& operation) {
    // A nonzero error hides the particular status from the caller; with zero the status chooses
    // the code. The throw happens after tm_guarded has returned, so it reaches tm_export.
    if (const int status = tm_guarded(operation))
        throw ExportFailure(error ? error : tm_status_error(status));
}

int tm_search_export(const char* sentence, void** out, bool userOnly) {
    if (out) *out = nullptr;
    return tm_export([&] {
        // Shared by both search exports, so a call to either one overwrites the text the other
        // returned.
        static std::string result;
        const std::string source = tm_text_in(sentence, true);
        std::optional<TmPair> hit;
        tm_run(kErrorTmSearch, [&] { hit = tm_set().Search(source, userOnly); });
        // No hit is a success with an empty string in *out; a failure leaves *out null. That is
        // how a caller tells them apart.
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
        tm_run(kErrorTmAdd, [&] { tm_set().Add(s, t); });
        return 0;
    });
}

int jemt_tm_del(const char* source, const char* target) {
    return tm_export([&] {
        const std::string s = tm_text_in(source, true);
        const std::string t = tm_text_in(target, false);
        const int status = tm_guarded([&] { tm_set().Remove(s, t); });
        // A pair that is not in the memory counts as deleted, so repeating a delete succeeds.
        if (status != 0 && status != kTmNotFound) throw ExportFailure(kErrorTmDelete);
        return 0;
    });
}

int jemt_tm_replace(const char* source, const char* target, const char* newTarget) {
    return tm_export([&] {
        const std::string s = tm_text_in(source, true);
        const std::string oldT = tm_text_in(target, false);
        const std::string newT = tm_text_in(newTarget, false);
        const int status = tm_guarded([&] { tm_set().Replace(s, oldT, newT); });
        // As in the delete, a missing old pair is no error, so a return of 0 does not prove that
        // something was replaced.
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
        const std::string text = new_memory_name(name);
        // Either format blocks the name. A first-format file made beside a second-format one would
        // be passed over by user_memory.
        if (engine_path_exists(tm_user_file_first(text)) ||
            engine_path_exists(tm_user_file_second(text)))
            throw ExportFailure(kErrorExists);
        if (tm1_create(tm_user_file_first(text)) != 0) throw ExportFailure(kErrorTmCreate);
        return 0;
    });
}

int jemt_tm_new_dic(const char* name, int allow) {
    return tm_export([&] {
        const std::string text = new_memory_name(name);
        // With a nonzero allow, a second-format file may be made beside an existing first-format
        // one; user_memory then picks the new file for that name.
        if (allow == 0 && engine_path_exists(tm_user_file_first(text)))
            throw ExportFailure(kErrorExists);
        if (engine_path_exists(tm_user_file_second(text))) {
            // allow 1 accepts an existing second-format memory and leaves it untouched. Other
            // values fail with 701, so allow 2 tolerates a first-format file but not a
            // second-format one.
            if (allow == 1) return 0;
            throw ExportFailure(kErrorExists);
        }
        if (tm2_create_file(tm_user_file_second(text)) != 0) throw ExportFailure(kErrorTmCreate);
        return 0;
    });
}

int jemt_tm_search_ex(const char* sentence, const std::int32_t* options, std::int32_t* count,
                      jemt_tm_search_record** out) {
    if (count) *count = 0;
    if (out) *out = nullptr;
    return tm_export([&] {
        static SearchBuffers buffers;
        const std::string source = tm_text_in(sentence, true);
        TmSimilarOptions similar;
        // The array must hold at least two numbers, threshold then result limit. Null keeps the
        // defaults of TmSimilarOptions.
        if (options) {
            similar.threshold = options[0];
            similar.maxResults = options[1];
        }
        std::vector<TmSetHit> hits;
        tm_run(kErrorTmSearch, [&] { hits = tm_set().Similar(source, similar); });
        buffers.Fill(hits);
        if (count) *count = static_cast<std::int32_t>(hits.size());
        // Without hits the call still succeeds, with a count of 0 and a null array.
        if (out) *out = hits.empty() ? nullptr : buffers.records.data();
        return 0;
    });
}

int jemt_tm_find_str(int inTarget, int resume, const char* text, char** source, char** target) {
    // Gives the caller a valid empty string, not null, both when nothing is found and when the
    // call fails.
    static char empty[1] = "";
    if (source) *source = empty;
    if (target) *target = empty;
    return tm_export([&] {
        static std::string result;
        const bool inTargets = inTarget == 1;
        // The text is prepared like the side it is compared with: as English when inTarget is 1,
        // as Japanese for other values.
        const std::string& wanted = find_text(text, !inTargets, resume == 1);
        std::optional<TmPair> hit;
        tm_run(kErrorTmSearch, [&] { hit = tm_set().find(inTargets, resume == 1, wanted); });
        if (!hit) return 0;
        // Both texts are converted as one string and stay in one buffer. The split is looked up
        // afterwards because conversion can change lengths. "A", the mark and "B" become "A\0B":
        // the source starts at 0, the target at 1 + 1 = 2.
        result = output_string_code(hit->source + kSplit + hit->target);
        const std::size_t split = result.find(kSplit);
        if (split == std::string::npos) throw ExportFailure(kErrorTmOther);
        result[split] = '\0';
        if (source) *source = result.data();
        if (target) *target = result.data() + split + 1;
        return 0;
    });
}

int jemt_tm_find_str_ex(int resume, int threshold, const char* text,
                        jemt_tm_search_record* record) {
    if (record) *record = {};
    return tm_export([&] {
        static SearchBuffers buffers;
        // Anything that can throw on the caller's input comes before the busy flag is set, so a
        // rejected text does not leave the flag behind.
        const std::string& wanted = find_text(text, true, resume == 1);
        // Out-of-range values are replaced, not clamped: 0 and 101 both become 70.
        if (threshold < 1 || threshold > 100) threshold = 70;
        std::optional<TmSetHit> hit;
        if (tm2_find_busy_set() != 0) throw ExportFailure(kErrorTmSearch);  // one scan at a time
        const int status =
            tm_guarded([&] { hit = tm_set().FindEx(resume == 1, threshold, wanted); });
        // Released before the status is examined; throwing first would keep the flag set and make
        // later scans fail at the test above.
        tm2_find_busy_clear();
        if (status) throw ExportFailure(kErrorTmSearch);
        if (!hit) return 0;
        buffers.Fill({*hit});
        if (record) *record = buffers.records[0];
        return 0;
    });
}

// The options word is the log file's path (none when null).
int jemt_tm_file_init(int mode, const char* inputFile, const char* memoryName, void* options) {
    return tm_export([&] {
        // An unknown memory fails here with 930, before the import is begun.
        const TmLocated memory = user_memory(memory_base_name(memoryName));
        const char* log = static_cast<const char*>(options);
        if (const int status = tm_import_begin(mode == 1 ? 1 : 0, inputFile ? inputFile : "",
                                               memory.path, memory.format, log ? log : ""))
            throw ExportFailure(tm_status_error(status));
        return 0;
    });
}

int jemt_tm_file_process_data(int step) {
    return tm_export([&] {
        // -1 is the end of the text, not a failure.
        const int result = tm_import_step(step);
        // A positive result is both returned and recorded as an error. Zero and negative results
        // go back as they are, with the engine error untouched.
        if (result > 0) engine_error_set(tm_status_error(result));
        return result;
    });
}

int jemt_tm_file_close() {
    return tm_export([&] {
        tm_import_end();
        return 0;
    });
}

int jemt_tm_dump_main(const char* memoryName, const char* outputFile, int csv, int shiftJis,
                      int* count, int firstFormat) {
    if (count) *count = 0;
    return tm_export([&] {
        struct Closer {
            void operator()(std::FILE* file) const { std::fclose(file); }
        };
        // The file is closed on every way out of the body, including the throws below. unique_ptr
        // does not call its deleter on null, so a failed fopen needs no special care.
        std::unique_ptr<std::FILE, Closer> output(
            std::fopen(tm_system_path(outputFile ? outputFile : "").c_str(), "w"));
        if (!output) throw ExportFailure(kErrorOutputFile);
        const std::string name = memory_base_name(memoryName);
        TmLocated memory{tm_user_file_first(name), 0};
        // firstFormat 1 reaches a first-format memory that user_memory would pass over in favour
        // of a second-format one of the same name.
        if (firstFormat != 1) {
            memory = user_memory(name);
        } else if (!engine_path_exists(memory.path)) {
            throw ExportFailure(kErrorTmOther);
        }
        int dumped = 0;
        std::fflush(stdout);
        const int status = tm_dump_dispatch(memory.path, memory.format, output.get(), csv != 0,
                                            shiftJis != 0, dumped);
        // Set before the status is tested, so a dump that fails midway still reports the count it
        // was given.
        if (count) *count = dumped;
        if (status) throw ExportFailure(tm_status_error(status));
        return 0;
    });
}

int jemt_tm_get_dic_info_simple(int* out) {
    // out must have room for two numbers: the count of the whole set, then that of the second
    // format.
    if (out) out[0] = out[1] = 0;
    return tm_export([&] {
        if (out) {
            out[0] = tm_set().count();
            out[1] = tm_set().SecondFormatCount();
        }
        return 0;
    });
}

int jemt_tm_calc_sim(const char* first, const char* second, int* similarity) {
    if (similarity) *similarity = 0;
    return tm_export([&] {
        // Both texts get the source-side normalisation, so differences in character width that it
        // evens out do not lower the score.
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
        // Two kinds of failure are told apart: tm_run handles a status from tm_guarded, while a
        // negative result is the operation's own refusal. Both end as 930.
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

int jemt_tm_get_dic_info_full(int* count, void** list) {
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
            // The file test needs the name as the directory list gave it, so it comes before the
            // conversion to the caller's code on the next line.
            const bool second = engine_path_exists(tm_user_file_second(euc_text_to_sjis(name)));
            name = output_string_code(name);
            records.push_back({nullptr, second ? 1 : 0, 0});
        }
        // Pointers are set once every name has its final text, since replacing a string or growing
        // the vector can move the characters.
        for (std::size_t i = 0; i < names.size(); ++i) records[i].name = names[i].c_str();
        // The end record is not counted: two memories give three records and a count of 2. With no
        // memories the list is still non-null and holds just this record.
        records.push_back({nullptr, 0, 0});
        if (list) *list = records.data();
        if (count) *count = static_cast<int>(names.size());
        return 0;
    });
}
