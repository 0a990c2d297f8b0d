#include "engine-server/browsing/dictionary_browsing_schema.h"

#include <algorithm>
#include <array>

#include "ej-engine/dictionary/semantic_categories.h"
#include "engine-server/browsing/com_results.h"
#include "engine-server/browsing/dispatch_members.h"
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

const DispatchTable<DictionaryBrowsingSchema>& DictionaryBrowsingSchema::dispatch_table() {
    using Self = DictionaryBrowsingSchema;
    using S = IDictionaryBrowsingSchema;
    using P = DispatchParam;
    namespace dm = dispatch_members;
    constexpr WORD kGet = DISPATCH_PROPERTYGET;
    static const DispatchTable<Self> table{
        {u"SourceLanguage", 7, kGet, {P::retval(VT_BSTR)}, &dm::Text<&S::get_SourceLanguage, Self>},
        {u"TranslationLanguage",
         8,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&S::get_TranslationLanguage, Self>},
        {u"SourcePOSVector",
         9,
         kGet,
         {P::retval(VT_VARIANT)},
         &dm::Value<&S::get_SourcePOSVector, Self>},
        {u"SourceInflectionNames",
         10,
         kGet,
         {{VT_BSTR}, P::retval(VT_VARIANT)},
         &dm::ValueAt<&S::get_SourceInflectionNames, Self>},
        {u"SourceInflectionNamePreferredShown",
         11,
         kGet,
         {{VT_BSTR}, P::retval(VT_I4)},
         &dm::NumberAt<&S::get_SourceInflectionNamePreferredShown, Self>},
        {u"TranslationPOSVector",
         12,
         kGet,
         {P::retval(VT_VARIANT)},
         &dm::Value<&S::get_TranslationPOSVector, Self>},
        {u"TranslationInflectionNames",
         13,
         kGet,
         {{VT_BSTR}, P::retval(VT_VARIANT)},
         &dm::ValueAt<&S::get_TranslationInflectionNames, Self>},
        {u"TranslationInflectionNamePreferredShown",
         14,
         kGet,
         {{VT_BSTR}, P::retval(VT_I4)},
         &dm::NumberAt<&S::get_TranslationInflectionNamePreferredShown, Self>},
        {u"SemanticSlotNames",
         15,
         kGet,
         {{VT_BSTR}, P::retval(VT_VARIANT)},
         &dm::ValueAt<&S::get_SemanticSlotNames, Self>},
        {u"SemanticAtomNames",
         16,
         kGet,
         {P::retval(VT_VARIANT)},
         &dm::Value<&S::get_SemanticAtomNames, Self>},
    };
    return table;
}
