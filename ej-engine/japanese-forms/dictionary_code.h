// Japanese translations as the dictionaries store them: hiragana in the
// internal code, katakana and other double-byte characters in Shift-JIS, ASCII
// text in braces, and conjugating words as their stem. The dictionary compiler
// writes its translations so, and a user's translations are given the same form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ej {

// The text in the dictionaries' code. Throws TextConversionError for a
// character that Shift-JIS cannot hold.
std::string DictionaryTextToCode(std::u16string_view text);

// A word in its dictionary form, stored as the conjugation class wants it
// (書く of class VCk becomes 書k, 食べる of VV becomes 食be). None when the
// word does not end as its class says; other classes store the whole word.
// Throws TextConversionError as DictionaryTextToCode.
std::optional<std::string> DictionaryFormToCode(std::u16string_view text,
                                                std::string_view className);

}  // namespace ej
