/*
 * Puts a C interface over the choice functions. A query turns its arguments into EUC-JP, gets one
 * delimited string back, converts that to the caller's character code and cuts it into a
 * null-terminated array of pointers. One process-wide State holds the irregular forms and the
 * buffers those pointers refer to, so calls must not overlap and a new list replaces the one
 * before. Queries are refused until initialize has succeeded, and terminate drops the state.
 * Failures and exceptions become a code in the engine error slot and a nonzero return.
 */
#include "je-engine/libs/pos-choices/dic2util.h"

#include <new>
#include <string>
#include <vector>

#include "je-engine/api/param_block.h"
#include "je-engine/auxdic/target_word_db.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/settings.h"
#include "je-engine/dictionary/scramble.h"
#include "je-engine/libs/pos-choices/choices.h"
#include "je-engine/translation/engine_irregular_forms.h"

using namespace je;

namespace {

constexpr int kLibraryId = 14;
constexpr int kErrorNoDirectory = 201;

// pointers refers to the characters of items, and text backs out->text. Changing or clearing these
// members therefore invalidates what a caller was handed.
struct State {
    bool started = false;
    std::string text;
    std::vector<std::string> items;
    std::vector<char*> pointers;
    IrregularForms irregular;
};

State& state() {
    static State s;
    return s;
}

// The choice functions' own errors are returned as -1, while a library that is not started, or an
// exception, gives the default 1.
int Fail(int code, int result = 1) {
    engine_error_set(code);
    return result;
}

// Splits the result held in the state at `separators` into the list; the
// text is cut at the first `cut` byte, its rest the preferred choice.
char** Split(std::string_view text, std::string_view separators) {
    State& s = state();
    s.items.clear();
    s.pointers.clear();
    std::size_t at = 0;
    // An empty text gives an empty list, not one empty item. A separator at the very end does add
    // an empty last item, because at may equal text.size() for one more round.
    while (at <= text.size() && !text.empty()) {
        const std::size_t next = text.find_first_of(separators, at);
        s.items.emplace_back(text.substr(at, next == std::string_view::npos ? next : next - at));
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    // Pointers are taken once the last item is in: growing the vector moves the strings, and a
    // short string keeps its characters inside the object, so earlier pointers would dangle.
    for (auto& item : s.items) s.pointers.push_back(item.data());
    s.pointers.push_back(nullptr);
    return s.pointers.data();
}

// Wraps the query entry points so that no C++ exception crosses the C interface. The started check
// comes before the body, which may then rely on the irregular forms being loaded.
template <class Body>
int Guarded(Body&& body) {
    engine_error_reset();
    try {
        if (!state().started) return Fail(kErrorNotInitialised);
        return body();
    } catch (const std::bad_alloc&) {
        return Fail(kErrorOutOfMemory);
    } catch (...) {
        return Fail(kErrorSystem);
    }
}

// A null argument is treated as an empty text.
std::string Input(const char* text) { return text ? input_to_euc(text) : std::string(); }

int PosResult(int code, std::string result, jemt_text_list* out) {
    if (code != 0) return Fail(code, -1);
    // A caller without an out still learns whether the query succeeds, and the buffers of the
    // previous call stay as they are.
    if (out == nullptr) return 0;
    // Cutting after the conversion works because neither EUC-JP nor Shift-JIS uses the bytes 0x11
    // to 0x14 inside a two-byte character.
    convert_output_code(result);
    State& s = state();
    const std::size_t mark = result.find('\x14');
    s.text = mark == std::string::npos ? std::string() : result.substr(mark + 1);
    // For 食べる the rows before the 0x14 become the list and 動詞:一段 after it becomes text. Both
    // separators are given because source choices use 0x11 and target choices 0x12.
    out->list = Split(std::string_view(result).substr(0, mark), "\x11\x12");
    out->text = s.text.data();
    return 0;
}

int PropResult(int code, std::string result, char*** out) {
    if (code != 0) return Fail(code, -1);
    convert_output_code(result);
    // Only the group separator cuts here, so each item keeps its 0x12 and 0x13 marks: "box" as a
    // target noun gives three items, for sound, plural and possessive.
    if (out) *out = Split(result, "\x14");
    return 0;
}

// The database is stored with the dictionary files' key.
void AddDictionaryKey(unsigned char* block, std::size_t length) {
    scramble_key_add(ScrambleKey::Default(), block, static_cast<std::int32_t>(length));
}

// Nothing while the database is not open.
std::string DatabaseEntry(std::string_view word) {
    std::string entry;
    // A string_view need not end in a zero byte, so the word is copied to get a C string.
    twdbm_lookup(std::string(word).c_str(), entry, 2000);
    return entry;
}

}  // namespace

int cmndll_dic2_util_get_dll_id() { return kLibraryId; }

int cmndll_dic2_util_get_last_error() { return engine_error_get(); }

int cmndll_dic2_util_initialize(const jemt_param_block* block) {
    engine_error_reset();
    try {
        std::string key;
        // The block is applied even when the library is already started; only the loading below is
        // skipped then.
        if (apply_param_block(block, "\\JE", true, key, kErrorNoDirectory) != 0) return 1;
        if (state().started) return 0;
        // The database adds the entry letters of known words; the choices
        // stand on the word's ending without it.
        std::string found;
        twdbm_set_unscramble(AddDictionaryKey);
        // A missing database is accepted, but one that exists and does not open fails the start.
        if (engine_file_exists("twdbm.dic", found) && twdbm_open() != 0) return Fail(291);
        state().irregular = LoadEngineIrregularForms();
        state().text.reserve(300);
        // Set last, so a failure or exception while loading leaves the library unstarted and the
        // next initialize runs the loading again.
        state().started = true;
        return 0;
    } catch (const std::bad_alloc&) {
        return Fail(kErrorOutOfMemory);
    } catch (...) {
        return Fail(kErrorSystem);
    }
}

int cmndll_dic2_util_terminate() {
    engine_error_reset();
    if (!state().started) return 0;
    twdbm_close();
    // Frees the lists and texts handed out so far and clears started, so later queries are refused
    // until a new initialize.
    state() = State{};
    registry_mode_reset();
    return 0;
}

int cmndll_dic2_util_m_pos(int pair, const char* word, void*, jemt_text_list* out) {
    return Guarded([&] {
        std::string result;
        const int code = choices::source_pos(pair, Input(word), result);
        return PosResult(code, std::move(result), out);
    });
}

int cmndll_dic2_util_y_pos(int pair, const char* sourcePos, const char* word, void*,
                           jemt_text_list* out) {
    return Guarded([&] {
        std::string result;
        const int code = choices::target_pos(pair, Input(sourcePos), Input(word), result);
        return PosResult(code, std::move(result), out);
    });
}

int cmndll_dic2_util_m_prop(int pair, const char* word, int wordNumber, const char* pos,
                            char*** out) {
    return Guarded([&] {
        std::string result;
        const int code = choices::source_properties(pair, Input(word), wordNumber, Input(pos),
                                                    state().irregular, result, DatabaseEntry);
        return PropResult(code, std::move(result), out);
    });
}

int cmndll_dic2_util_y_prop(int pair, const char* sourceWord, const char* word, int wordNumber,
                            const char* pos, char*** out) {
    return Guarded([&] {
        std::string result;
        const int code =
            choices::target_properties(pair, Input(sourceWord), Input(word), wordNumber, Input(pos),
                                       state().irregular, result, DatabaseEntry);
        return PropResult(code, std::move(result), out);
    });
}
