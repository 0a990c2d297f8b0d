// Japanese translations of the dictionary sources in the dictionaries' code
// (ej-engine/japanese-forms/dictionary_code.h), from UTF-8, with the source's
// errors.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text in Shift-JIS. Throws DictionarySourceError for a character that
// Shift-JIS cannot hold, or for UTF-8 that is not well formed.
std::string ShiftJisText(std::u16string_view text);
std::string ShiftJisText(std::string_view utf8);

// The UTF-8 text in internal code. Throws DictionarySourceError for a
// character that Shift-JIS cannot hold, or for UTF-8 that is not well formed.
std::string JapaneseToCode(std::string_view utf8);

// The UTF-8 word in its dictionary form through ej::DictionaryFormToCode.
// Throws as JapaneseToCode.
std::optional<std::string> DictionaryFormToCode(std::string_view utf8, std::string_view className);
