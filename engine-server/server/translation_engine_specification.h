// TranslationEngineSpecification: what the engine tells about itself (names,
// version, languages, the companion programs). A new one is made for every
// request; it keeps its engine alive.
#pragma once

#include <string>
#include <vector>

#include "engine-server/frame/engine_identity.h"
#include "engine-server/frame/engine_module.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comobject.h"
#include "platform/com/dual_interface.h"

// The version-independent full name, the detailed version and the build date
// ("Mmm dd yyyy"), the last two in brackets.
std::u16string DetailedVersionInfoText(std::u16string_view buildDate,
                                       const EngineIdentity& identity = kEJEngineIdentity);

class TranslationEngineSpecification final
    : public ComObject<
          DualInterface<TranslationEngineSpecification, ITranslationEngineSpecification>> {
  public:
    explicit TranslationEngineSpecification(IDispatch* engine,
                                            const EngineIdentity& identity = kEJEngineIdentity)
        : engine_(engine), identity_(identity) {}

    static const DispatchTable<TranslationEngineSpecification>& DispatchTableOf(REFIID iid);

    HRESULT get_FullName(BSTR* name) override;
    HRESULT get_VersionIndependentFullName(BSTR* name) override;
    HRESULT get_FamilyName(BSTR* name) override;
    HRESULT get_MajorVersionName(BSTR* name) override;
    HRESULT get_DetailedVersionInfo(BSTR* info) override;
    HRESULT get_LanguagePair(BSTR* name) override;
    HRESULT get_SourceLanguage(BSTR* name) override;
    HRESULT get_TargetLanguage(BSTR* name) override;
    HRESULT get_TranslationEngineProgID(BSTR* progID) override;
    HRESULT get_PreferencesEditorProgID(BSTR* progID) override;
    HRESULT get_DictionaryBrowserProgID(BSTR* progID) override;
    HRESULT get_UserDictionaryEditorProgID(BSTR* progID) override;
    HRESULT get_TMAEditorProgID(BSTR* progID) override;
    HRESULT get_FuzzyMatchEditorProgID(BSTR* progID) override;
    HRESULT GetRemoteTranslationEngine(IDispatch** engine) override;

  private:
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    ComPtr<IDispatch> engine_;
    const EngineIdentity& identity_;
};

// A new BSTR holding the text through an out parameter.
HRESULT ReturnText(std::u16string_view text, BSTR* out);
// A VT_ARRAY | VT_VARIANT of VT_BSTR values; out is written only on success.
HRESULT StringsToVariantOfVariants(const std::vector<std::u16string>& texts, VARIANT* out);
