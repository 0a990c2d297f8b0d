// Writes a grammar in the byte layouts the parser's loaders read.
#pragma once

#include <vector>

#include "tools/grammar_compiler/grammar_source.h"

namespace ej::grammar_compiler {

// Throws GrammarSourceError when the grammar does not fit the layouts.
std::vector<unsigned char> WriteGrammarTables(const GrammarSource& grammar);

// The rules in the order the tables number them: rule N is element N - 1.
// Transfer rules cite grammar rules by that number.
std::vector<SourceRule> RulesInTableOrder(const GrammarSource& grammar);

}  // namespace ej::grammar_compiler
