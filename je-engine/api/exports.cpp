// The 77 exports. Each runs in the call frame (call_frame.h); exports whose
// bodies are not built yet answer 103 before start-up and 100 after it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "je-engine/api/call_frame.h"
#include "je-engine/api/dictionary_show.h"
#include "je-engine/api/engine_data.h"
#include "je-engine/api/engine_lists.h"
#include "je-engine/api/entry_words.h"
#include "je-engine/api/export_arguments.h"
#include "je-engine/api/jemt.h"
#include "je-engine/api/pos_tables.h"
#include "je-engine/api/sentence_loop.h"
#include "je-engine/api/session.h"
#include "je-engine/auxdic/keyed_set.h"
#include "je-engine/auxdic/template_dic.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/custom_management.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/error_messages.h"
#include "je-engine/base/new_user_dic.h"
#include "je-engine/base/settings.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/dictionary/delimited_lists.h"
#include "je-engine/entries/entry_operations.h"
#include "je-engine/entries/inflection_codes.h"
#include "je-engine/entries/learned_entries.h"
#include "je-engine/entries/lookup_text.h"
#include "je-engine/entries/word_listing.h"
#include "je-engine/layout/layout_session.h"
#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/rules/packed_text.h"
#include "je-engine/rules/reading_code.h"
#include "je-engine/transfer-rules/rule_program_text.h"
#include "je-engine/transfer-rules/target_word_picking.h"

using namespace je;

