// The files the structured road reads, loaded once at start-up. Kept out of
// the headers the sentence loop sees: the structure's link record and the
// transfer's node share a name.
#pragma once

#include "je-engine/generation/grammar/english_generation.h"
#include "je-engine/transfer/rule_files.h"

namespace je {

struct StructuredRoadFiles {
    TransferRuleSet rules;
    GrammarFiles grammars;
};

}  // namespace je
