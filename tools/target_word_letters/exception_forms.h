// What the word-form generator needs to make the forms of WordNet's exception
// lists: the class letters of each base's database entry and the irregular
// rows the engine's table lacks. Each base is tried against the generator
// itself, so a letter is written only where it gives the listed form.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "je-engine/generation/irregular_forms.h"
#include "tools/je_dictionary_builder/target_word_db_builder.h"
#include "tools/target_word_letters/target_word_letters.h"

namespace je {

// Base -> its listed forms, in the order of the list, each once.
using ExceptionList = std::map<std::string, std::vector<std::string>>;

struct ExceptionLists {
    ExceptionList nouns, verbs, adjectives;
};

// noun.exc, verb.exc and adj.exc of a WordNet folder; pairs whose form or
// base is not a single word of lower-case letters are left out, and so is a
// base listed as its own form, unless it is a noun with no other form.
ExceptionLists read_exception_lists(const std::filesystem::path& folder);

// The verb forms link-grammar tags as pasts (".v-d") in its dictionary and
// word lists; a form without the tag is a participle.
std::set<std::string> link_grammar_pasts(const std::filesystem::path& dictionary,
                                         const std::filesystem::path& wordLists);

struct ExceptionFit {
    std::vector<IrregularRow> rows;  // by key; none of them in the table given
    std::vector<std::string> left;   // "form base: why" for each pair not made
};

// Sets the letters of every listed base in `classes` and returns the rows
// the table needs. A listed form loses to a regular one: a plural or a
// doubled past the text uses more ("formulas", "traveled"), a past that
// link-grammar also gives ("learned" beside "learnt"). Such pairs, and those
// no letter or row can make, are reported as left.
ExceptionFit fit_exception_lists(const ExceptionLists& lists, const std::set<std::string>& pasts,
                                 const IrregularForms& table, const FormEvidence& evidence,
                                 ClassTable& classes);

// A table's text with the rows after it, one "key TAB first [TAB second]" a line.
std::string irregular_rows_text(const std::vector<IrregularRow>& rows);

}  // namespace je
