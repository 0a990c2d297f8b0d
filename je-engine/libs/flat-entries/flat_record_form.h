// The flat record in the user dictionary's form and back: the stored word
// (index key, source part of speech, target code, word-form flag "I" for an
// independent entry, property bits and extra properties, target-word lines,
// the case frame as rule record 1) that the writer stores.
#pragma once

#include <string>
#include <string_view>

#include "je-engine/dictionary/code_table.h"
#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "je-engine/libs/flat-entries/flat_record.h"

namespace je::flat {

// Internal result codes of the conversion.
constexpr int kResultTextTooLong = 305;
constexpr int kResultBadKind = 308;
constexpr int kResultNoTranslation = 309;
constexpr int kResultPropertyRefused = 310;
// Stored as the library's error when the target-word text outgrows its room.
constexpr int kErrorTooManyTranslations = 415;

constexpr std::string_view kIndependentFlag = "I";
constexpr std::uint8_t kIndependentLevel = 15;

// An independent entry carries the flag "I"; one stored where the code
// table had no room for the flag's class is known by its usage level.
bool is_independent(const TranslationDictionaryWord& word);

// 0 or one of the results above (305 also stores error 415).
int flat_to_entry(const FlatRecord& record, const CodeTableContents& codes,
                  TranslationDictionaryWord& word);

// Fills `record` from a stored word: the registration kind from its flag,
// the class from its source part of speech.
void entry_to_flat(const TranslationDictionaryWord& word, const CodeTableContents& codes,
                   FlatRecord& record);

// The extra properties of a stored word ("(sem oh)(uk r)"), and the word's
// coded word with them put in.
std::string extra_properties(const TranslationDictionaryWord& word);

}  // namespace je::flat
