// Japanese translations in the engine's internal word-form code: hiragana as
// romanised letters by the engine's own kana tables (ej-engine/dictionary/
// japanese_code.h), katakana and other double-byte characters in Shift-JIS,
// ASCII text in braces, and conjugating words stored as their stem.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text in Shift-JIS. Throws DictionarySourceError for a character that
// Shift-JIS cannot hold, or for UTF-8 that is not well formed.
std::string ShiftJisText(std::u16string_view text);
std::string ShiftJisText(std::string_view utf8);

// The UTF-8 text in internal code. Throws DictionarySourceError for a
// character that Shift-JIS cannot hold.
std::string JapaneseToCode(std::string_view utf8);

// A word in its dictionary form, stored as the conjugation class wants it
// (書く of class VCk becomes 書k, 食べる of VV becomes 食be). None when the
// word does not end as its class says; other classes store the whole word.
std::optional<std::string> DictionaryFormToCode(std::string_view utf8, std::string_view className);
