// Item numbers, list markers and bullets: tests of short ASCII tokens such as
// "1.", "(2)", "iv)", "[a]" or "1-2", the bullet characters, and the kind of a
// full-width EUC-JP token that the sentence cutting keeps apart as a marker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace je {

int is_open_bracket(char c);
int is_close_bracket(char c);
int is_roman_numeral(std::string_view s);
int is_all_digits(std::string_view s);
int is_dotted_number(std::string_view s);
int is_mixed_item(std::string_view s);
int is_alnum_item(std::string_view s);
int has_one_letter(std::string_view s);
int is_period_item(std::string_view s);
int is_closed_item(std::string_view s);
int is_bracketed_item(std::string_view s);
int is_list_marker(std::string_view s);
int is_bracket_marker(std::string_view s);
// code: a 16-bit JIS code (EUC with the top bits cleared is accepted too).
int is_bullet_char(std::uint16_t code);
// "*nu*", "*ka*", "*al*", or empty when the full-width token is no marker.
std::string item_marker_kind(std::string_view token);

}  // namespace je
