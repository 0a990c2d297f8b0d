// The transfer-rule compiler of dictionary entries: rule texts (a source
// tree, "=" and a target tree, the kind, the condition and action parts in
// square brackets, "{" and "}" around sub-rules) into the stored program
// that the entry's rule record carries. Texts decode back to themselves
// through rule_program_to_text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace je {

// Name numbers of the lexical rule table; -1 for a name the table lacks.
struct RuleNameNumbers {
    using Lookup = std::function<int(std::string_view name)>;
    Lookup arc;       // at most 512 names
    Lookup property;  // the first 127; others are written out
    Lookup action;    // entry kind x 16 + number
};

inline constexpr std::size_t kRuleCodeLimit = 4096;
inline constexpr std::size_t kRuleWordLimit = 256;
inline constexpr std::size_t kRuleWordLength = 499;

// 0 with the block, -1 for a syntax or limit error (the block is then
// incomplete), 1 when the code would pass 4096 bytes. Nothing is printed.
int rule_compile(std::string_view text, const RuleNameNumbers& names, std::string& block);

}  // namespace je
