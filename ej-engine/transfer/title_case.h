// Headings and menu items in title case ("Open in New Window"), which
// capitalise every word but the minor ones.
#pragma once

#include "ej-engine/lexical/title_case_words.h"
#include "ej-engine/lexical/word_lookup_result.h"
#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

// How a title's words are capitalised, which tells a menu item or heading
// from a description of what a command does ("Add a grid to the image").
enum class TitleCasing { kTitleCase, kSentence, kOther };
// Title case (or a heading of an -ing form and an article, which reads as
// one); a sentence of four words or more with a word in lower case; neither.
TitleCasing TitleCasingOf(const WordLookupResults& tokens);

// A title's "TITLE" node gets a node after it that the tree rules test and
// nothing writes: "TITLECASE" in title case, "SENTENCECASE" in a sentence.
void MarkTitleCasing(JapaneseTreeNode& root, TitleCasing casing);

}  // namespace ej
