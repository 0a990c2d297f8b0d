// Predicates on EUC-JP characters and texts: hiragana, katakana, kanji,
// full-width digits and letters, symbols, numbers and clock times. Pure
// functions; a text is read two bytes at a time up to its first NUL, and a
// last unit of one byte ends the scan untested.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace je {

bool euc_is_hiragana(std::uint8_t lead, std::uint8_t trail);
bool euc_is_fullwidth_letter(std::uint8_t lead, std::uint8_t trail);
// Asked of nearly every character: inline.
inline bool euc_is_fullwidth_digit(std::uint8_t lead, std::uint8_t trail) {
    return lead == 0xA3 && trail >= 0xB0 && trail <= 0xB9;
}
inline bool euc_is_symbol_lead(std::uint8_t lead) { return lead == 0xA1 || lead == 0xA2; }
// Any lead byte from 0xB0, assigned or not, and "々", "ゝ".
bool euc_is_kanji(std::uint8_t lead, std::uint8_t trail);
inline bool euc_is_katakana_lead(std::uint8_t lead) { return lead == 0xA5; }
bool euc_is_text_symbol(std::uint8_t lead, std::uint8_t trail);
// Codes have the top bit of both bytes forced on before comparison.
bool euc_is_numbered_symbol(std::uint16_t code);
bool euc_is_bullet_symbol(std::uint16_t code);
bool euc_is_operator_symbol(std::uint16_t code);

// A condition on every character holds for the empty text unless stated.
bool euc_all_hiragana(std::string_view text);
bool euc_all_kanji(std::string_view text);
bool euc_long_kanji(std::string_view text);  // at least 7 bytes, all kanji
// Letters, Greek letters, and "　" after the first character.
bool euc_all_latin(std::string_view text);
bool euc_alnum_text(std::string_view text);
// A word of katakana with its long-vowel marks and middle dots, at least one
// kana among them (a loanword or a foreign name); false for a text of odd length.
bool euc_katakana_word(std::string_view text);
// The four conditions above that a word's written form is told by, in one pass.
struct EucTextKinds {
    bool latin = true;
    bool alnum = true;
    bool hiragana = true;
    bool kanji = true;
};
EucTextKinds euc_text_kinds(std::string_view text);
bool euc_symbol_text(std::string_view text);
bool euc_digits_kana_symbols(std::string_view text);
bool euc_signed_number(std::string_view text);  // the empty text gives false
// Hours (one or two digits, at most 24), "：", two minute digits, and
// optionally "：" and two second digits.
bool euc_clock_time(std::string_view text);
// "´", "｀", "‘" or "’", then exactly two full-width digits, then "年".
bool euc_short_year(std::string_view mark, std::string_view number, std::string_view next);

// The value of the leading full-width digits; true when every character is one.
bool euc_number_value(std::string_view text, long long& value);
// The two bytes of a code and a terminating zero.
void euc_code_to_text(std::uint16_t code, char out[3]);
// Drops trailing units whose two bytes are each 0x21 or 0xA1 (ideographic
// spaces) while the text has more than one byte.
void euc_trim_spaces(std::string& text);

}  // namespace je
