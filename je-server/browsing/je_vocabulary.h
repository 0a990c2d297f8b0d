// The vocabulary of the Japanese-to-English dictionaries: part-of-speech
// names in English and as the engine keeps them, inflection names, the
// lookup choices and the entry editor's attribute tables. Every comparison
// is exact and case-sensitive; an unknown name gets the last row.
#pragma once

#include <string>
#include <string_view>

#include "engine-server/browsing/entry_vocabulary.h"

namespace je {

const NameList& SourcePOSNames();
const NameList& TranslationPOSNames();
NameList TranslationInflectionNames(std::u16string_view partOfSpeech);

std::u16string EnglishToJapanesePOS(std::u16string_view english);
std::u16string JapaneseToEnglishPOS(std::u16string_view japanese);

const NameList& LookupOns();
const NameList& LookupModes();
const NameList& LookupPOSes();

// The editor helper's tables.
NameList SourceAttrNames(std::u16string_view srcPOS);
NameList SourceAttrValues(std::u16string_view srcPOS, std::u16string_view attrName);
std::u16string SourceAttrDefaultValue(std::u16string_view srcPOS, std::u16string_view attrName);
NameList TranslationPOSNamesFor(std::u16string_view srcPOS);
NameList TranslationAttrNames(std::u16string_view trgPOS);
NameList TranslationAttrValues(std::u16string_view trgPOS, std::u16string_view attrName);
std::u16string TranslationAttrDefaultValue(std::u16string_view trgPOS,
                                           std::u16string_view attrName);
std::u16string SourceAttributeForUI(std::u16string_view srcPOS, std::u16string_view attrName,
                                    std::u16string_view attrValue);
std::u16string TranslationAttributeForUI(std::u16string_view trgText, std::u16string_view trgPOS,
                                         std::u16string_view attrName,
                                         std::u16string_view attrValue);

}  // namespace je
