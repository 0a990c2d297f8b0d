// The vocabulary of the Japanese-to-English dictionaries for clients that
// build columns and filters without knowing the engine. Stateless.
#pragma once

#include "engine-server/frame/engine_module.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "platform/com/dispatch_table.h"

namespace je {

inline constexpr std::u16string_view kSourceLanguage = u"Japanese";
inline constexpr std::u16string_view kTranslationLanguage = u"English";

class DictionaryBrowsingSchema final
    : public DispatchObject<DictionaryBrowsingSchema, IDictionaryBrowsingSchema> {
  public:
    static const DispatchTable<DictionaryBrowsingSchema>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<DictionaryBrowsingSchema, IDictionaryBrowsingSchema>();
    }

    HRESULT get_SourceLanguage(BSTR* language) override;
    HRESULT get_TranslationLanguage(BSTR* language) override;
    HRESULT get_SourcePOSVector(VARIANT* names) override;
    HRESULT get_SourceInflectionNames(BSTR srcPosName, VARIANT* names) override;
    HRESULT get_SourceInflectionNamePreferredShown(BSTR inflectionName, LONG* show) override;
    HRESULT get_TranslationPOSVector(VARIANT* names) override;
    HRESULT get_TranslationInflectionNames(BSTR transPosName, VARIANT* names) override;
    HRESULT get_TranslationInflectionNamePreferredShown(BSTR inflectionName, LONG* show) override;
    HRESULT get_SemanticSlotNames(BSTR srcPosName, VARIANT* names) override;
    HRESULT get_SemanticAtomNames(VARIANT* names) override;

  private:
    ModuleLockHolder moduleLock_{EngineModuleLock()};
};

}  // namespace je
