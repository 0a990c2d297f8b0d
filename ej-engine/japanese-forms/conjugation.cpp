/*
 * Replaces the marked romaji ending of a Japanese word with a kana ending, using seven built-in
 * tables. The flat list of rows is gathered into groups once, on first use, and its UTF-8 texts
 * become code page 932, the encoding the words are compared in. ConjugateJapanese checks the table
 * index, has FindConjugationForm pick the form whose name and marker fit the word, and has
 * ApplyConjugationForm swap the marker for the ending. Form pointers lead into the table and are
 * not owned by the caller.
 */
#include "ej-engine/japanese-forms/conjugation.h"

#include <span>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/japanese-forms/japanese_code.h"
#include "platform/win32/codepage.h"

// The built-in forms, built from data/ej with their texts in UTF-8; the tables
// keep the texts in code page 932.
extern const ej::ConjugationRow BuiltInConjugationRows[];
extern const int BuiltInConjugationRowsCount;

namespace ej {

namespace {

std::string ToShiftJIS(const char* utf8) {
    return WideToMultiByte(kShiftJISCodePage, Utf8ToUtf16(utf8), InvalidText::Strict);
}
// Null and empty stay distinct: null gives no value, while "" gives an empty string.
std::optional<std::string> OptionalShiftJIS(const char* utf8) {
    if (!utf8) return std::nullopt;
    return ToShiftJIS(utf8);
}

}  // namespace

const std::array<ConjugationGuessingTable, 7>& ConjugationTables() {
    static const auto tables = [] {
        std::array<ConjugationGuessingTable, 7> built;
        const ConjugationRow* previous = nullptr;
        for (const auto& row : std::span(BuiltInConjugationRows, BuiltInConjugationRowsCount)) {
            // Rows of one group follow each other.
            auto& table = built.at(row.table);
            // A change of table, key or flag opens a new group. The first row of a table therefore
            // opens one too, so back() below has an element to return. Keys are compared by
            // content, not by pointer.
            if (!previous || previous->table != row.table ||
                std::string_view(previous->key) != row.key || previous->flag != row.flag)
                table.push_back({ToShiftJIS(row.key), row.flag, {}});
            table.back().forms.push_back({row.formNumber, row.marker, ToShiftJIS(row.ending),
                                          OptionalShiftJIS(row.baseText),
                                          OptionalShiftJIS(row.pastText)});
            previous = &row;
        }
        return built;
    }();
    return tables;
}

const ConjugationForm* FindConjugationForm(const ConjugationGuessingTable& table,
                                           int targetSymbolIndex, std::string_view word) {
    const std::string_view target = JapaneseSymbolName(targetSymbolIndex);
    for (const auto& group : table) {
        for (const auto& form : group.forms) {
            if (ConjugationFormName(form.formNumber) != target) continue;
            // The marker must directly follow a closing brace: in "{abc}si-" the marker "si-"
            // starts at 5 and position 4 holds the brace, so the form fits.
            const auto start = FindSJISSuffix(word, form.marker);
            if (start && *start > 0 && word[*start - 1] == '}') return &form;
        }
    }
    return nullptr;
}

std::optional<std::string> ApplyConjugationForm(std::string_view word,
                                                const ConjugationForm& form) {
    const auto start = FindSJISSuffix(word, form.marker);
    if (!start) return std::nullopt;
    return RomajiToKana(std::string(word.substr(0, *start)) + form.ending);
}

int ConjugateJapanese(std::string_view word, int tableIndex, int targetSymbolIndex,
                      std::string& out) {
    // Cleared before any check so that every failure leaves it empty; word must therefore not be a
    // view into out.
    out.clear();
    if (tableIndex < 0 || tableIndex >= 7) return kConjugationNotFound;
    const auto* form =
        FindConjugationForm(ConjugationTables()[tableIndex], targetSymbolIndex, word);
    if (!form) return kConjugationNotFound;
    auto conjugated = ApplyConjugationForm(word, *form);
    if (!conjugated) return kConjugationNotFound;
    out = std::move(*conjugated);
    return 0;
}

}  // namespace ej
