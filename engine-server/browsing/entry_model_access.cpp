/*
 * Translates the ej engine's dictionary model into the names and UTF-16 texts that browsing shows.
 * A fine part of speech is read through its grammar symbol and feature strings, which give its
 * part-of-speech names, select the forms matching an inflection name and supply the words that
 * complete a form's text. Translations are read through their own representation and key, either
 * as stored, inflected by a conjugation table, or as the names of their semantic slots. The
 * functions keep no state between calls, and names they do not recognise lead to a default or an
 * empty result.
 */
#include "engine-server/browsing/entry_model_access.h"

#include <algorithm>
#include <optional>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/dictionary/ud_entry.h"
#include "ej-engine/japanese-forms/conjugation_table.h"
#include "ej-engine/japanese-forms/copula_spelling.h"
#include "ej-engine/japanese-forms/internal_code.h"
#include "ej-engine/japanese-forms/japanese_inflection.h"

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::u16string Wide(std::string_view narrow) { return ej::FromShiftJISOrAnsi(narrow); }

// The strings are used by position: [0] is the inflection code that InflectionSelects tests, while
// [1] and [2] hold words that FormText appends for verbs and some adjectives. For a preposition,
// [1] instead carries the flags read by POSNamesFromCode.
ej::FeatureStrings GrammarCodes(const ej::FinePOS_EX& finePOS) {
    ej::FeatureStrings codes;
    finePOS.rep().GetFeatureStrings(codes, finePOS.key());
    return codes;
}

// Codes are compared whole because some extend others: a prefix test would take "VT07e" for "VT07"
// and lose its preposition. A verb code outside the table becomes Special.
std::u16string VerbSubPartOfSpeech(std::string_view code) {
    static constexpr std::pair<std::string_view, std::u16string_view> kCodes[] = {
        {"VT01", u"Transitive"},
        {"VT03", u"Transitive/Preposition"},
        {"VT07", u"Transitive/Particle"},
        {"VT07e", u"Transitive/Particle/Preposition"},
        {"VT16", u"TransitiveReporting"},
        {"VI01", u"Intransitive"},
        {"VI03", u"Intransitive/Preposition"},
        {"VI04", u"Intransitive/Particle/Preposition"}};
    for (const auto& [name, sub] : kCodes)
        if (name == code) return std::u16string(sub);
    return u"Special";
}

// Each name looks at one position of the code, after a length check so that short codes simply
// fail. The tests are independent, so one code can answer to several names: "S2" passes for
// Singular, Past and 3rd Person. An empty code counts as Singular.
bool InflectionSelects(std::u16string_view inflection, std::string_view c) {
    if (inflection == u"Singular") return c.empty() || c[0] != 'P';
    if (inflection == u"Plural") return !c.empty() && c[0] == 'P';
    if (inflection == u"Infinitive") return c.size() > 2 && c[2] == 'I';
    if (inflection == u"Past") return c.size() > 1 && c[1] == '2';
    if (inflection == u"Past Participle") return c.size() > 3 && c[3] == 'D';
    if (inflection == u"3rd Person") return !c.empty() && c[0] == 'S';
    if (inflection == u"Present Participle") return c.size() > 2 && c[2] == 'G';
    // These names put no condition on the code and accept each form of the group. A name found
    // neither here nor above selects nothing and raises no error.
    static constexpr std::u16string_view kEveryForm[] = {u"Adjective Base Form",
                                                         u"Adjective Comparitive",
                                                         u"Adjective Superlative",
                                                         u"Adverb Base Form",
                                                         u"Conjunction Base Form",
                                                         u"Preposition Base Form",
                                                         u"Prepositional Phrase Base Form",
                                                         u"Special POS",
                                                         u"Match Any Inflection"};
    return std::find(std::begin(kEveryForm), std::end(kEveryForm), inflection) !=
           std::end(kEveryForm);
}

}  // namespace

