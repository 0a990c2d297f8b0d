// Katakana-English transliteration: whether a katakana word and an English
// text are the same word. Both become sequences of romanisation units, each
// with its possible readings in one upper-case spelling (K, SH, AI, ...), and
// the English units are matched greedily, left to right, against one to three
// katakana units each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace je {

constexpr std::size_t kMaxRomanUnits = 20;

struct RomanUnit {
    std::string letters;                  // the English letters or katakana it covers
    std::vector<std::string> consonants;  // readings of its consonant part
    std::vector<std::string> vowels;      // readings of its vowel part ("X": silent)
    bool Ends() const { return consonants.empty() && vowels.empty(); }
};

// Units of an English text (words of letters and digits, apostrophes
// skipped), at most max and never more than 20 in all.
std::vector<RomanUnit> english_units(std::string_view text, std::size_t max = kMaxRomanUnits);
// Units of an EUC-JP katakana word; a character no row covers reads "*".
std::vector<RomanUnit> katakana_units(std::string_view word, std::size_t max = kMaxRomanUnits);
// 0 when the English units cover the katakana units exactly, else 1.
int units_match(const std::vector<RomanUnit>& english, const std::vector<RomanUnit>& katakana);
// 0 when the katakana word and the English text correspond, else 1.
int katakana_english_match(std::string_view katakana, std::string_view english);

}  // namespace je
