// Readers of case patterns for stages that do not run case-frame analysis:
// the fields of a word's pattern or of a clause's filled slots as
// space-separated text, and which deep cases a particle marks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "je-engine/dependency/case_tables.h"

struct ParsedCaseSlot {
    std::vector<std::string> surfaces;  // up to 5, each under 20 bytes
    std::vector<std::string> arcCases;  // up to 5, each under 10 bytes
    std::string condition;              // under 300 bytes
    std::string deep;                   // under 10 bytes
};

inline constexpr std::size_t kParsedSlotLimit = 12;

// "lscs" the surface markers, "lsac" the arc cases, "ldcs" the deep cases of
// every pattern, space-separated. -1 for another name, or with empty output
// for a malformed text; 0 otherwise (an empty text gives an empty one).
int case_field_of_pattern(std::string_view pattern, std::string_view name, std::string& out);

// "iscs", "isac", "idcs": the same fields of the link's slots that analysis
// marked as filled, in slot order. -1 for another name.
int case_field_of_clause(const CaseTables& tables, int link, std::string_view name,
                         std::string& out);

// Parses a four-field text: the slot count, 0 for an empty text, -1 when the
// text is malformed, a field is too long, or there are more than 12 slots.
int case_pattern_slots(std::string_view pattern, std::vector<ParsedCaseSlot>& slots);

// Appends, "|"-separated, the deep case of every slot with a surface marker
// (a wildcard pattern) the particle matches. 1 when the text has no slot, -1
// on a parse error, 0 when something was found, 2 when nothing was.
int deep_cases_of_particle(std::string_view pattern, std::string_view particle, std::string& out);

// 0 when the name matches one of the "|"-separated patterns; 1 when none
// does or an alternative is 300 bytes or longer.
int pos_match_any(std::string_view alternatives, std::string_view posName);
