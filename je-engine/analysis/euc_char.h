// Character classes and wildcard patterns of the morphological analysis,
// on two-byte EUC-JP text.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace je {

constexpr int kClassSeparatorDot = 0;  // "・", "−"
constexpr int kClassKanjiNumeral = 1;
constexpr int kClassKanji = 2;  // kanji and hiragana
constexpr int kClassKatakana = 3;
constexpr int kClassDigit = 4;
constexpr int kClassLetter = 5;
constexpr int kClassOther = 6;
constexpr int kClassComma = 254;  // "、", "，"
constexpr int kClassStop = 255;   // "．", "："

using KanjiNumeralTest = std::function<bool(std::uint16_t)>;

inline std::uint16_t EucCode(std::string_view text, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[at]) << 8 |
                                      static_cast<std::uint8_t>(text[at + 1]));
}

// The class of one two-byte character; the tests run in a fixed order.
int char_class(std::uint16_t ch, const KanjiNumeralTest& isKanjiNumeral);

// The character cannot begin a word (small kana, "ん", "を", iteration marks, "ー").
bool CannotBeginWord(std::uint16_t ch);

bool IsKatakanaChar(std::uint16_t ch);

// The engine's wildcard match: '*' any run of characters, '?' one character;
// two-byte characters count as one.
bool WildcardMatch(std::string_view text, std::string_view pattern);

}  // namespace je
