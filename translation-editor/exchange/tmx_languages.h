// The language names of the engine specifications and their TMX codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Null for a name outside the table: a file never names both sides alike.
std::optional<std::u16string> LanguageNameToTMXCode(std::u16string_view name);
// Case is ignored; null for a code outside the table.
std::optional<std::u16string> TMXCodeToLanguageName(std::u16string_view code);
bool TMXCodesEqual(std::u16string_view a, std::u16string_view b);
