// The written form of property values and patterns, and how patterns compare.
#pragma once

#include <string_view>

// A byte that may stand in a name: 0x21 to 0x7E except ( ) * . (asked of
// every byte of every path read: inline)
inline bool IsPropNameChar(unsigned char byte) {
    return byte >= 0x21 && byte <= 0x7E && byte != '(' && byte != ')' && byte != '*' && byte != '.';
}
// Does the text follow the property-text rules (atoms may hold '*' when
// `pattern`)? `atomFree` tells whether no top-level item is an atom.
bool PropTextValid(std::string_view text, bool pattern, bool* atomFree = nullptr);
// A pattern's '*' runs: a final one matches anything, an inner one a run of
// name characters and EUC two-byte characters.
bool prop_value_glob(std::string_view text, std::string_view pattern);
// The length of the top-level item at the start of a valid text.
std::size_t PropItemLength(std::string_view text);
