// Character classes and wildcard patterns of the morphological analysis,
// on two-byte EUC-JP text; beside the lookup, which reads the place-name
// dictionary's keys with them.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "je-engine/base/wildcard.h"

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

// Hiragana, kanji, "ゝ", "ゞ", "々": kClassKanji, unless a kanji-numeral
// test claims the character first.
inline bool IsKanjiClass(std::uint16_t ch) {
    const int row = ch >> 8;
    return row == 0xA4 || row >= 0xB0 || ch == 0xA1B3 || ch == 0xA1B4 || ch == 0xA1B9;
}

// A katakana (row 0xA5), "ヽ", "ヾ" or "ー": the characters of kClassKatakana.
inline bool IsKatakanaClass(std::uint16_t ch) {
    return ch >> 8 == 0xA5 || ch == 0xA1B1 || ch == 0xA1B2 || ch == 0xA1BC;
}

// The class of one two-byte character; the tests run in a fixed order.
// Inline, with any test for kanji numerals: the sentence walk and the rule
// passes ask it of character after character.
template <typename IsKanjiNumeral>
[[gnu::always_inline]] inline int CharClassOf(std::uint16_t ch,
                                              const IsKanjiNumeral& isKanjiNumeral) {
    switch (ch) {
        case 0xA1A6:  // ・
        case 0xA1DD:  // −
            return kClassSeparatorDot;
        case 0xA1A2:  // 、
        case 0xA1A4:  // ，
            return kClassComma;
        case 0xA1A5:  // ．
        case 0xA1A7:  // ：
            return kClassStop;
        default:
            break;
    }
    if (isKanjiNumeral(ch)) return kClassKanjiNumeral;
    if (IsKanjiClass(ch)) return kClassKanji;
    if (IsKatakanaClass(ch)) return kClassKatakana;
    const int row = ch >> 8;
    if (ch >= 0xA3B0 && ch <= 0xA3B9) return kClassDigit;
    if (row == 0xA3) return kClassLetter;
    return kClassOther;
}

// For CharClassOf where no character counts as a kanji numeral.
inline bool NoKanjiNumerals(std::uint16_t) { return false; }

// The same; without a test no character is a kanji numeral.
int char_class(std::uint16_t ch, const KanjiNumeralTest& isKanjiNumeral);

// The character cannot begin a word (small kana, "ん", "を", iteration marks, "ー").
bool CannotBeginWord(std::uint16_t ch);

bool IsKatakanaChar(std::uint16_t ch);

// A wildcard pattern read once for many texts: a pattern without wildcards,
// or whose only '*' begins or ends it, is decided by comparing bytes; the
// others by WildcardMatches.
class WildcardPattern {
  public:
    WildcardPattern() = default;
    // Constant, so that a fixed pattern is read when the program is built.
    explicit constexpr WildcardPattern(std::string_view pattern) : pattern_(pattern) {
        const std::size_t wild = pattern.find_first_of("*?@");
        if (wild == std::string_view::npos) return;
        kind_ = Kind::Wildcard;
        if (wild == 0 && pattern[0] == '*' && pattern.size() > 1 &&
            pattern.find_first_of("*?@", 1) == std::string_view::npos) {
            kind_ = Kind::Suffix;
            return;
        }
        if (wild + 1 != pattern.size() || pattern[wild] != '*') return;
        // The bytes before the '*' must be whole characters: a lead byte
        // there would pair with the '*' in WildcardMatches.
        for (std::size_t at = 0; at < wild;) {
            if (static_cast<std::uint8_t>(pattern[at]) < 0x80) {
                ++at;
                continue;
            }
            if (at + 1 >= wild) return;
            at += 2;
        }
        kind_ = Kind::Prefix;
        prefix_ = wild;
    }
    bool Matches(std::string_view text) const;
    // The byte every text the pattern matches begins with (0: the empty text
    // alone), or -1 when texts of several first bytes match.
    constexpr int LeadByte() const {
        if (kind_ == Kind::Exact)
            return pattern_.empty() ? 0 : static_cast<std::uint8_t>(pattern_[0]);
        if (kind_ == Kind::Prefix && prefix_ > 0) return static_cast<std::uint8_t>(pattern_[0]);
        return -1;
    }
    // The same for a NUL-terminated field of N bytes, without measuring the
    // field where the bytes decide.
    template <std::size_t N>
    [[gnu::always_inline]] bool MatchesField(const char (&field)[N]) const {
        switch (kind_) {
            case Kind::Exact:
                return pattern_.size() < N && SameBytes(field, pattern_.size(), 0) &&
                       field[pattern_.size()] == '\0';
            case Kind::Prefix:
                return prefix_ < N && SameBytes(field, prefix_, 0);
            case Kind::Suffix: {
                std::size_t size = 0;
                while (size < N && field[size] != '\0') ++size;
                return SuffixMatches(field, size);
            }
            case Kind::Wildcard:
                break;
        }
        return Matches(std::string_view(field, strnlen(field, N)));
    }

  private:
    // The text ends in the bytes after the '*', and the rest is whole
    // characters (the '*' takes characters, not bytes).
    bool SuffixMatches(const char* text, std::size_t size) const {
        const std::size_t tail = pattern_.size() - 1;
        if (size < tail) return false;
        const std::size_t rest = size - tail;
        if (!SameBytes(text + rest, tail, 1)) return false;
        std::size_t at = 0;
        while (at < rest)
            at += static_cast<std::uint8_t>(text[at]) >= 0x80 && at + 1 < size ? 2 : 1;
        return at == rest;
    }
    // `size` bytes of the pattern from `from` stand at `text`. A loop, not a
    // call: patterns are a few bytes.
    bool SameBytes(const char* text, std::size_t size, std::size_t from) const {
        for (std::size_t i = 0; i < size; ++i) {
            if (text[i] != pattern_[from + i]) return false;
        }
        return true;
    }

    enum class Kind : std::uint8_t { Exact, Prefix, Suffix, Wildcard };
    std::string_view pattern_;
    Kind kind_ = Kind::Exact;
    std::size_t prefix_ = 0;  // bytes before the closing '*' of a Prefix
};

}  // namespace je
