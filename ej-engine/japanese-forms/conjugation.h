// The conjugation tables with which the Japanese form of a user's
// translation is built.
//
// These are not the inflection tables of conjugation_table.h, and neither can
// serve for the other: these are chosen by the English word class of the entry
// and the grammar's target form, and rewrite the kana end of a word the user
// typed ("siteiru" -> している), as guessing the class of a user's
// translation and the forms-by-class fallback need; those are chosen by the Japanese conjugation
// class and read and write words in the internal code, stem end and ending apart, as analysis and
// synthesis need.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ej {

constexpr int kConjugationNotFound = 202;

struct ConjugationForm {
    int formNumber;                       // into ConjugationFormNames
    std::string marker;                   // romaji: the part of the marked word the form replaces
    std::string ending;                   // kana that replaces it (code page 932)
    std::optional<std::string> baseText;  // read by the builder only
    std::optional<std::string> pastText;
};

struct ConjugationGroup {
    std::string key;  // romaji ending of the base form (a kanji for irregular verbs)
    int flag;
    std::vector<ConjugationForm> forms;
};

using ConjugationGuessingTable = std::vector<ConjugationGroup>;

// One form of the built-in tables as their source lists it: texts in UTF-8, a
// missing base or past text null. ConjugationTables gathers the rows into groups.
struct ConjugationRow {
    int table;
    const char* key;
    int flag;
    int formNumber;
    const char* marker;
    const char* ending;
    const char* baseText;
    const char* pastText;
};

// Seven tables indexed by word class; texts in code page 932.
const std::array<ConjugationGuessingTable, 7>& ConjugationTables();

const ConjugationForm* FindConjugationForm(const ConjugationGuessingTable& table,
                                           int targetSymbolIndex, std::string_view word);
// The word with the form's marker replaced by its kana ending, in kana.
std::optional<std::string> ApplyConjugationForm(std::string_view word, const ConjugationForm& form);
// 0 with the conjugated text, or kConjugationNotFound with an empty output.
int ConjugateJapanese(std::string_view word, int tableIndex, int targetSymbolIndex,
                      std::string& out);

}  // namespace ej