std::string FinePOSCodeName(const ej::FinePOS_EX& finePOS) {
    // The model keeps the grammar symbol of the category.
    return std::string(ej::GrammarSymbolName(finePOS.rep().GetPOSCode(finePOS.key())));
}

// The sub-part stays kUnknown unless a branch sets it, which only verbs, adjectives and
// prepositions do. The middle argument is not read.
POSNames POSNamesFromCode(std::string_view code, std::string_view, std::string_view second) {
    POSNames names{u"Special", std::u16string(kUnknown)};
    // Of the codes starting with N, only "N" itself and two-letter ones are nouns by this test. A
    // longer one must begin with one of the two pronoun prefixes.
    if (code == "N" || (code.size() == 2 && code[0] == 'N') || StartsWith(code, "PRN") ||
        StartsWith(code, "NEG-PRN")) {
        names.partOfSpeech = u"Noun";
    } else if (code.size() >= 3 && code[0] == 'V' && (code[1] == 'I' || code[1] == 'T') &&
               IsAsciiDigit(code[2])) {
        // The digit is required: "VT07" arrives here and gets its sub-part from the table, while a
        // bare "VT" falls through to Special.
        names = {u"Verb", VerbSubPartOfSpeech(code)};
    } else if ((StartsWith(code, "ADJ") && !StartsWith(code, "ADJUNCT")) ||
               StartsWith(code, "QUADJ")) {
        // ADJUNCT shares its first letters with the adjectives and is excluded by the condition
        // above. Only the exact codes ADJ04 and ADJ have a sub-part of their own, so "ADJ05" and
        // the QUADJ codes become Special.
        names = {u"Adjective", code == "ADJ04" ? u"Preposition"
                               : code == "ADJ" ? u"Plain"
                                               : u"Special"};
    } else if (StartsWith(code, "ADV") || StartsWith(code, "NEG-ADV")) {
        names.partOfSpeech = u"Adverb";
    } else if (StartsWith(code, "PREP")) {
        names.partOfSpeech = u"Preposition";
        // Position 3 is tested first and wins if both flags are set: "0001" and "00011" give
        // Adjectivish, "00001" gives Adverbish. With neither, the sub-part stays kUnknown.
        if (second.size() > 3 && second[3] == '1')
            names.subPartOfSpeech = u"Adjectivish";
        else if (second.size() > 4 && second[4] == '1')
            names.subPartOfSpeech = u"Adverbish";
    } else if (StartsWith(code, "PP") || StartsWith(code, "LOC") || StartsWith(code, "NEG-LOC")) {
        names.partOfSpeech = u"Prepositional Phrase";
    } else if (StartsWith(code, "CONJ") || StartsWith(code, "SCONJ")) {
        names.partOfSpeech = u"Conjunction";
    }
    return names;
}

POSNames POSNamesOfFinePOS(const ej::FinePOS_EX& finePOS) {
    const ej::FeatureStrings codes = GrammarCodes(finePOS);
    return POSNamesFromCode(FinePOSCodeName(finePOS), codes[0], codes[1]);
}

std::vector<ej::FinePOS_EX> InflectionFormsOf(const ej::FinePOS_EX& finePOS,
                                              std::u16string_view inflection) {
    // The word forms of a fine part of speech are the members of its form
    // group, the base form among them.
    std::vector<ej::FinePOS_EX> forms;
    for (auto it = finePOS.GetCFs(); !it.AtEnd(); it.Next()) {
        ej::FinePOS_EX form = it.Current();
        // The codes are read before the form is moved into the result. Group order is kept, and no
        // match gives an empty list.
        if (InflectionSelects(inflection, GrammarCodes(form)[0])) forms.push_back(std::move(form));
    }
    return forms;
}

