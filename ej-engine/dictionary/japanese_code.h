// The engine's internal Japanese word-form code and Shift-JIS. In the code,
// kana are romanised letters ("kyo", "N", "Q", the small ぁ as "A") and every
// other double-byte character stays in Shift-JIS. The dictionaries store
// translations in this code, so these tables are part of their formats: the
// dictionary compiler converts with them as well.
#pragma once

#include <string>
#include <string_view>

// Shift-JIS to code: a hiragana character (lead byte 0x82) by the hiragana
// table, a katakana character or the long-vowel mark (lead 0x81 or 0x83) by
// the katakana table; any other character, and one the tables lack (ゐ, ヲ),
// is copied. With pairs, a kana and a small ゃ ゅ ょ that form one syllable
// become its code (きょ: "kyo"); without, a small ゃ ゅ ょ reads as a plain
// "a", "u", "o".
std::string SjisToCode(std::string_view sjis, bool withPairs);

// Code to Shift-JIS hiragana. Consonant letters wait for the vowel, "N", "Q"
// or capital that completes their syllable; a syllable that is no kana is
// written as it is, and so is every other character except a space, which is
// dropped. Letters still pending at the end are dropped, except that with
// keepRemainder a single one (a stem that ends in a consonant, 書k) is kept.
std::string CodeToSjis(std::string_view code, bool keepRemainder);

// Code (romaji) to hiragana as CodeToSjis keeping the remainder, after
// dropping the stem and boundary marks "}" and "-" of marked words. The flag
// is unused.
std::string RomajiToKana(std::string_view romaji, int flags = 0);
// Each kana as code: SjisToCode without pairs.
std::string KanaToRomaji(std::string_view kana);
