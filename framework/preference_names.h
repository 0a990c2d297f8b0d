// Names in translation styles: numbered list entries and the two URL forms
// under which dictionaries are named.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::u16string_view kDictionaryListPrefix = u"Dictionary_";

// The prefix followed by the decimal number, as "Dictionary_0".
std::u16string IndexedPreferenceName(std::u16string_view prefix, std::size_t index);

// "file:///" names a file; "builtin://" a dictionary built into an engine.
// Both prefixes compare exactly.
bool IsFileURL(std::string_view name);
bool IsFileURLWide(std::u16string_view name);
bool IsBuiltinURL(std::string_view name);
bool IsBuiltinURLWide(std::u16string_view name);
