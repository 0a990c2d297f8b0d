// Matching a rule's source pattern around an anchor node of the snapshot:
// the chain of ancestors up to the pattern root, then the nested child
// groups, with optional, negated and wildcard elements and backtracking.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace je {

struct TransferState;

inline constexpr int kPatternElements = 50;
inline constexpr int childlen = 30;
inline constexpr int kUpwardEntries = 15;
inline constexpr std::size_t kPatternLabelMax = 19;

struct PatternElement {
    std::string label;    // empty ends the pattern; "(" ")" group marks; " " the root
    char arcMode = ' ';   // 'w', 'v', 'o' or the plain label pattern
    std::string name;     // node variable, at most 2 characters
    char nodeMode = ' ';  // '?', '!', '&', '+'
    std::int16_t active = 1;
    std::int16_t tried = 0;
    std::int16_t condition = -1;
    std::int16_t target = -1;
    bool Empty() const { return label.empty(); }
    bool Opens() const { return label == "("; }
    bool Closes() const { return label == ")"; }
};
using Pattern = std::array<PatternElement, kPatternElements>;

struct UpwardEntry {
    std::string name;
    std::string label;
    std::int16_t node = 255;
};

// Condition modes of a match.
inline constexpr int kTextConditions = 0;
inline constexpr int kCompiledWithUser = 1;
inline constexpr int kCompiledPlain = 2;

// 0 matched, 1 no match, 2 the global condition or the anchor pre-check failed.
int pattern_match_at(TransferState& state, int node, int mode, int climb);
bool rule_condition_check(TransferState& state, int node, int mode);
int anchor_parent_changed(const TransferState& state);
void rule_kind_decode(int kind, std::string_view text, int& flag, int& state, int& selector);
// The rule text of the first default entry whose pattern matches; empty when none.
struct DefaultLexRule {
    std::string posPattern;
    std::string ruleText;
};
std::string default_lex_rule_for_pos(const std::vector<DefaultLexRule>& entries,
                                     std::string_view pos);

int pattern_next_active(const Pattern& pattern, int index);
int group_skip(const Pattern& pattern, int index);
void optional_drop(Pattern& pattern, int index);
int optional_backtrack(TransferState& state, int index);

bool IsSentenceLevelLabel(std::string_view label);

}  // namespace je
