#include "engine-server/browsing/dictionary_browsing_schema.h"

#include <algorithm>
#include <array>

#include "ej-engine/dictionary/semantic_categories.h"
#include "engine-server/browsing/com_results.h"
#include "engine-server/browsing/entry_vocabulary.h"

HRESULT DictionaryBrowsingSchema::get_SourceLanguage(BSTR* language) {
    return ReturnText(kSourceLanguage, language);
}

HRESULT DictionaryBrowsingSchema::get_TranslationLanguage(BSTR* language) {
    return ReturnText(kTranslationLanguage, language);
}

HRESULT DictionaryBrowsingSchema::get_SourcePOSVector(VARIANT* names) {
    return ReturnList(PartOfSpeechNames(), names);
}

HRESULT DictionaryBrowsingSchema::get_SourceInflectionNames(BSTR srcPosName, VARIANT* names) {
    return ReturnList(SourceInflectionNamesForPOS(bstr_view(srcPosName)), names);
}

HRESULT DictionaryBrowsingSchema::get_SourceInflectionNamePreferredShown(BSTR, LONG* show) {
    return ReturnValue<LONG>(1, show);
}

HRESULT DictionaryBrowsingSchema::get_TranslationPOSVector(VARIANT* names) {
    return ReturnList(PartOfSpeechNames(), names);
}

HRESULT DictionaryBrowsingSchema::get_TranslationInflectionNames(BSTR transPosName,
                                                                 VARIANT* names) {
    return ReturnList(TranslationInflectionNamesForPOS(bstr_view(transPosName)), names);
}

HRESULT DictionaryBrowsingSchema::get_TranslationInflectionNamePreferredShown(BSTR inflectionName,
                                                                              LONG* show) {
    static constexpr std::array<std::u16string_view, 13> kShown{u"Noun Base Form",
                                                                u"Verb Base Form",
                                                                u"Verb Present",
                                                                u"Past",
                                                                u"Adjective Base Form",
                                                                u"Adjective Present",
                                                                u"Adjective Past",
                                                                u"Adjective Attributive",
                                                                u"Adverb Base Form",
                                                                u"Preposition Base Form",
                                                                u"Conjunction Base Form",
                                                                u"Prepositional Phrase Base Form",
                                                                u"Special POS"};
    const std::u16string_view name = bstr_view(inflectionName);
    return ReturnValue<LONG>(std::find(kShown.begin(), kShown.end(), name) != kShown.end(), show);
}

HRESULT DictionaryBrowsingSchema::get_SemanticSlotNames(BSTR srcPosName, VARIANT* names) {
    return ReturnList(SemanticSlotNamesForPOS(bstr_view(srcPosName)), names);
}

HRESULT DictionaryBrowsingSchema::get_SemanticAtomNames(VARIANT* names) {
    NameList atoms;
    for (int i = 0; i < ej::SemanticLabelCount(); ++i) atoms.push_back(ej::SemanticLabelName(i));
    return ReturnList(atoms, names);
}
