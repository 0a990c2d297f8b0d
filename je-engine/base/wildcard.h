// Wildcard patterns over EUC-JP text, where a two-byte character is one
// character.
#pragma once

#include <string>
#include <string_view>

namespace je {

// 0 when the text matches, 1 when not. '*' any run of characters (also none),
// '?' exactly one character, '@' makes the next pattern byte literal; other
// bytes match themselves, case-sensitively.
int wildcard_match(const char* text, const char* pattern);
// The same as a truth value, over texts that may hold NUL bytes; it takes
// time in proportion to the text's length times the pattern's.
bool WildcardMatches(std::string_view text, std::string_view pattern);

// 1 when the text holds '*', '?' or '@'.
int has_wildcard(const char* text);

// 0 when the text matches, else 1; out receives the part the first wildcard
// run matched. '?' one byte, '*' any run, '#' a number (digits and ",-.:", not
// ending in '-', ',' or '.'), '^' capital letters and '.'; a run of equal
// wildcard characters counts as one.
int pattern_capture(const char* text, const char* pattern, std::string& out);

}  // namespace je
