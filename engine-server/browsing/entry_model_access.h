// How the browsing service reads an entry of the dictionary model: the part
// of speech names of a fine part of speech, its word forms by inflection
// name, its full source text and its translation in a Japanese form.
#pragma once

#include <string>
#include <string_view>

#include "ej-engine/dictionary/dictionary_model.h"
#include "engine-server/browsing/entry_vocabulary.h"

// The part-of-speech code ("VT01", "ADJ04", ...) of a fine part of speech.
std::string FinePOSCodeName(const ej::FinePOS_EX& finePOS);

struct POSNames {
    std::u16string partOfSpeech;
    std::u16string subPartOfSpeech;
};
// The names of a code; the attribute strings are the first and second
// grammar-code strings of the fine part of speech (for prepositions).
POSNames POSNamesFromCode(std::string_view code, std::string_view attributes = {},
                          std::string_view secondAttributes = {});
POSNames POSNamesOfFinePOS(const ej::FinePOS_EX& finePOS);

// The word forms of a fine part of speech that an inflection name selects,
// in the model's order.
std::vector<ej::FinePOS_EX> InflectionFormsOf(const ej::FinePOS_EX& finePOS,
                                              std::u16string_view inflection);
// The headword with the particle and preposition the form adds.
std::u16string FormText(const ej::FinePOS_EX& form);
NameList InflectionTexts(const ej::FinePOS_EX& finePOS, std::u16string_view inflection);

// The translation in a generator form ("Past", "Neg", ...), or in its
// dictionary form for an empty form name.
std::u16string TranslationForm(const ej::Paraphrase_EX& translation, std::u16string_view formName);

// The atoms of semantic slot "1", "2" or "3" of a translation.
NameList SemanticSlotAtoms(const ej::Paraphrase_EX& translation, std::u16string_view slotName);
