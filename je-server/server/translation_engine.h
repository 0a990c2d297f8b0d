// The Japanese-to-English engine's one creatable class. One object serves one
// client: it holds the client's translation preferences and error callback and
// runs every translation in a background translation of its own.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine-server/frame/engine_module.h"
#include "engine-server/server/translation_worker.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comobject.h"
#include "platform/com/dual_interface.h"
#include "platform/com/errorinfo.h"

namespace je {

class TranslationEngine final
    : public ComObject<DualInterface<TranslationEngine, ITranslationEngine3>,
                       DualInterface<TranslationEngine, IAlternateWord3>,
                       DualInterface<TranslationEngine, IAlternateTranslation2>,
                       DualInterface<TranslationEngine, IFinePOSInfo>,
                       DualInterface<TranslationEngine, ISentenceEndFinder3>,
                       DualInterface<TranslationEngine, IFeaturesSupported>,
                       DualInterface<TranslationEngine, IZentroviaFileAnalyzer>,
                       DualInterface<TranslationEngine, IDictionaryBrowsingFinder>,
                       DualInterface<TranslationEngine, ITMAEditing>,
                       DualInterface<TranslationEngine, IZTDictionaryInformation>,
                       DualInterface<TranslationEngine, ITranslationContextProducer>,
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

    // IAlternateWord3
    HRESULT GenerateAlternateWords(BSTR origSrcSentence, UINT srcWordStart, UINT srcWordEnd,
                                   UINT srcPOS, BSTR trgWord, UINT trgPOS, UINT dictWordLen,
                                   IDispatch** alternateWordsInfo) override;
    // IAlternateTranslation2: the first sentence of plain text, its normal translation
    // and then the engine's further ones.
    HRESULT GenerateAlternates(IDispatch* translationSrc, IDispatch* translationSink,
                               IDispatch* translationContext, UINT maxAlternates, UINT selStart,
                               UINT selEnd, IDispatch* ErrorInterface) override;
    // IFinePOSInfo
    HRESULT GetHighLevelPOSName(UINT fineSrcPosID, BSTR* name) override;
    // ISentenceEndFinder3: plain text, HTML or SGML by the preferences.
    HRESULT FindNextEnd(IDispatch* translationSource, UINT startFrom, IDispatch* ErrorInterface,
                        UINT* sentenceEnd) override;
    HRESULT FindNextEndsTimed(IDispatch* translationSource, UINT startFrom,
                              IDispatch* ErrorInterface, UINT millisec,
                              VARIANT* sentenceEnds) override;
    // ITranslationContextProducer: plain text has no context; markup's is not built yet.
    HRESULT HasContext(LONG* result) override;
    HRESULT BuildContext(IDispatch* initialContext, IDispatch* translationSource,
                         IDispatch** resultContext) override;
    // IFeaturesSupported
    HRESULT FeatureSupported(BSTR featureName, LONG* supported) override;
    // IZentroviaFileAnalyzer
    HRESULT AnalyzeFile(BSTR fileName, IDispatch* translationSrc,
                        IDispatch** docTypeObject) override;
    // IDictionaryBrowsingFinder: answers E_NOTIMPL until the server has its dictionary
    // browsing.
    HRESULT GetDictionaryBrowsingInterface(IDispatch* translationPreferneces,
                                           IDispatch** result) override;

    // ITMAEditing: engine refusals come back in errCode (1: already reported) with S_OK.
    HRESULT GetErrorMessage(int errCode, BSTR* errMsg) override;
    HRESULT GetDictionariesList(VARIANT* varDicts, int* errCode) override;
    HRESULT CreateDictionary(BSTR dictName, int* errCode) override;
    HRESULT RemoveDictionary(BSTR dictName, int* errCode) override;
    HRESULT Import(BSTR dictName, BSTR importFile, BSTR errLogFile, IDispatch* dispProgress,
                   int* errCode) override;
    HRESULT Export(BSTR dictName, BSTR exportFile, int dumpFormat, int* dumpItems,
                   int* errCode) override;
    HRESULT AddEntry(BSTR dictName, BSTR srcText, BSTR trgText, int* errCode) override;
    HRESULT DelEntry(BSTR dictName, BSTR srcText, BSTR trgText, int* errCode) override;
    HRESULT FindSimilarSentences(BSTR srcText, int nMinSim, int nMax, VARIANT* varDictNames,
                                 VARIANT* varSims, VARIANT* varSimSrcs, VARIANT* varSimTgts,
                                 int* errCode) override;
    HRESULT MakeTargetBySim(BSTR srcText, BSTR srcSimText, BSTR trgSimText, BSTR* trgText,
                            int* errCode) override;
    HRESULT GetFullPath(BSTR fname, BSTR* fullpath, int* errCode) override;

