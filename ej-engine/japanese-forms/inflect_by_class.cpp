/*
 * Produces the displayed form of a dictionary word. InflectForCategory removes markers, turns away
 * words that are not to be inflected and maps the English category to a form group; InflectByClass
 * then does the work. It looks for the class in a conjugation table and joins stem and ending from
 * the entry. Where there is no row it tries ConjugateJapanese, and failing that it converts the
 * word as it stands.
 */
#include "ej-engine/japanese-forms/inflect_by_class.h"

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/japanese-forms/conjugation.h"
#include "ej-engine/japanese-forms/conjugation_table.h"
#include "ej-engine/japanese-forms/copula_spelling.h"
#include "ej-engine/japanese-forms/internal_code.h"
#include "ej-engine/japanese-forms/japanese_code.h"

namespace ej {

namespace {

// Where the word's leading double-byte characters end.
std::size_t LeadingDoubleByteEnd(std::string_view word) {
    std::size_t at = 0;
    while (at < word.size() && SjisCharLength(word, at) == 2) at += 2;
    return at;
}

// Removes the first occurrence wherever it stands, and leaves a word without the marker alone.
void EraseMarker(std::string& word, std::string_view marker) {
    if (const std::size_t at = word.find(marker); at != std::string::npos)
        word.erase(at, marker.size());
}

// Dictionary words carry a capital where they are not Japanese to inflect;
// the code's own capitals (small kana, ん, っ) stand inside a word.
bool HasStrayCapital(std::string_view word) {
    // Text from the first brace on is foreign and may hold capitals freely, so it is not examined.
    const std::string_view head = word.substr(0, word.find('{'));
    // Steps by whole characters, so that a trail byte in the range of the capitals is not taken
    // for one.
    for (std::size_t at = 0; at < head.size(); at += SjisCharLength(head, at)) {
        const auto c = static_cast<unsigned char>(head[at]);
        if (!ej::IsAsciiUpper(c) || head.substr(at).starts_with("Qta")) continue;
        const bool codeCapital =
            std::string_view("AIEONQ").find(static_cast<char>(c)) != std::string_view::npos;
        // In "hoNya" the N follows a letter and belongs to the code; the same N at the start of a
        // word or just after a hyphen counts as stray. "Qta" is let through above in any position.
        if (!codeCapital || at == 0 || head[at - 1] == '-') return true;
    }
    return false;
}

int FormGroupOfCategory(int category) {
    if (category < 0 || category >= kMaxSymbolIndex) return kNoFormGroup;
    const std::string_view name = GrammarSymbolName(category);
    if (name.starts_with("N")) return kNounClass;
    if (name.starts_with("V")) return kVerbClass;
    if (name.starts_with("ADJ")) return kAdjectiveClass;
    if (name.starts_with("ADV")) return kAdverbClass;
    return kNoFormGroup;
}

}  // namespace

std::string InflectByClass(std::string_view word, int japaneseClass, int formGroup,
                           std::string_view formName) {
    const int classCode = JConjClassCode(japaneseClass);
    const ConjugationTable* table = ConjugationTableOfKind(ClassKindOf(japaneseClass));
    const std::optional<int> row = table ? table->RowOfClass(classCode) : std::nullopt;
    std::string code(word);
    // An empty memory makes the first surface spelling win, so for class 37 "dear-imasu" is shown
    // as "desu".
    RewriteClass37Ending(code, classCode, CopulaMemory());
    if (!row) {
        std::string fallback;
        if (formGroup >= 0 && formGroup <= kVerbClass &&
            ConjugateJapanese(code, formGroup, japaneseClass, fallback) == 0 && !fallback.empty())
            return fallback;
        return CodeToSjis(code, false);
    }
    // No name means form 0, while an unknown name gives a negative number and the word is shown
    // without inflection.
    const int form = formName.empty() ? 0 : table->FormNumber(formName);
    if (form < 0) return CodeToSjis(code, false);
    const ConjugationEntry& entry = table->Entry(*row, form);
    const std::size_t hyphen = code.rfind('-');
    // Overwrites the letters before the last hyphen with the entry's stem end, of equal length:
    // "kaw-" with "Q+ta" becomes "kaQ-" and then "kaQ-ta". The last condition protects leading
    // kanji: in a word of one kanji and a hyphen, a one-letter stem end would fall on the kanji's
    // second byte.
    if (!entry.stemEnd.empty() && hyphen != std::string::npos && hyphen >= entry.stemEnd.size() &&
        hyphen - entry.stemEnd.size() >= LeadingDoubleByteEnd(code))
        code.replace(hyphen - entry.stemEnd.size(), entry.stemEnd.size(), entry.stemEnd);
    code += entry.ending.value_or("");
    return CodeToSjis(code, false);
}

std::string InflectForCategory(std::string_view word, int japaneseClass, int category) {
    std::string code(word);
    // The longer marker goes first, or removing "-MO" would leave the "2" behind. Both must go
    // before the capital check, which would reject their M.
    EraseMarker(code, "-MO2");
    EraseMarker(code, "-MO");
    if (code.starts_with("xx") || HasStrayCapital(code)) return {};
    return InflectByClass(code, japaneseClass, FormGroupOfCategory(category));
}

}  // namespace ej
