// Small operations over the rule texts of the co-occurrence dictionary: the
// full-width spaces of a text before it is parsed, the class and look-up key
// of a word by its part of speech, and the English targets a word's rules
// name, which target-word selection offers as further candidates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/lookup/cooccurrence_access.h"

namespace je {

// Each EUC-JP full-width space becomes two blanks: 1 when one was there.
int fullwidth_spaces_to_blanks(std::string& text);
// The conjugation class of a part-of-speech name ("5k" … "ss", empty for
// none) and the key a word's rules are filed under (the word, or "くる").
void kyoki_pos_class(std::string_view word, std::string_view pos, std::string& klass,
                     std::string& key);
// The target text of each of the word's rules (after the first "=", to the
// first ";" or "(" of its line, leading blanks skipped), one a line; the
// number of them.
int kyoki_rule_targets(CooccurrenceAccess& dictionary, std::string_view word, std::string_view pos,
                       std::string& out);
// The distinct target texts, in the order first named; their number (0
// without a dictionary or rules).
int kyoki_target_list(CooccurrenceAccess& dictionary, std::string_view word, std::string_view pos,
                      std::vector<std::string>& values);

// The rule a co-occurrence word of the lattice stands for (the rule number
// in the low byte of its identity word) as "type:rule": 0 when there is
// none, 2 when its first part after the English side is braced, else 1.
int kyoki_rule_shape(CooccurrenceAccess& dictionary, std::string_view word, std::uint32_t identity,
                     std::string& text);

// The target-word line of a co-occurrence word of the lattice (its rule
// number in the low byte of its identity word): the English side of its
// rule, without the placement or form in parentheses, as a preposition of a
// function-word expression or a conjunction of a connective, marked (k).
// Empty when the rule is missing, is a verb rule or names no English.
std::string kyoki_word_target_line(CooccurrenceAccess& dictionary, std::string_view word,
                                   std::uint32_t identity);

}  // namespace je
