// Comparison that folds only the ASCII letters: names, keywords and suffixes
// the system compares without regard to case, independent of any locale.
#pragma once

#include <algorithm>
#include <string_view>

namespace ascii_case_detail {
template <class Char>
constexpr Char Upper(Char c) {
    return c >= Char('a') && c <= Char('z') ? Char(c - 0x20) : c;
}
template <class Char>
bool Equal(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](Char x, Char y) { return Upper(x) == Upper(y); });
}
}  // namespace ascii_case_detail

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return ascii_case_detail::Equal(a, b);
}
inline bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return ascii_case_detail::Equal(a, b);
}
