// Currency signs that code page 932 lacks cross the analysis core as fixed characters of its
// user-defined area (the first ones), so the lexical step can join a sign to its amount (€20,
// £19.99) as it joins "$20": a stand-in handed out in order of appearance could be anything.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ej {

// Sign i crosses as U+E000 + i, which code page 932 writes as F0 40+i.
inline constexpr std::array<char16_t, 6> kCurrencySignsOutsideCodePage = {
    u'\u20AC', u'\u00A3', u'\u00A5', u'\u00A2', u'\u20A9', u'\u20B9'};  // € £ ¥ ¢ ₩ ₹

// "$", or the code-page text of one of the signs above.
constexpr bool IsCurrencySignText(std::string_view text) {
    if (text == "$") return true;
    return text.size() == 2 && static_cast<unsigned char>(text[0]) == 0xF0 &&
           static_cast<unsigned char>(text[1]) >= 0x40 &&
           static_cast<std::size_t>(static_cast<unsigned char>(text[1]) - 0x40) <
               kCurrencySignsOutsideCodePage.size();
}

}  // namespace ej
