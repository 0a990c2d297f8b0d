// The target-word items of a transfer-rule program: the "TW" values whose
// bytes name words of the program's list, or stand for the source word itself.
#pragma once

#include <string>
#include <string_view>

#include "je-engine/transfer-rules/rule_program.h"

namespace je {

// The program with every source-word item of its actions replaced by the
// number of a list word holding `sourceWordTarget` (an existing equal word is
// taken, else one is added); with an empty target the item goes. Items of
// other kinds stay. Throws RuleProgramFormatError for a malformed program, an
// item naming no word, or a list that cannot take the word.
std::string ResolveSourceWordItems(std::string_view record, std::string_view sourceWordTarget);

// The words the "TW" values name, in order, each followed by LF; a
// source-word item gives `sourceWordTarget`. Throws RuleProgramFormatError.
std::string TargetWordLines(const RuleProgram& program, std::string_view sourceWordTarget = {});

}  // namespace je
