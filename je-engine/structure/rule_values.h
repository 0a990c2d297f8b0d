// The values the rule languages read from words and compare: texts with
// wildcard patterns, list texts, signed score numbers and counted texts.
// Results follow the rule convention: 0 = holds, any other value = fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace je {

// The elements of a list text: "(a;b)", "a b" or one whole element.
// Elements are cut to 39 bytes and a list to 29 elements.
std::vector<std::string> ListElements(std::string_view text);

int text_compare(std::string_view value, std::string_view operand, std::string_view op,
                 bool present);
int num_compare(int a, int b, std::string_view op);
// 1 when every element of b matches some element of a (either as pattern).
int list_contains(std::string_view a, std::string_view b);
void list_union(std::string_view a, std::string_view b, std::string& out);
void list_intersection(std::string_view a, std::string_view b, std::string& out);
int same_ending(std::string_view a, std::string_view b);
// 0 with the number, 3 when a character after the sign is not a digit.
int read_score_value(std::int16_t& out, std::string_view text);
// 1 when some blank-separated word of a equals some word of b.
int words_intersect(std::string_view a, std::string_view b);
// A counted text at `stored` (length byte, or 255 and a big-endian 16-bit
// length), bounded by `size` bytes: false when it runs past them.
bool copy_counted_text(std::string& out, const std::uint8_t* stored, std::size_t size,
                       std::size_t& used);

}  // namespace je
