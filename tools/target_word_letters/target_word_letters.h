// The entry letters a noun or verb needs in the target-word database: where
// the choices' ending rule gives a form that English text does not use and
// another regular form is what the text uses ("roofs", not "rooves"), the
// letter of that form. Words the rules get right need no entry.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/je_dictionary_builder/target_word_db_builder.h"

namespace je {

// How often each lower-case word form is seen, weighted by its source.
class FormEvidence {
  public:
    // Every run of ASCII letters, lower-cased.
    void AddText(std::string_view text, int weight = 1);
    void AddForm(std::string_view form, int weight);
    int Count(std::string_view form) const;

  private:
    std::unordered_map<std::string, int> counts_;
};

// EDICT's English glosses (each line's text after the first "/").
void add_edict_glosses(FormEvidence& evidence, const std::filesystem::path& edict);
// WordNet's glosses and examples (each data line's text after "|"), and the
// forms of its exception lists, which are listed once whether used or not.
void add_wordnet_texts(FormEvidence& evidence, const std::filesystem::path& folder);
// Word lists of one form a line or several a line ("roofs.n"): each listed
// form, whatever follows its first "." dropped.
void add_word_lists(FormEvidence& evidence, const std::filesystem::path& folder, int weight);

// The lemmas of one WordNet index ("noun", "verb") written in lower-case
// letters only.
std::vector<std::string> wordnet_lemmas(const std::filesystem::path& folder, const char* pos);

// The letters after "n," and "v," (empty when the rules are right or the
// text shows nothing better): nouns S, E (-es), I (-ies), F (-ves); verbs
// S, H (-es), G (-ies) for the third person, I (-ing), W (-e dropped), Y
// (-ying), P (doubled), B (-king) for the present participle, E (-ed), D
// (-d), Q (-ied), O (doubled) for the past.
std::string noun_letters(std::string_view noun, const FormEvidence& evidence);
std::string verb_letters(std::string_view verb, const FormEvidence& evidence);

// The class letters of one word's entry, by part of speech.
struct WordClasses {
    std::string noun, verb, adjective;
};
using ClassTable = std::map<std::string, WordClasses>;

// The letters the text evidence gives the nouns and verbs that need them.
ClassTable evidence_classes(const std::vector<std::string>& nouns,
                            const std::vector<std::string>& verbs, const FormEvidence& evidence);
// One entry a word with letters: "(n,…)", "(v,…)", "(adj,…)" one a line.
std::vector<TargetWordEntry> class_entries(const ClassTable& classes);

// One entry a word that needs letters, its items one a line.
std::vector<TargetWordEntry> derive_target_word_letters(const std::vector<std::string>& nouns,
                                                        const std::vector<std::string>& verbs,
                                                        const FormEvidence& evidence);

}  // namespace je