namespace {

constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFailure = 1;

// Lock tag files that other processes left in the user directory.
constexpr const char* kLockTagPatterns[] = {"C.tag-*", "W.tag-*", "R.tag-*",
                                            "T.tag-*", "*-Wtag",  "*-Rtag"};

// Without a user directory there is nothing to clear, and the call ends quietly.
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

// 0 means the engine is ready, in line with the exports that return 0 for success.
int jemt_done_init() { return engine_initialised() ? 0 : 1; }

int jemt_terminate() { return run_export(kFailure, engine_terminate); }

int jemt_get_dll_id() { return kLibraryId; }

int jemt_get_last_error() { return engine_error_get(); }

const char* jemt_get_err_msg(int code) { return get_err_msg(code); }

// Leaves the error alone: it may be called from a message that a running
// export dispatched, whose first error must stay.
int jemt_abort_trans() {
    // Only raises a flag: this call neither stops a translation itself nor waits for one to end.
    engine_state().abortRequested = 1;
    return 0;
}

int jemt_check_buffer_size(int size) {
    return run_export(kFailure, [&]() -> std::int32_t {
        // A negative size counts as 0, so -1 reserves 4 bytes and 100 reserves 104. The value is
        // widened before 4 is added, so the largest int does not overflow.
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

// Code 1 gives the word count of the current source; other codes give 0.
int jemt_get_xi(int code) {
    // The generation step's state is not kept yet: 0.
    return code == 1 ? current_source_word_count() : 0;
}

// Codes 100, 101 and 103 to 105 share one static empty string, 102 gives the user directory, and
// other codes give null.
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
            // Copied into the engine state so that the pointer outlives the call; the next call
            // with 102 replaces the text. A missing directory reads as an empty string, not null.
            engine_state().userDirectory = dir ? dir : "";
            return engine_state().userDirectory.data();
        }
        default:
            return nullptr;
    }
}

// ---- Translation ----

int jemt_trans(const char* text) {
    return run_export(kFailure, [&] { return session_set_source(text); });
}
int jemt_exc_trans_v2(int mode, trans_result_record* records, int count, int* countOut) {
    // Cleared before the call frame is entered, so a caller sees no results even if the body fails
    // early.
    if (countOut) *countOut = 0;
    return run_export(kFailure, [&] { return exc_trans(mode, records, count, countOut); });
}
int jemt_exc_trans_and_chktm(int mode, const int* searchOptions, trans_result_record* record) {
    return run_export(kFailure, [&] { return exc_trans_and_chktm(mode, searchOptions, record); });
}
int jemt_get_src_sent(trans_result_record* record) {
    return run_export(kFailure, [&] { return get_src_sent(record); });
}

// ---- Candidates and learning ----
// The choice lists are in choice_exports.cpp, replacement words in
// replacement_export.cpp.

int jemt_get_twcand_v2(int resultIndex, int wordNumber, char*** out) {
    engine_error_reset();
    if (out) *out = nullptr;
    return run_export(kFailure, [&]() -> std::int32_t {
        // The export returns 0 whatever the lookup finds, so a caller has to test *out and not the
        // result. With a null out the lookup is skipped.
        if (out) *out = sentence_twcand(resultIndex, wordNumber);
        return 0;
    });
}
int jemt_get_other_twcand_v2(int resultIndex, int wordNumber, char*** out) {
    engine_error_reset();
    // A local pointer lets the lookup run, and its status be returned, even when the caller passes
    // no out.
    char** found = nullptr;
    const int result = run_export(kFailure, [&]() -> std::int32_t {
        return sentence_other_twcand(resultIndex, wordNumber, &found);
    });
    if (out) *out = found;
    return result;
}

namespace {

constexpr std::int32_t kErrorLearnKnown = 500;
constexpr std::int32_t kErrorLearnNew = 501;

// Adds the learning record and writes the learning dictionary back.
bool LearnRecordAdd(const std::string& word, const std::string& pos, const std::string& target,
                    const std::string& code, std::string record, std::int16_t kind) {
    // Any result but -1 goes on to the write, and success needs both steps. The record and kind
    // are by-value parameters because dictem_apply takes their addresses.
    if (dictem_apply(1, word.c_str(), pos.c_str(), target.c_str(), code.c_str(), &record, &kind) ==
        -1)
        return false;
    return tem_flush_modified() == 0;
}

}  // namespace

// Learns the user's choice of target word. Mode 0 only adds a learning record for the choice; the
// other modes first register the word in the user dictionary and then learn that registration.
// Failures give -1, not the usual 1, with 400 for unusable arguments, 500 for a failed mode 0 and
// 501 for a failed registration or its record.
int jemt_yakugo_gakushu(int mode, const char* sourceWord, const char* sourcePos,
                        const char* defaultTarget, const char* defaultTargetCode,
                        const char* targetWord, const char* targetPos, char** properties) {
    return run_export(-1, [&]() -> std::int32_t {
        mask_dic_switch_set(0);
        const std::string flat = registration_properties(properties);
        // Has to come before a record is added, because LearnRecordAdd ends by writing the
        // learning dictionary back.
        if (tem_refresh_changed() != 0) {
            error_unless_recorded(kErrorOutOfMemory);
            return -1;
        }
        auto filled = [](const char* text) { return text && *text; };
        std::string word, pos, english;
        // The order matters: the null and empty tests come first, and the later calls fill word,
        // pos and english as they check. targetPos and defaultTargetCode may be null. The property
        // text must stay below 256 bytes.
        const bool usable =
            filled(sourceWord) && filled(sourcePos) && filled(defaultTarget) &&
            filled(targetWord) && (!targetPos || std::strlen(targetPos) < kWordArgumentSize) &&
            normalize_entry_word(kHeadword, true, sourceWord, word, kWordArgumentSize) == 0 &&
            entry_word_encode(word) &&
            convert_entry_text(true, sourcePos, pos, kWordArgumentSize) == 0 && !pos.empty() &&
            normalize_entry_word(kTranslationWord, false, targetWord, english, kWordArgumentSize) ==
                0 &&
            flat.size() < kWordArgumentSize;
        if (!usable) {
            // The word checks' own codes give way to the one this export reports.
            engine_error_reset();
            engine_error_set(kErrorBadArgument);
            return -1;
        }
        const std::string target = input_to_euc(defaultTarget);
        const std::string code = defaultTargetCode ? defaultTargetCode : "";
        const std::string targetName = input_to_euc(targetPos ? targetPos : "");
        if (mode == 0) {
            // A choice that is not one of the entry's own dictionary words, or
            // one from the user dictionary, is learned as a registration.
            std::string chosenPos = target_pos_code(targetName);
            // With no position code for the chosen word, the default target's code stands in.
            if (chosenPos.empty()) chosenPos = code;
            // Kind 2 marks a choice to be learned as a registration, 0 one of the entry's own
            // words. The decision needs the normalised English word, so it comes after the checks.
            const std::int16_t kind =
                learn_entry_kind(DictionaryLearnRecords(word), english, chosenPos) != 0 ? 2 : 0;
            if (!LearnRecordAdd(word, pos, target, code, english + '\t' + targetName, kind)) {
                engine_error_set(kErrorLearnKnown);
                return -1;
            }
            return 0;
        }
        std::string registrationPos = targetName;
        if (mode == 1) {
            registrationPos = target_pos_code(targetName);
            // The default target's code wins when it begins with the position code found, as it
            // then says at least as much. With code "AB", a found "A" becomes "AB" while "B" is
            // kept.
            if (registrationPos.empty() || code.starts_with(registrationPos))
                registrationPos = code;
        }
        const std::optional<std::string> path = user_dic_file();
        std::string registration;
        // Without a user dictionary file the && stops here and the export fails with 501. The
        // first call, with true, makes the registration; the second, with false, builds the text
        // of the learning record.
        const bool registered =
            path && learn_registration_text(true, *path, word, pos, english, registrationPos,
                                            input_to_euc(flat), mode, {}, registration) == 0;
        // Reported at once, because nothing below undoes the registration if learning it fails.
        if (registered) user_dic_changed();
        std::string record;
        // Testing registered first also protects *path, which is dereferenced only when a file
        // name exists.
        if (!registered ||
            learn_registration_text(false, *path, word, pos, english, registrationPos,
                                    input_to_euc(flat), mode, {}, record) != 0 ||
            !LearnRecordAdd(word, pos, target, code, record, 2)) {
            engine_error_set(kErrorLearnNew);
            return -1;
        }
        return 0;
    });
}

int jemt_new_dic(const char* name) {
    return run_export(kFailure,
                      [&] { return new_user_dic(input_to_euc(name ? name : "").c_str()); });
}
const char* jemt_get_first_udicname() {
    engine_error_reset();
    // The name is kept in the engine state so that the returned pointer stays valid after the
    // call; the next call may change it.
    std::string& name = engine_state().firstUserDicName;
    return custom_env_get("DICT_USER", name) ? name.c_str() : nullptr;
}
int jemt_reopen_tem_prio_dic() {
    return run_export(kFailure, [] { return tem_prio_reopen(); });
}

// ---- Settings and customs ----

int jemt_new_custom(const char* name) {
    return run_export(kFailure,
                      [&] { return custom_create(input_to_euc(name ? name : "").c_str()); });
}

int jemt_get_custom_names(char*** out) {
    if (out) *out = nullptr;
    return run_export(kFailure, [&] {
        // Static, because the caller reads the array after the call has returned. Each export has
        // a list of its own, so filling one leaves the arrays of the others intact.
        static EngineList list;
        if (out) *out = list.assign(custom_list_names(), true);
        return 0;
    });
}

int jemt_get_current_or_dflt_env(int selector, char*** out) {
    if (out) *out = nullptr;
    return run_export(kFailure, [&] {
        static EngineList list;
        // Unlike the custom names, an empty result gives an array holding just the terminating
        // null, so a caller can walk it without a null test.
        if (out) *out = list.assign(split_items(current_env_list(selector), kListItemSeparator));
        return 0;
    });
}

int jemt_get_env_value(const char* name, char** out) {
    if (out) *out = nullptr;
    return run_export(kFailure, [&] {
        // Static for the same reason as the lists: *out points into it and holds until the next
        // successful call. On failure *out stays null.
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
    // The engine's own pointer is passed on without conversion to the caller's code, whereas
    // jemt_get_env_value converts its value.
    return engine_getenv(name);
}

int jemt_set_registory_mode(const char* key) {
    return run_export(kFailure, [&] { return registry_mode_set(key); });
}

int jemt_reset_registory_mode() { return run_export(kFailure, registry_mode_reset); }

// ---- Text-layout conversion ----

namespace {

// One session serves the whole process and is built on first use. It carries the state between
// jemt_bunconv_file_init, the one-line calls and the close, so those calls belong together in that
// order.
LayoutSession& layout_session() {
    static LayoutSession session(SessionData().tables, SessionData().dictionaries);
    return session;
}

LayoutSettings layout_settings() {
    return {engine_state().codeMode == 1, engine_getenv("MIRODEL_BUNCONV_LINELEN")};
}

// The conversion's own code, also recorded as the engine error.
std::int32_t layout_export(std::int32_t status) {
    // A status that maps to 0 leaves the engine error alone; the caller gets the layout status
    // either way.
    if (const int error = layout_engine_error(status)) engine_error_set(error);
    return status;
}

}  // namespace

int jemt_bunconv_file_init(const char* inputFile, const char* outputFile) {
    return run_export(kLayoutReadFailed, [&] {
        return layout_export(layout_session().FileInit(inputFile, outputFile, layout_settings()));
    });
}

int jemt_bunconv_file_one_line(int* state) {
    // The call works on a local pair, so state may be null. Otherwise it must have room for two
    // ints, and it is written even when the step fails.
    int result[2] = {0, 0};
    const std::int32_t status = run_export(
        kLayoutReadFailed, [&] { return layout_export(layout_session().FileOneLine(result)); });
    if (state) std::copy(result, result + 2, state);
    return status;
}

int jemt_bunconv_file_close() {
    return run_export(kLayoutWriteFailed,
                      [] { return layout_export(layout_session().FileClose()); });
}

int jemt_bunconv_mem_to_mem_wo_bufsize(const char* text, char** out, int* length) {
    if (out) *out = nullptr;
    if (length) *length = 0;
    return run_export(kLayoutNoMemory, [&] {
        std::string result;
        const char* dir = engine_getenv("JETMPDIR");
        const int status = layout_session().Memory(text, layout_settings(), dir ? dir : "", result);
        if (status != kLayoutOk) return layout_export(status);
        // The caller owns this buffer and releases it with free, which is why it comes from malloc
        // and not from a static string.
        char* buffer = static_cast<char*>(std::malloc(result.size() + 1));
        if (!buffer) return layout_export(kLayoutNoMemory);
        // Copied by length, so a zero byte inside the text survives; *length leaves out the final
        // NUL.
        std::memcpy(buffer, result.data(), result.size());
        buffer[result.size()] = '\0';
        if (out)
            *out = buffer;
        else
            std::free(buffer);
        if (length) *length = static_cast<int>(result.size());
        return 0;
    });
}

// ---- Translation memory ----
// The other exports are in tm_exports.cpp.

int jemt_tm_add_to_tm2() {
    // Accepted and answered with success, but nothing is added.
    engine_error_reset();
    return 0;
}

// ---- Rule-record utilities ----

// The record's size word says how many bytes it has; `out` takes the word
// with its NUL, at most 600 bytes.
int jemt_picktw(const char* record, char* out, int number) {
    return run_export(kFailure, [&]() -> std::int32_t {
        if (out) *out = '\0';
        if (record == nullptr || out == nullptr || number < 0) return kFailure;
        // The size is big-endian: bytes 01 2C mean 300. Without the unsigned casts a byte of 80 or
        // more in hex could turn negative where char is signed. Sizes below 2 are read as 2, the
        // size word alone.
        const auto size = static_cast<std::size_t>(static_cast<unsigned char>(record[0]) << 8 |
                                                   static_cast<unsigned char>(record[1]));
        // number counts from 0, so one word more is asked for: number 2 needs three words, and
        // fewer than that is a failure.
        const auto words = pick_target_word(std::string_view(record, size < 2 ? 2 : size),
                                            static_cast<std::size_t>(number) + 1);
        if (static_cast<std::size_t>(number) >= words.size()) return kFailure;
        const std::string& word = words[static_cast<std::size_t>(number)];
        std::memcpy(out, word.c_str(), word.size() + 1);
        return 0;
    });
}

// size is the number of coded bytes, not the room in out. A size of 5 can give 10 bytes of text
// and a NUL, so out needs 2 * size + 1 bytes.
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

// Reads the same leading size word that jemt_picktw and jemt_trextend rely on. A null record gives
// 0.
int jemt_rlsize(const char* record) {
    engine_error_reset();
    return record ? get_be16(reinterpret_cast<const std::uint8_t*>(record)) : 0;
}

int jemt_trextend(const char* program, char* out, int size) {
    return run_export(kFailure, [&] {
        // Here size is the room in out, so with no room not even the NUL may be written.
        if (out && size > 0) *out = '\0';
        if (program == nullptr || out == nullptr) return kFailure;
        const std::size_t total = get_be16(reinterpret_cast<const std::uint8_t*>(program));
        // Names come from the lexical rule table once start-up loads it; until
        // then they are written by number.
        const std::string text = rule_program_to_text(std::string_view(program, total));
        // A text as long as size is refused because the NUL would not fit: 9 characters need a
        // size of 10. Nothing is cut short; out stays empty on failure.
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
        // std::string::copy adds no NUL, so the next line does. With no size argument, out must
        // hold the target word plus one byte.
        target.copy(out, target.size());
        out[target.size()] = '\0';
        return 0;
    });
}
