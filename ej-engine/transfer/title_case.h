// Headings and menu items in title case ("Open in New Window"), which
// capitalise every word but the minor ones.
#pragma once

#include "ej-engine/lexical/word_lookup_result.h"
#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

// At least two words are capitalised and no word but a minor one
// (articles, coordinating conjunctions, short prepositions) is in lower case.
bool IsTitleCase(const WordLookupResults& tokens);

// A title's "TITLE" node, in a sentence in title case, gets a "TITLECASE"
// node after it, which the tree rules test and nothing writes.
void MarkTitleCase(JapaneseTreeNode& root);

}  // namespace ej
