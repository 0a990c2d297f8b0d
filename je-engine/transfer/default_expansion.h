// Default expansion of a dictionary entry without rules of its own: from its
// part of speech, target-word list and case pattern it writes rule texts,
// compiles them into the entry's rule block and packs the case pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "je-engine/transfer-rules/rule_compile.h"

namespace je {

struct DefaultExpansion {
    std::vector<std::string> texts;  // the rule texts written
    std::string block;               // empty when no rules (or they did not compile)
    std::string packedCasePattern;
    std::string targetWords;  // the list passed on (possibly the noun lines only)
};

// The default case pattern of a verb without one: が as subject, を as object.
inline constexpr std::string_view kDefaultVerbCasePattern = "[が][][][ga]/[を][][][wo]";

// 0, or -1 when the target-word list is empty. `pos`, `casePattern` and the
// list are EUC-JP; `codes` the entry's codes ("MAJ" ...), `features` its
// feature text.
int default_expansion(std::string_view pos, std::string_view targetWords,
                      std::string_view casePattern, std::string_view features,
                      std::string_view codes, const RuleNameNumbers& names, DefaultExpansion& out);

// A simple case list ("[が]=subj/[を]=obj", EUC-JP) as a case-pattern text
// ("[が][][][subj]/[を][][][obj]") and its slot count: 0, or -1 when the list
// is malformed (the text then holds the slots before the fault).
int case_pattern_text(std::string_view caseList, std::string& text, int& slots);
// The same on a packed list, expanded first; -1 also for a broken packed form.
int case_slots_from_packed(std::string_view packed, std::string& text, int& slots);

}  // namespace je