std::u16string FormText(const ej::FinePOS_EX& form) {
    std::u16string text = Wide(form.GetEntry().GetText());
    const std::string code = FinePOSCodeName(form);
    // For other classes the feature strings are not words to display, as with a preposition's
    // flags, so the entry text is returned alone.
    if (!(code.starts_with("V") || code == "ADJ04" || code == "ADJ05" || code == "ADJ06"))
        return text;
    const ej::FeatureStrings codes = GrammarCodes(form);
    // Starts at 1 to skip the inflection code. An empty first string does not hide the second, and
    // underscores become spaces: "get" with "out_of" reads "get out of".
    for (int i = 1; i <= 2; ++i) {
        if (codes[i].empty()) continue;
        std::u16string word = Wide(codes[i]);
        std::replace(word.begin(), word.end(), u'_', u' ');
        text += u' ' + word;
    }
    return text;
}

NameList InflectionTexts(const ej::FinePOS_EX& finePOS, std::u16string_view inflection) {
    NameList texts;
    // Fine parts of speech of one entry often read alike: each text once.
    for (const ej::FinePOS_EX& form : InflectionFormsOf(finePOS, inflection)) {
        std::u16string text = FormText(form);
        if (std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.push_back(std::move(text));
    }
    return texts;
}

// Falls back to the shown text when no form is named, the class has no table or row, or the table
// lacks the form, so a caller cannot tell from the result that inflection was not possible.
std::u16string TranslationForm(const ej::Paraphrase_EX& translation, std::u16string_view formName) {
    ej::EntryRep_EX& rep = translation.rep();
    // The dictionary keeps the translation as shown beside its code (stem and
    // base stem end), which the conjugation tables inflect.
    const std::u16string shown = Wide(rep.GetInflectedParaphraseText(translation.key()));
    if (formName.empty()) return shown;
    const int classIndex = rep.GetJapaneseConjugationClass(translation.key());
    const ej::ConjugationTable* table = ej::ConjugationTableOfKind(ej::ClassKindOf(classIndex));
    const int classCode = ej::JConjClassCode(classIndex);
    const std::optional<int> row = table ? table->RowOfClass(classCode) : std::nullopt;
    const int form = table ? table->FormNumber(std::string(formName.begin(), formName.end())) : -1;
    // This check also guards the dereferences below: without a table, row is empty, so the
    // function returns before using the null pointer.
    if (!row || form < 0) return shown;
    // A fresh memory for each call keeps one translation's copula from influencing the next.
    ej::CopulaMemory copula;
    // Inflection starts from the stored code with its stem, not from the shown text, which is
    // already inflected.
    return Wide(ej::SynthesizeInflectedWord(rep.GetParaphraseText(translation.key()), *table, *row,
                                            form, "", classCode, copula)
                    .text);
}

NameList SemanticSlotAtoms(const ej::Paraphrase_EX& translation, std::u16string_view slotName) {
    ej::CaseSlots slots;
    translation.rep().GetCaseSlots(slots, translation.key());
    // A slot without codes still counts as filled if one of its masked flags is set, and so lets
    // the slots after it be reached.
    const auto empty = [](const ej::CaseSlot& slot) {
        return slot.codes[0] == 0 && (slot.flags & ej::CaseSlot::kFlagMask) == 0;
    };
    int index = -1;
    // Slot 2 is reachable only if slot 1 is filled, and slot 3 only if both before it are. Any
    // other name leaves the index at -1 and yields an empty list.
    if (slotName == u"1") index = 0;
    if (slotName == u"2" && !empty(slots[0])) index = 1;
    if (slotName == u"3" && !empty(slots[0]) && !empty(slots[1])) index = 2;
    NameList atoms;
    if (index < 0) return atoms;
    const char* const* names = ej::SemanticFeatureNameList();
    // Zero ends the codes, but a code outside the name table is only skipped: 5, -1, 7, 0 gives
    // the names at 5 and 7 when the table reaches that far. The range check keeps the lookup
    // within the table.
    for (std::int16_t code : slots[static_cast<std::size_t>(index)].codes) {
        if (code == 0) break;
        if (code > 0 && code < ej::SemanticFeatureNameCount()) atoms.push_back(Wide(names[code]));
    }
    return atoms;
}
