// The rules of a word's stored rule program (its dictionary entry's transfer
// rules, as the look-up hands them over) for the lexical pass.
#pragma once

#include <string_view>
#include <vector>

#include "je-engine/transfer-rules/rule_program_text.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

// The program's statements in order, each with the "{ }" block after it as
// its sub-rules. Statements whose source cannot apply to the word, rules
// without target and action and statements that do not read as a rule are
// left out with their blocks. Throws RuleProgramFormatError for a program
// that breaks its stored form.
std::vector<TransferRule> lexical_rules_of_program(std::string_view program,
                                                   const RuleNameTables& names,
                                                   const NodeFeatures& word);

}  // namespace je
