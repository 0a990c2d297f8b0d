/*
 * Converts between the codes, names and list positions of part-of-speech tags, grammar symbols,
 * Japanese symbols and conjugation classes. The numberings are independent, so a conversion goes
 * through the name: a code finds its row, and the row's name is then sought in the symbol list, or
 * the other way round. A miss is no error but gives a fallback that differs by function: an empty
 * name, -1, 0, kNoPOSTag or the number passed in. The tables are constant; two lookup structures
 * for grammar symbols are built from them on first use and kept.
 */
#include "ej-engine/base/pos_tables.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The tables, built from their sources in data/ej.
extern const char* const BuiltInGrammarSymbols[];
// The two symbol lists are read by count in some functions and up to a closing null pointer in
// others, so count and terminator must agree. The other tables are read by count alone.
extern const int BuiltInGrammarSymbolsCount;
extern const char* const BuiltInJapaneseSymbols[];
extern const int BuiltInJapaneseSymbolsCount;
extern const ej::POSTagRow BuiltInPOSTags[];
extern const int BuiltInPOSTagsCount;
extern const ej::JConjClassRow BuiltInJConjClasses[];
extern const int BuiltInJConjClassesCount;
extern const char* const BuiltInConjugationForms[];
extern const int BuiltInConjugationFormsCount;

