#include "je-server/browsing/dictionary_browsing_schema.h"

#include "engine-server/browsing/com_results.h"
#include "je-server/browsing/je_vocabulary.h"

namespace je {

HRESULT DictionaryBrowsingSchema::get_SourceLanguage(BSTR* language) {
    return ReturnText(kSourceLanguage, language);
}
HRESULT DictionaryBrowsingSchema::get_TranslationLanguage(BSTR* language) {
    return ReturnText(kTranslationLanguage, language);
}
HRESULT DictionaryBrowsingSchema::get_SourcePOSVector(VARIANT* names) {
    return ReturnList(SourcePOSNames(), names);
}
HRESULT DictionaryBrowsingSchema::get_SourceInflectionNames(BSTR, VARIANT* names) {
    return ReturnList({u"Base Form"}, names);
}
HRESULT DictionaryBrowsingSchema::get_SourceInflectionNamePreferredShown(BSTR, LONG* show) {
    return ReturnValue<LONG>(1, show);
}
HRESULT DictionaryBrowsingSchema::get_TranslationPOSVector(VARIANT* names) {
    return ReturnList(TranslationPOSNames(), names);
}
HRESULT DictionaryBrowsingSchema::get_TranslationInflectionNames(BSTR transPosName,
                                                                 VARIANT* names) {
    return ReturnList(TranslationInflectionNames(bstr_view(transPosName)), names);
}
HRESULT DictionaryBrowsingSchema::get_TranslationInflectionNamePreferredShown(BSTR, LONG* show) {
    return ReturnValue<LONG>(1, show);
}
HRESULT DictionaryBrowsingSchema::get_SemanticSlotNames(BSTR, VARIANT* names) {
    return ReturnList({u""}, names);
}
HRESULT DictionaryBrowsingSchema::get_SemanticAtomNames(VARIANT* names) {
    return ReturnList({u""}, names);
}

}  // namespace je
