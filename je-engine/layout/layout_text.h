// Characters of the EUC-JP texts the layout conversion works on: a byte
// below 0x80 is one character, any other byte starts a two-byte character,
// and FF FF is the paragraph mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace je::layout {

constexpr int kParagraphMark = -1;
constexpr int kTabWidth = 4;

struct Char {
    int bytes = 0;  // 0 at the end of the text
    // One byte: the byte; two bytes: both with their top bits cleared (JIS);
    // the paragraph mark: kParagraphMark.
    int code = 0;
    unsigned euc = 0;  // the two bytes as they stand, or the byte
};

inline Char CharAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return {};
    const auto first = static_cast<std::uint8_t>(text[at]);
    if (first < 0x80 || at + 1 >= text.size()) return {1, first, first};
    const auto second = static_cast<std::uint8_t>(text[at + 1]);
    const unsigned euc = (unsigned{first} << 8) | second;
    if (euc == 0xFFFF) return {2, kParagraphMark, euc};
    return {2, static_cast<int>(euc & 0x7F7F), euc};
}

// The start of the character before `at` (0 when none). Two-byte characters
// are found from the start, so a trail byte is never taken for a lead.
std::size_t PreviousCharStart(std::string_view text, std::size_t at);

inline bool IsBlank(int code) {
    return code >= 0 && (code <= 32 || code == 0x2121 || code == 0x266C);
}
inline bool IsSpace(int code) { return code == ' ' || code == 0x2121; }
inline bool IsLineEnd(int code) { return code == '\n' || code == kParagraphMark; }
inline bool IsHiragana(int code) { return (code >> 8) == 0x24; }
inline bool IsKatakana(int code) { return (code >> 8) == 0x25 || code == 0x213C; }
inline bool IsKanji(const Char& c) { return c.bytes == 2 && (c.euc >> 8) >= 0xB0 && c.code > 0; }
inline bool IsAsciiAlnum(int code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
           (code >= 'a' && code <= 'z');
}
inline bool IsAsciiLetter(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// Width in bytes: two for a two-byte character, the tab width for a TAB.
inline int Width(const Char& c) { return c.code == '\t' ? kTabWidth : c.bytes; }

// 2 hiragana, 4 katakana or the long-vowel mark, 1 another code below
// 0x3000 (ASCII, symbols, full-width letters and digits), 8 kanji.
int CharClass(int code);

// The EUC bytes of a JIS code.
std::string EucOf(int code);

}  // namespace je::layout
