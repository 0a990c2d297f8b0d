// The check of a target-word text before a user-dictionary entry is written:
// lines of a target word and an optional second field after one TAB, each
// line ended by LF or by the end of the text.
#pragma once

#include <cstddef>

namespace je {

// Texts of this many bytes or more are refused.
constexpr std::size_t kTargetWordTextLimit = 500;

// -1 when the text is too long or a line is broken (a second TAB, a NUL in
// the text); 1 when the lines are sound but a target word is faulty (empty,
// blank at an end, a broken two-byte character, a control byte); 0 when all
// is well. Both variants check the same; nothing is printed.
int tw_check_text_variant(const char* text, std::size_t length, int variant);
int tw_check_text(const char* text, std::size_t length);
int tw_check_text_1(const char* text, std::size_t length);

}  // namespace je
