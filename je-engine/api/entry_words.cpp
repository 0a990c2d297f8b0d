/*
 * Checks a dictionary word, converts it to the engine's code and trims it, choosing the error code
 * by the side the word is on. A null word counts as an empty one. English words take one path in
 * both checking functions, while Japanese words are either widened to full-width or required to be
 * so already. Length is tested before conversion and emptiness after trimming, so a word of spaces
 * alone is reported as empty. The word checks record their error, but convert_entry_text returns
 * its code and leaves recording to the caller.
 */
#include "je-engine/api/entry_words.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "je-engine/api/normalize.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_error.h"

namespace je {
namespace {

constexpr std::size_t kJapaneseLimit = 80;
constexpr std::size_t kEnglishLimit = 132;

struct SideCodes {
    std::int32_t empty, nonAscii, tooLong, singleByte;
};
// Indexed by codes_of: headword codes first, then translation-word codes. Both sides share 402,
// and a side other than kTranslationWord gets the headword row.
constexpr SideCodes kSideCodes[] = {{401, 402, 403, 404}, {406, 402, 407, 408}};

const SideCodes& codes_of(int side) { return kSideCodes[side == kTranslationWord ? 1 : 0]; }

// A single-width character counts twice because it becomes two bytes in full-width form: "ab"
// needs 2 + 2 + 1 = 5.
bool japanese_fits(std::string_view word, std::size_t size) {
    const std::size_t needed = word.size() + count_single_width(word) + 1;
    return needed < std::min(size, kJapaneseLimit);
}

bool has_high_byte(std::string_view text) { return std::any_of(text.begin(), text.end(), is_high); }

// Normalisation into the engine's code; 1 on memory exhaustion (error 101).
int normalize_japanese(std::string_view word, std::string& out, std::size_t size) {
    normalize_source(word, out, size);
    if (input_normalize(out) != 0) return 1;
    return 0;
}

int fail(std::int32_t code) {
    engine_error_set(code);
    return 1;
}

int check_english(const SideCodes& codes, std::string_view word, std::string& out,
                  std::size_t size) {
    if (has_high_byte(word)) return fail(codes.nonAscii);
    // With a size of 200 the limit is 132, so 131 bytes is the longest word accepted.
    if (word.size() >= std::min(size, kEnglishLimit)) return fail(codes.tooLong);
    out.assign(word);
    return 0;
}

int trimmed_result(const SideCodes& codes, std::string& out) {
    trim_spaces(out);
    return out.empty() ? fail(codes.empty) : 0;
}

int english_word(const SideCodes& codes, std::string_view word, std::string& out,
                 std::size_t size) {
    if (check_english(codes, word, out, size) != 0) return 1;
    return trimmed_result(codes, out);
}

}  // namespace

void trim_spaces(std::string& text) {
    auto spaceWidth = [](const std::string& in, std::size_t pos) -> std::size_t {
        if (in[pos] == ' ') return 1;
        if (pos + 1 < in.size() && static_cast<Byte>(in[pos]) == 0xA1 &&
            static_cast<Byte>(in[pos + 1]) == 0xA1)
            return 2;
        return 0;
    };
    // "  a  b  " is first copied as " a b ", one space for each run. lastStart is then 4, so the
    // cut leaves " a b", and dropping the leading space gives "a b".
    std::string out;
    std::size_t lastStart = 0;
    bool lastSpace = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t space = spaceWidth(text, i);
        // A high byte and its follower move as one character. Stepping by single bytes would take
        // the second byte of B0 A1 and the first of a following A1 A1 for a full-width space.
        const std::size_t width = space ? space : is_high(text[i]) && i + 1 < text.size() ? 2 : 1;
        if (!(space && lastSpace)) {
            lastStart = out.size();
            out.append(text, i, width);
        }
        lastSpace = space != 0;
        i += width;
    }
    if (lastSpace) out.resize(lastStart);
    // A text of spaces alone is empty by now, and spaceWidth reads the byte at its position
    // without a check.
    if (!out.empty()) out.erase(0, spaceWidth(out, 0));
    text = std::move(out);
}

int normalize_entry_word(int side, bool japanese, const char* word, std::string& out,
                         std::size_t size) {
    const SideCodes& codes = codes_of(side);
    out.clear();
    const std::string_view text = word ? word : "";
    if (!japanese) return english_word(codes, text, out, size);
    if (!japanese_fits(text, size)) return fail(codes.tooLong);
    if (normalize_japanese(text, out, size) != 0 || to_full_width_text(out) != 0)
        return fail(kErrorOutOfMemory);
    return trimmed_result(codes, out);
}

int check_entry_word(int side, bool japanese, const char* word, std::string& out,
                     std::size_t size) {
    const SideCodes& codes = codes_of(side);
    out.clear();
    const std::string_view text = word ? word : "";
    if (!japanese) return english_word(codes, text, out, size);
    // An ASCII space is refused here too, since each byte must be high. The length test below uses
    // size alone, without the cap of 80.
    if (std::any_of(text.begin(), text.end(), [](char c) { return !is_high(c); }))
        return fail(codes.singleByte);
    if (text.size() >= size) return fail(codes.tooLong);
    out.assign(text);
    if (input_normalize(out) != 0) return 1;
    return trimmed_result(codes, out);
}

int convert_entry_text(bool japanese, const char* text, std::string& out, std::size_t size) {
    out.clear();
    const std::string_view in = text ? text : "";
    if (!japanese) {
        if (has_high_byte(in)) return 402;
        if (in.size() >= size) return 403;
        out.assign(in);
        return 0;
    }
    if (in.size() + count_single_width(in) + 1 >= size) return 403;
    if (normalize_japanese(in, out, size) != 0) return kErrorOutOfMemory;
    return 0;
}

}  // namespace je
