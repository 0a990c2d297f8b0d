// Character codes of the engine core: Shift-JIS, JIS X 0208 and EUC-JP one
// character and one text at a time, caller text in and out by the caller's code
// mode, full-width and half-width forms, and small text utilities.
//
// Engine text is EUC-JP: a byte with the high bit set starts a two-byte
// character. Shift-JIS produced here uses the IBM extension codes (lead bytes
// 0xFA-0xFC) where code page 932 has them; EUC-JP keeps those characters in rows
// 89-92 (first byte 0xF9-0xFC). The JIS arithmetic is the code pages' own
// (platform/win32/codepage.h); the IBM and NEC rows are mapped here, around it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace je {

using Byte = unsigned char;

inline bool is_high(char c) { return (static_cast<Byte>(c) & 0x80) != 0; }
inline bool is_halfwidth_kana(Byte b) { return b >= 0xA1 && b <= 0xDF; }

// ---- One character ----

// JIS row and cell of a Shift-JIS character; 1 when both lie in 0x21-0x7E
// (the bytes are written anyway).
int sjis_char_to_jis(Byte lead, Byte trail, Byte out[2]);
// Shift-JIS of an EUC or JIS character (high bits ignored); 0 when a byte lies
// outside 0x21-0x7E.
int euc_char_to_sjis(Byte first, Byte second, Byte out[2]);
// IBM extension (lead 0xFA-0xFC) to the NEC code of the same character.
int ibm_ext_to_nec(Byte trail, Byte lead, Byte out[2]);
// NEC-selected code (lead 0xED or 0xEE) to its IBM extension code.
int nec_to_ibm_ext(Byte lead, Byte trail, Byte out[2]);
// A form (0 plain, 1 voiced, 2 semi-voiced) of a half-width katakana byte as
// a Shift-JIS code; 1 when that form exists.
int halfwidth_kana_voiced(Byte halfwidth, int form, Byte out[2]);
// The half-width katakana byte whose plain form is the Shift-JIS code; 0 when
// none is.
Byte halfwidth_kana_of(unsigned sjisCode);
// The full-width Shift-JIS character of the half-width katakana at pos: 2 when
// a following voiced or semi-voiced mark was combined, 1 when one byte was
// used, 0 when the byte is no half-width katakana.
int halfwidth_kana_to_sjis(std::string_view text, std::size_t pos, Byte out[2]);
// The EUC character of the Shift-JIS character at pos: bytes consumed, -1 when
// invalid.
int sjis_char_to_euc(std::string_view text, std::size_t pos, Byte out[2]);
// Plain full-width EUC form of a half-width katakana byte; A1A1 for any other.
void halfwidth_kana_to_fullwidth(Byte halfwidth, Byte out[2]);
void ascii_char_to_fullwidth(Byte ascii, Byte out[2]);
// Row 3 letters and digits and the row-1 symbol table; else 0.
Byte fullwidth_to_ascii(Byte first, Byte second);
// The extra symbols (brackets, quotes, rules) read as ASCII; else 0.
Byte fullwidth_symbol_to_ascii(Byte first, Byte second);
// The wider list the word information and entry words use: row 3, the symbols
// with their alternative quotes and brackets; else 0.
Byte fullwidth_word_char_to_ascii(Byte first, Byte second);

// ---- Whole texts ----

std::string sjis_text_to_euc(std::string_view text);
// Half-width katakana become full-width; stops at an invalid character. 0 on
// success, -1 on an invalid character, -2 when the next character would not
// leave room for a terminating NUL within size. out holds what was converted.
int sjis_text_to_euc_bounded(std::string_view text, std::string& out, std::size_t size);
// A lead byte with no following byte ends the text.
std::string euc_text_to_sjis(std::string_view text);
// Two-byte characters are copied, single bytes made full-width. With
// dropLoneLead a lead byte at the very end is cut off, else copied.
std::string ascii_text_to_fullwidth(std::string_view text, bool dropLoneLead = false);
// Each two-byte character with an ASCII counterpart (row 3, the symbol table,
// the extra symbols) becomes that byte; others are copied.
std::string fullwidth_text_to_ascii(std::string_view text);
// ISO-2022-JP to EUC-JP, in place.
void strip_jis_escapes(std::string& text);
// Removes spaces at the start, before and after a delimiter; other runs of
// spaces shrink to one.
void squeeze_spaces(std::string& text, std::string_view delimiters);

// ---- Caller text in and out (by the caller's code mode) ----

// Stores the caller's code mode: 0, or 200 (also recorded as the error) for a
// mode other than 0 and 1 (the mode is then unchanged).
int set_io_code_mode(int mode);

// Mode 1 texts are Shift-JIS; mode 0 texts are copied.
std::string input_to_euc(std::string_view text);
// To EUC-JP, control bytes made harmless; 1 (error 101) when memory runs out.
int input_normalize(std::string& text);
// Mode 1: EUC-JP to Shift-JIS in place; -1 (error 101) when memory runs out.
int convert_output_code(std::string& text);
// Mode 1: every LF becomes CR LF.
void newline_to_crlf(std::string& text);
int count_halfwidth_kana(std::string_view text);
int count_single_width(std::string_view text);
int text_is_ascii(std::string_view text, int flag);
// 0 when the whole text is two-byte Japanese EUC; else 1, with the offset where
// the check stopped.
int euc_text_check(std::string_view text, std::size_t* stopped = nullptr);
// First position at or after pos that is neither a space nor A1A1.
std::size_t skip_spaces(std::string_view text, std::size_t pos);

// ---- Standard-string helpers ----

std::string fullwidth_string_to_ascii(std::string_view text);
std::string ascii_string_to_fullwidth(std::string_view text);
std::string euc_string_to_sjis(std::string_view text);
std::string output_string_code(std::string_view text);
std::size_t join_strings(const std::vector<std::string>& list, std::string_view separator,
                         std::string& out);
std::size_t split_string(std::string_view text, std::string_view separator,
                         std::vector<std::string>& out);

}  // namespace je
