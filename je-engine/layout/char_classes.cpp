/*
 * Answers whether a character code belongs to one of five sets, by fixed ranges and lists. The
 * tables hold EUC codes: the two fullwidth tests compare the code as given, while the other three
 * judge single bytes apart and shift a JIS code by 0x8080 before the lookup.
 */
#include "je-engine/layout/char_classes.h"

#include <algorithm>
#include <initializer_list>

namespace je {
namespace {

bool in_ranges(unsigned code, std::initializer_list<std::pair<unsigned, unsigned>> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [code](auto range) { return code >= range.first && code <= range.second; });
}

bool in_list(unsigned code, std::initializer_list<unsigned> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Codes below this count as single bytes; 0xFF itself already goes the way of the JIS codes and
// matches nothing there (0xFF + 0x8080 = 0x817F).
constexpr unsigned kSingleByteLimit = 0xFF;
// Codes above it give 0, which is in no list, so 0x2601 answers 0 in the three JIS tests.
constexpr unsigned kLastTestedJis = 0x2600;  // rows 6 and up are never members

// A JIS code from 0xFF to 0x2600 in its EUC form; 0 beyond.
unsigned euc_of_jis(unsigned code) { return code > kLastTestedJis ? 0 : code + 0x8080; }

// Small hiragana ぁぃぅぇぉっゃゅょゎ and small katakana ァィゥェォッャュョヮヵヶ.
bool small_kana(unsigned euc) {
    return in_list(euc, {0xA4A1, 0xA4A3, 0xA4A5, 0xA4A7, 0xA4A9, 0xA4C3, 0xA4E3, 0xA4E5,
                         0xA4E7, 0xA4EE, 0xA5A1, 0xA5A3, 0xA5A5, 0xA5A7, 0xA5A9, 0xA5C3,
                         0xA5E3, 0xA5E5, 0xA5E7, 0xA5EE, 0xA5F5, 0xA5F6});
}

}  // namespace

int fullwidth_letter_code(unsigned code) {
    return in_ranges(code, {{0xA3C1, 0xA3DA}, {0xA3E1, 0xA3FA}});
}

int fullwidth_symbol_code(unsigned code) {
    // The gap from 0xA1C6 to 0xA1DB leaves out the quotation marks and brackets.
    return in_ranges(code, {{0xA1A2, 0xA1C5},
                            {0xA1DC, 0xA1FE},
                            {0xA2A1, 0xA2AE},
                            {0xA2BA, 0xA2C1},
                            {0xA2CA, 0xA2D0},
                            {0xA2DC, 0xA2EA},
                            {0xA2F2, 0xA2F9},
                            {0xA2FE, 0xA2FE}});
}

int line_head_forbidden_char(unsigned code) {
    // No single byte is a member here, though the JIS comma is.
    if (code < kSingleByteLimit) return 0;
    const unsigned euc = euc_of_jis(code);
    // 、。，゛々）｝」〕】』］〉》 を ん ン
    return small_kana(euc) ||
           in_list(euc, {0xA1A2, 0xA1A3, 0xA1A4, 0xA1AB, 0xA1B9, 0xA1CB, 0xA1D1, 0xA1D7, 0xA1CD,
                         0xA1DB, 0xA1D9, 0xA1CF, 0xA1D5, 0xA1D3, 0xA4F2, 0xA4F3, 0xA5F3});
}

int open_bracket_small_kana_char(unsigned code) {
    if (code < kSingleByteLimit) return code == ',';
    const unsigned euc = euc_of_jis(code);
    // 、，（｛「〔【『［〈《 を
    return small_kana(euc) || in_list(euc, {0xA1A2, 0xA1A4, 0xA1CA, 0xA1D0, 0xA1D6, 0xA1CC, 0xA1DA,
                                            0xA1D8, 0xA1CE, 0xA1D2, 0xA1D4, 0xA4F2});
}

int colon_dash_ellipsis_char(unsigned code) {
    // Worked for "…": 0x2144 + 0x8080 = 0xA1C4, which is listed.
    if (code < kSingleByteLimit) return code == ';' || code == ':' || code == '-';
    return in_list(euc_of_jis(code), {0xA1A8, 0xA1A7, 0xA1DD, 0xA1C4, 0xA1C5});
}

}  // namespace je
