// Grammar category classes: fixed lists of English categories (clauses, verb
// phrases, noun-like constituents, ...) that the transfer and generation ask
// about, completed by a few rules on the category name, and the broad word
// classes 27 to 35 of the word-class checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ej {

inline constexpr int kCategoryClassCount = 42;

// The grammar's name of a category; grouping categories (15000 and up) and
// unknown indices have the empty name.
std::string_view CategoryName(std::uint32_t category);
// The index of a category name, or nothing.
std::optional<std::uint32_t> FindCategory(std::string_view name);
// Whether the name is the prefix followed by exactly two digits ("VT01").
bool IsNameWithTwoDigits(std::string_view name, std::string_view prefix);

// Whether the category is in the class. With checkMark, only entries whose
// mark is present (wantMark) or absent answer from the list.
bool CategoryInClass(int categoryClass, std::uint32_t category, bool checkMark = false,
                     bool wantMark = false);
// 27 to 35, or -1.
std::int16_t BroadWordClassOf(std::uint32_t category);
// Whether a category fits the part of speech the user set on a span.
bool CategoryFitsPOSSetting(std::uint32_t settingCode, std::uint32_t category);

}  // namespace ej
