// Writes a grammar in the byte layouts the parser's loaders read.
#pragma once

#include <vector>

#include "tools/grammar_compiler/grammar_source.h"

namespace ej::grammar_compiler {

// Throws GrammarSourceError when the grammar does not fit the layouts.
std::vector<unsigned char> WriteGrammarTables(const GrammarSource& grammar);

}  // namespace ej::grammar_compiler
