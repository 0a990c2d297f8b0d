// Headings and menu items in title case ("Open in New Window"), which
// capitalise every word but the minor ones.
#pragma once

#include "ej-engine/lexical/word_lookup_result.h"

namespace ej {

// At least two words are capitalised and no word but a minor one
// (articles, coordinating conjunctions, short prepositions) is in lower case.
bool IsTitleCase(const WordLookupResults& tokens);

}  // namespace ej
