// Word-class checks of dictionary readings and the wildcard match and rewrite
// of Japanese texts ("*" any run, "?" one character, "\" a literal), stepping
// whole Shift-JIS characters.
#pragma once

#include <string>
#include <string_view>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// Whole-text match: the pattern and the text must end together.
bool MatchTextPattern(std::string_view pattern, std::string_view text);
// False when the text cannot match: it lacks the pattern's literal beginning (before the
// first wildcard) or ending (after the last). Cheap, for the many texts most patterns miss.
bool TextPatternMayMatch(std::string_view pattern, std::string_view text);
// The template with "\1" to "\9" replaced by the captures of the wildcards,
// or the text itself when the pattern does not match.
std::string RewriteTextByPattern(std::string_view pattern, std::string_view templateText,
                                 std::string_view text);

// Bit 0: the fourth character of the reading's second slot text is "1"; bit 1:
// the fifth is.
int NumberFlags(const FinePOS_EX& reading);
bool NumbersAgree(const FinePOS_EX& a, const FinePOS_EX& b);
// Whether b's category satisfies the broad word class of a's category.
bool WordClassMatches(const FinePOS_EX& a, const FinePOS_EX& b);

}  // namespace ej
