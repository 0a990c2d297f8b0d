// English words that Japanese puts before の and English before the noun they
// describe (次の行: "the next line", not "the line of the next").
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace je {

inline constexpr std::array<std::string_view, 37> kAttributeWords{
    "next",     "previous",   "last",      "first",    "current",  "following", "new",
    "old",      "other",      "same",      "top",      "bottom",   "left",      "right",
    "above",    "below",      "another",   "original", "built-in", "default",   "empty",
    "optional", "normal",     "arbitrary", "blank",    "usual",    "main",      "standard",
    "specific", "individual", "positive",  "negative", "single",   "automatic", "hidden",
    "vertical", "horizontal"};

inline bool IsAttributeWord(std::string_view english) {
    return std::find(kAttributeWords.begin(), kAttributeWords.end(), english) !=
           kAttributeWords.end();
}

}  // namespace je