    // IZTDictionaryInformation
    HRESULT GetErrorMessage(int errCode, BSTR UILanguage, BSTR* errMsg) override;
    HRESULT GetAvailableDictionaries(LONG typeDict, VARIANT* varMangledNameDicts,
                                     int* errCode) override;
    HRESULT CreateDictionary(LONG typeDict, BSTR dictName, int* errCode) override;
    HRESULT DeleteDictionary(LONG typeDict, BSTR dictName, int* errCode) override;
    HRESULT RenameDictionary(LONG typeDict, BSTR dictNewName, BSTR dictOldName,
                             int* errCode) override;
    HRESULT GetDictionaryFilePath(LONG typeDict, BSTR dictName, BSTR* bstrFullPath) override;
    HRESULT GetDictionaryMangledName(LONG typeDict, BSTR dictName, BSTR* bstrMangledName) override;
    HRESULT LimitNewFileName(LONG typeDict, int* nLimit) override;
    HRESULT IsValidNewFileName(LONG typeDict, BSTR prettyName, int* errCode) override;

    // The data-file operations behind CreateDictionary and DeleteDictionary.
    virtual HRESULT CreateUserDictionaryFile(BSTR dictName, int* errCode);
    virtual HRESULT DeleteUserDictionaryFile(BSTR dictName, int* errCode);
    virtual HRESULT CreateTranslationMemoryFile(BSTR dictName, int* errCode);
    virtual HRESULT DeleteTranslationMemoryFile(BSTR dictName, int* errCode);
    virtual HRESULT CreateLearningData(BSTR dictName, int* errCode);
    virtual HRESULT DeleteLearningData(BSTR dictName, int* errCode);
    virtual HRESULT CreateSEFFile(BSTR dictName, int* errCode);
    virtual HRESULT DeleteSEFFile(BSTR dictName, int* errCode);
    virtual HRESULT CreatePreEditFile(BSTR dictName, int* errCode);
    virtual HRESULT DeletePreEditFile(BSTR dictName, int* errCode);
    virtual HRESULT CreatePostEditFile(BSTR dictName, int* errCode);
    virtual HRESULT DeletePostEditFile(BSTR dictName, int* errCode);

    // ISupportErrorInfo
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

  private:
    // The preferences, made from the defaults when there are none.
    ComPtr<IDispatch> EnsurePreferences();
    ComPtr<IDispatch> ErrorCallback() const;
    // A clone of the preferences whose dictionaries are the names only.
    ComPtr<IDispatch> CloneStyleWithDictionaries(const std::vector<std::u16string>& names);
    // Runs an engine operation with the code-page check first and errCode as the result.
    template <typename Work>
    HRESULT EngineOperation(int* errCode, Work&& work);
    HRESULT UserDictionaryOperation(BSTR dictName, int* errCode, bool create, bool learning);
    HRESULT ConditionFileOperation(LONG kind, bool create, BSTR dictName, int* errCode);
    // name + suffix made a mangled name, or nothing for a built-in dictionary.
    std::vector<std::u16string> FilterOutBuiltInDictionaries(
        const std::vector<std::u16string>& names, std::u16string_view suffix) const;

    ModuleLockHolder moduleLock_{EngineModuleLock()};
    mutable std::mutex lock_;  // guards the two references below
    ComPtr<IDispatch> preferences_;
    ComPtr<IDispatch> errorInterface_;
    std::vector<std::u16string> defaultDictionaries_;
    std::vector<std::u16string> builtInDictionaries_;
    std::vector<std::u16string> technicalDictionaryNames_;
    std::vector<std::u16string> technicalDictionaryValues_;
    std::atomic<int> lastValidationError_{0};
    // Runs Translate's translations; the first member to go, so that none outlives the rest.
    TranslationWorker worker_;
};

// The defaults of a new style of this engine, written into the preference object.
void BuildJEDefaultPreferences(IDispatch* preferences,
                               const std::vector<std::u16string>& defaultDictionaries);

// The lines of "Default.ztinf" in the engine's folder, read once per process.
const std::vector<std::u16string>& JEDefaultDictionaries();
// "TechDicts.ztinf": upper-cased names and their files, split at the first TAB.
struct TechnicalDictionaryList {
    std::vector<std::u16string> names, values;
};
const TechnicalDictionaryList& JETechnicalDictionaries();

// 0, or why a new user dictionary or memory name is refused (a character other than
// A-Z, 0-9 and "_": 0x20000000; "_" at either end: 0x20000001).
int ValidateNewFileName(std::u16string_view name);

}  // namespace je

ComPtr<IClassFactory> MakeJETranslationEngineClassObject();
