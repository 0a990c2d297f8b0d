// The lookup text of one Japanese word: the word analysed alone against the
// open dictionaries, one header per headword it yields with that headword's
// target words.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "je-engine/entries/learned_entries.h"
#include "je-engine/morphology/source_word_lattice.h"

namespace je {

// `word` is checked and encoded; the user dictionaries are read anew first,
// so that another process's registration shows. Empty when the dictionaries
// are not open or the analysis fails.
std::string DictionaryShowText(const std::string& word);
// The (stored key, part-of-speech code) pairs of the headwords the same
// analysis finds, each once, at most 16.
std::vector<std::pair<std::string, std::string>> DictionaryHeadwords(const std::string& word);
// The reading of a dictionary word of the lattice, by the rules of the
// lookup text; empty when it has none.
std::string SourceWordReading(const SourceWord& word);
// The target lines of the headwords the word yields with that part of
// speech, each once: the dictionaries' other words for the word.
std::vector<std::string> DictionaryTargetLines(const std::string& word, const std::string& pos);
// The same headwords' target lines as candidates of learning.
std::vector<LearnRecord> DictionaryLearnRecords(const std::string& word);

// Selects the technical fields "TECH_FIELD" names in the session's lexical
// table; when it reads "Unknown" the fields are off and the earlier
// selection and field-only mode stay.
struct TechnicalFieldSelection {
    bool on = false;
    bool fieldOnly = false;
};
TechnicalFieldSelection select_technical_fields();

}  // namespace je
