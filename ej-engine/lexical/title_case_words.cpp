#include "ej-engine/lexical/title_case_words.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ej-engine/base/sjis_text.h"

namespace ej {

namespace {

// Words that a heading in title case leaves in lower case: articles,
// coordinating conjunctions and prepositions of under five letters.
constexpr std::array<std::string_view, 27> kTitleCaseMinorWords = {
    "a",   "an",   "and", "as", "at",  "but", "by",   "for",  "from",
    "in",  "into", "nor", "of", "off", "on",  "onto", "or",   "over",
    "per", "so",   "the", "to", "up",  "via", "vs",   "with", "yet"};

}  // namespace

bool IsTitleCase(const WordLookupResults& tokens) {
    std::size_t capitalised = 0;
    for (const WordLookupResult& token : tokens) {
        if (token.Kind() != kWordKind || token.text.empty()) continue;
        const auto first = static_cast<unsigned char>(token.text[0]);
        const bool minor = std::binary_search(kTitleCaseMinorWords.begin(),
                                              kTitleCaseMinorWords.end(), LowerAscii(token.text));
        if (IsAsciiUpper(first)) {
            if (!minor) ++capitalised;
        } else if (IsAsciiLower(first) && !minor) {
            return false;
        }
    }
    return capitalised >= 2;
}

}  // namespace ej
