// Romaji and kana in code-page-932 text.
#pragma once

#include <string>
#include <string_view>

// Romaji syllables become hiragana ("N" and "n" before a consonant ん, "Q" and
// a doubled consonant っ); the stem and boundary marks "}" and "-" are dropped;
// every other character is copied.
std::string RomajiToKana(std::string_view romaji, int flags = 0);
// Hiragana and katakana become romaji that RomajiToKana reads back as
// hiragana; every other character is copied.
std::string KanaToRomaji(std::string_view kana);
