// The Japanese-to-English engine's one creatable class. One object serves one
// client: it holds the client's translation preferences and error callback and
// runs every translation in a background translation of its own.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine-server/frame/engine_module.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comobject.h"
#include "platform/com/dual_interface.h"
#include "platform/com/errorinfo.h"

namespace je {

class TranslationEngine final
    : public ComObject<DualInterface<TranslationEngine, ITranslationEngine3>,
                       DualInterface<TranslationEngine, IAlternateTranslation2>,
                       DualInterface<TranslationEngine, IFinePOSInfo>,
                       DualInterface<TranslationEngine, IFeaturesSupported>,
                       DualInterface<TranslationEngine, IZentroviaFileAnalyzer>,
                       DualInterface<TranslationEngine, IDictionaryBrowsingFinder>,
                       ISupportErrorInfo> {
  public:
    TranslationEngine();

    static const DispatchTable<TranslationEngine>& DispatchTableOf(REFIID iid);

    // ITranslationEngine3
    HRESULT get_TranslationEngineSpecification(IDispatch** spec) override;
    HRESULT ShallowClone(IDispatch** copiedEngine) override;
    HRESULT get_Preferences(IDispatch** prefs) override;
    HRESULT put_Preferences(IDispatch* prefs) override;
    HRESULT get_ErrorInterface(IDispatch** ErrorInterface) override;
    HRESULT put_ErrorInterface(IDispatch* ErrorInterface) override;
    HRESULT GetDefaultPreferences(IDispatch** prefs) override;
    // Returns the failure of a translation that failed (after it was reported).
    HRESULT Translate(BSTR sourceText, BSTR* translatedText) override;
    HRESULT TranslateOneSentence(BSTR sourceText, BSTR* translatedText) override;
    HRESULT StartTranslation(IDispatch* translationSource, IDispatch* translationSink,
                             IDispatch* translationProgress, IDispatch* startContext,
                             IDispatch** backgroundTranslation) override;

    // IAlternateTranslation2: the first sentence of plain text, its normal translation
    // and then the engine's further ones.
    HRESULT GenerateAlternates(IDispatch* translationSrc, IDispatch* translationSink,
                               IDispatch* translationContext, UINT maxAlternates, UINT selStart,
                               UINT selEnd, IDispatch* ErrorInterface) override;
    // IFinePOSInfo
    HRESULT GetHighLevelPOSName(UINT fineSrcPosID, BSTR* name) override;
    // IFeaturesSupported
    HRESULT FeatureSupported(BSTR featureName, LONG* supported) override;
    // IZentroviaFileAnalyzer
    HRESULT AnalyzeFile(BSTR fileName, IDispatch* translationSrc,
                        IDispatch** docTypeObject) override;
    // IDictionaryBrowsingFinder: answers E_NOTIMPL until the server has its dictionary
    // browsing.
    HRESULT GetDictionaryBrowsingInterface(IDispatch* translationPreferneces,
                                           IDispatch** result) override;

    // ISupportErrorInfo
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

  private:
    // The preferences, made from the defaults when there are none.
    ComPtr<IDispatch> EnsurePreferences();
    ComPtr<IDispatch> ErrorCallback() const;

    ModuleLockHolder moduleLock_{EngineModuleLock()};
    mutable std::mutex lock_;  // guards the two references below
    ComPtr<IDispatch> preferences_;
    ComPtr<IDispatch> errorInterface_;
    std::vector<std::u16string> defaultDictionaries_;
};

// The defaults of a new style of this engine, written into the preference object.
void BuildJEDefaultPreferences(IDispatch* preferences,
                               const std::vector<std::u16string>& defaultDictionaries);

// The lines of "Default.ztinf" in the engine's folder, read once per process.
const std::vector<std::u16string>& JEDefaultDictionaries();

}  // namespace je

ComPtr<IClassFactory> MakeJETranslationEngineClassObject();
