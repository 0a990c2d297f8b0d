// A matched pattern as rule texts for the pattern transfer: the source and
// target structures in the transfer rules' tree notation, the match
// constraints, and the actions in the rule action language. Texts that
// would not fit the transfer's buffers make the pattern refused.
#pragma once

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/patterns/pattern_matching.h"
#include "je-engine/transfer/rule_tables.h"

namespace je {

// The transfer's buffers for the four texts, each with its NUL.
inline constexpr std::size_t kPtnSourceTextSize = 200;
inline constexpr std::size_t kPtnTargetTextSize = 344;
inline constexpr std::size_t kPtnActionTextSize = 1104;
inline constexpr std::size_t kPtnConstraintItem = 99;

// One constraint item: the function form "name(a,b)" or the property form
// "a.property=b.value" / "a.property=value".
struct ConstraintItem {
    std::string function;  // at most 9 characters
    std::string first;     // variables: at most 2 characters
    std::string property;
    std::string second;
    std::string value;
};
// false for an item that is neither form or that runs over a field's limit.
bool ptn_parse_constraint(std::string_view item, ConstraintItem& out);

struct PatternRuleTexts {
    std::string source;
    std::string target;
    std::string matchConstraints;
    std::string actions;
};

struct PatternTextDiagnostics {
    bool verbose = false;
    std::ostream* out = &std::cout;  // verbose messages
    std::ostream* err = &std::cerr;  // constraints that cannot be turned into actions
};

// 0, or 1 when a text does not fit its buffer (the texts are then not to be
// used).
int ptn_rule_texts(const SavedPattern& pattern, PatternRuleTexts& texts,
                   const PatternTextDiagnostics& diagnostics = {});

// The saved pattern of the sentence with that headword and ID: 0 found, 1 not.
int ptn_saved_find(const PatternMatchTables& tables, std::string_view headword, std::int32_t id,
                   SavedPattern& out);

// A row of the transfer's condition table: the variable and its condition.
struct PatternConditionRow {
    std::string key;
    std::string text;
    bool operator==(const PatternConditionRow&) const = default;
};
// The match constraints on surface words ("sw") as condition rows.
std::vector<PatternConditionRow> ptn_mpcnst_to_conditions(std::string_view mpcnst);

// The tables the transfer applies the pattern's rule texts with: the surface
// constraints as condition rows, the two structures as pattern tables with
// their unchanged rows linked. 0, or 1 when a table overflowed (the pattern
// is then not applied).
int ptn_rule_conditions(PatternRuleTables& tables, std::string_view source, std::string_view target,
                        std::string_view mpcnst);

// Whether a target-word line carries the merge feature ("mrg=n", or "mrg=r"
// with a level other than 0). Fields that begin with "#" are read without it
// when hashFieldsApply (the engine's mode byte differs from the direction in
// its lowest bit only).
int tw_merge_mark(std::string_view line, bool hashFieldsApply);

}  // namespace je
