// The choices a user registering a word is offered: the parts of speech of
// a source word and of its target word, and the inflection properties of
// each, with the one the word's form suggests. Results are the texts of the
// engine's choice lists: choices separated by 0x11 (target choices 0x12),
// then 0x14 and the preferred one; property groups separated by 0x14, each
// a label, its choices each after 0x12, then 0x13 and the preferred one.
// Texts EUC-JP.
#pragma once

#include <string>
#include <string_view>

#include "je-engine/generation/irregular_forms.h"

namespace je::choices {

constexpr int kErrorWord = 400;

// The verb rule for a Japanese word ending in "る": 1 godan, 2 ichidan, 0 none.
int verb_kind(std::string_view word);

// "V" when the target noun begins with a vowel sound, else "C".
char article_choice(std::string_view word);

enum Kind { kPlural = 0, kPossessive = 1, kThird = 2, kPast = 3, kIng = 4, kComparison = 5 };
// The code the word's ending suggests for a kind (target side: "IES", "Z";
// source side short forms: "es", "s").
std::string ending_code(Kind kind, std::string_view word, bool sourceSide);

// The word's irregular form of a kind from the table ("children"; the past with its participle
// and the comparative with its superlative joined by a slash, "went/gone"), empty when the word
// has none.
std::string irregular_form(Kind kind, std::string_view word, const IrregularForms& irregular);

// The code a word's entry in the target-word database gives for a kind: the
// first letter of that kind on the entry's line of its part of speech
// ("(n", "(v", "(adj"); empty when the entry has none.
std::string entry_letter_code(Kind kind, std::string_view entry, bool sourceSide);

// The word's entry in the target-word database (empty when absent).
using EntryLookup = std::string (*)(std::string_view word);

// The results; 0 or kErrorWord. The preferred property is the word's irregular form when the
// table has one, else the letter of its database entry, else the one its ending suggests.
int source_pos(int pair, std::string_view word, std::string& result);
int target_pos(int pair, std::string_view sourcePos, std::string_view word, std::string& result);
int source_properties(int pair, std::string_view word, int wordNumber, std::string_view pos,
                      const IrregularForms& irregular, std::string& result,
                      EntryLookup entries = nullptr);
int target_properties(int pair, std::string_view sourceWord, std::string_view word, int wordNumber,
                      std::string_view pos, const IrregularForms& irregular, std::string& result,
                      EntryLookup entries = nullptr);

}  // namespace je::choices