namespace ej {

const char* const* GrammarSymbolList() { return BuiltInGrammarSymbols; }
int GrammarSymbolCount() { return BuiltInGrammarSymbolsCount; }
std::string_view GrammarSymbolName(int index) {
    // Measured once: the tree rules ask for the names of the categories at every node they test.
    static const std::vector<std::string_view> names(
        BuiltInGrammarSymbols, BuiltInGrammarSymbols + BuiltInGrammarSymbolsCount);
    return (index >= 0 && index < GrammarSymbolCount()) ? names[static_cast<std::size_t>(index)]
                                                        : "";
}
const char* const* JapaneseSymbolList() { return BuiltInJapaneseSymbols; }
int JapaneseSymbolCount() { return BuiltInJapaneseSymbolsCount; }
std::string_view JapaneseSymbolName(int index) {
    return (index >= 0 && index < JapaneseSymbolCount()) ? BuiltInJapaneseSymbols[index] : "";
}
int FindGrammarSymbol(std::string_view name) {
    // Sorted once by name, then number, so that a name given twice finds its first number:
    // the rewriting templates look up their categories by name at every start.
    static const std::vector<std::pair<std::string_view, int>> byName = [] {
        // Equal names end up side by side with the lowest number first.
        std::vector<std::pair<std::string_view, int>> sorted;
        sorted.reserve(static_cast<std::size_t>(GrammarSymbolCount()));
        for (int i = 0; i < GrammarSymbolCount(); ++i) sorted.emplace_back(GrammarSymbolName(i), i);
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }();
    // Real numbers start at 0, so -1 sorts before every pair of the same name. For a name held at
    // 7 and 40 the search lands on the pair with 7.
    const auto found = std::lower_bound(byName.begin(), byName.end(), std::pair(name, -1));
    return found != byName.end() && found->first == name ? found->second : -1;
}

int FindJapaneseSymbol(std::string_view name) {
    for (int i = 0; BuiltInJapaneseSymbols[i] != nullptr; ++i) {
        if (name == BuiltInJapaneseSymbols[i]) return i;
    }
    return -1;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::span<const POSTagRow> POSTagTable() {
    return {BuiltInPOSTags, static_cast<std::size_t>(BuiltInPOSTagsCount)};
}

// Walks all rows, because the table is ordered by name and not by code.
const char* POSTagName(int code) {
    for (const auto& row : POSTagTable()) {
        if (row.code == code) return row.name;
    }
    return "";
}

// Code 211 has the name "N", which is grammar symbol 22, so the result is 22. A tag that is no
// grammar symbol returns its own code, and the result alone does not show which case it was.
int LookupPOSTagIndex(int code) {
    const char* name = POSTagName(code);
    if (*name == '\0') return 0;
    for (int i = 0; GrammarSymbolList()[i] != nullptr; ++i) {
        if (std::strcmp(GrammarSymbolList()[i], name) == 0) return i;
    }
    return code;
}

int POSTagCode(int symbolIndex) {
    const std::string_view name = GrammarSymbolName(symbolIndex);
    const auto tags = POSTagTable();
    // The binary search relies on the rows being in byte order of their names; a row out of place
    // could go unfound. An index outside the list has an empty name and ends as kNoPOSTag.
    const auto row = std::lower_bound(
        tags.begin(), tags.end(), name,
        [](const POSTagRow& r, std::string_view n) { return std::string_view(r.name) < n; });
    if (row != tags.end() && name == row->name) return row->code;
    return kNoPOSTag;
}

// Judges by the spelling of the name alone. Conjunctions and prepositional adverbs are not
// recognised here: "CONJ" gives kNoWordClass.
int SymbolWordClass(int symbolIndex) {
    if (symbolIndex < 0 || symbolIndex >= kMaxSymbolIndex) return kNoWordClass;
    const std::string_view s = GrammarSymbolName(symbolIndex);
    if (s.starts_with("ADJ") && !s.starts_with("ADJUNCT")) return kAdjectiveClass;
    if (s.starts_with("ADV")) return kAdverbClass;
    // "N" alone or with exactly one more character, so "NP" and "N1" are nouns and "NCOMP" is not.
    if (s == "N" || (s.size() == 2 && s[0] == 'N')) return kNounClass;
    // The digit separates "VT16a" from other names in V, and the size test comes first so that
    // s[2] exists.
    if (s.size() >= 3 && s[0] == 'V' && (s[1] == 'I' || s[1] == 'T') && IsDigit(s[2]))
        return kVerbClass;
    if (s.starts_with("PREP")) return kPrepositionClass;
    return kNoWordClass;
}

std::span<const JConjClassRow> JConjClassTable() {
    return {BuiltInJConjClasses, static_cast<std::size_t>(BuiltInJConjClassesCount)};
}

// The first row with the code wins, which matters for code 2: it gives "SUPPRESS", not "AuxWill".
const char* JConjClassName(int code) {
    for (const auto& row : JConjClassTable()) {
        if (row.code == code) return row.name;
    }
    return "";
}

// Unlike LookupPOSTagIndex, a name missing from the symbol list gives 0 and not the code.
int LookupJConjClassIndex(int code) {
    const int index = FindJapaneseSymbol(JConjClassName(code));
    return index < 0 ? 0 : index;
}

int JConjClassCode(int japaneseSymbolIndex) {
    std::string_view name = JapaneseSymbolName(japaneseSymbolIndex);
    // Any name containing "DUMMY" in capitals takes the code of "SUPPRESS"; the search is
    // case-sensitive, so "Dummy" does not.
    if (name.find("DUMMY") != std::string_view::npos) name = "SUPPRESS";
    for (const auto& row : JConjClassTable()) {
        if (name == row.name) return row.code;
    }
    return 0;
}

std::span<const char* const> ConjugationFormNames() {
    return {BuiltInConjugationForms, static_cast<std::size_t>(BuiltInConjugationFormsCount)};
}

std::string_view ConjugationFormName(int number) {
    if (number < 1 || number > BuiltInConjugationFormsCount) return "";
    // Form 1 is element 0, and substr(1) drops the stored colon, so every stored name needs at
    // least that one character.
    return std::string_view(BuiltInConjugationForms[number - 1]).substr(1);
}

int ConjugationFormNumber(std::string_view nameWithColon) {
    for (int i = 0; i < BuiltInConjugationFormsCount; ++i) {
        if (nameWithColon == BuiltInConjugationForms[i]) return i + 1;
    }
    return 0;
}

// Looks up the name without its colon, as the Japanese list holds it. A number out of range has an
// empty name and comes back unchanged.
int ConjugationFormSymbolIndex(int number) {
    const int index = FindJapaneseSymbol(ConjugationFormName(number));
    return index < 0 ? number : index;
}

}  // namespace ej
