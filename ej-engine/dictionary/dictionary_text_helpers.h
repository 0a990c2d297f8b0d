// Small text services of the dictionaries: key=value property lists, the
// common-word test and comparisons of narrow texts without ASCII case.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ej {

// The pieces between separators, in order; empty pieces are dropped.
std::vector<std::string> SplitText(std::string_view text, char separator);
// Without leading and trailing ASCII white space.
std::string TrimText(std::string_view text);
// key=value pieces; the first value of a repeated key stays.
std::map<std::string, std::string> ParsePropertyList(std::string_view text, char separator);
std::string FormatPropertyList(const std::map<std::string, std::string>& properties,
                               char separator);

bool EqualAsciiNoCase(std::string_view a, std::string_view b);
// The first n bytes agree without ASCII case, or both texts end together before.
bool EqualPrefixNoCase(std::string_view a, std::string_view b, std::size_t n);

// One of the 277 most common English words, without regard to ASCII case.
bool IsCommonWord(std::string_view text);
// The same for a wide text, converted to Shift-JIS (the ANSI code page when that fails).
bool IsCommonWordWide(std::u16string_view text);

// The strings of a null-terminated array as an ordered set.
std::set<std::u16string> MakeWideStringSet(const char16_t* const* strings);

}  // namespace ej
