// TranslationEngine: the one class clients create. One object serves one
// client: it holds the client's translation preferences and error callback,
// describes the engine, and manages the engine's data files.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine-server/frame/engine_data_files.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_module.h"
#include "engine-server/server/translation_worker.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comobject.h"
#include "platform/com/dual_interface.h"
#include "platform/com/errorinfo.h"

// errCode values of the dictionary information interface that are not system error codes.
inline constexpr int kListDictionariesFailed = 0x20000000;
inline constexpr int kCreateUserDictionaryFailed = 0x20000001;

class TranslationEngine final
    : public ComObject<DualInterface<TranslationEngine, ITranslationEngine3>,
                       DualInterface<TranslationEngine, IAlternateWord3>,
                       DualInterface<TranslationEngine, IAlternateTranslation2>,
                       DualInterface<TranslationEngine, IScanForUndefinedWords>,
                       DualInterface<TranslationEngine, IPOSSettingRegistry>,
                       DualInterface<TranslationEngine, IFinePOSInfo>,
                       DualInterface<TranslationEngine, ISentenceEndFinder3>,
                       DualInterface<TranslationEngine, IFeaturesSupported>,
                       DualInterface<TranslationEngine, ITranslationContextProducer>,
                       DualInterface<TranslationEngine, IZentroviaFileAnalyzer>,
                       DualInterface<TranslationEngine, IDictionaryBrowsingFinder>,
                       DualInterface<TranslationEngine, ITokenInfo>,
                       DualInterface<TranslationEngine, ITMAEditing>,
                       DualInterface<TranslationEngine, IZTDictionaryInformation>,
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
    HRESULT Translate(BSTR sourceText, BSTR* translatedText) override;
    HRESULT TranslateOneSentence(BSTR sourceText, BSTR* translatedText) override;
    HRESULT StartTranslation(IDispatch* translationSource, IDispatch* translationSink,
                             IDispatch* translationProgress, IDispatch* startContext,
                             IDispatch** backgroundTranslation) override;

    // IAlternateWord3
    HRESULT GenerateAlternateWords(BSTR origSrcSentence, UINT srcWordStart, UINT srcWordEnd,
                                   UINT srcPOS, BSTR trgWord, UINT trgPOS, UINT dictWordLen,
                                   IDispatch** alternateWordsInfo) override;
    // IAlternateTranslation2
    HRESULT GenerateAlternates(IDispatch* translationSrc, IDispatch* translationSink,
                               IDispatch* translationContext, UINT maxAlternates, UINT selStart,
                               UINT selEnd, IDispatch* ErrorInterface) override;
    // IScanForUndefinedWords
    HRESULT GetNextUndefinedWord(IUnknown* translationSrc, UINT* wordOffset, UINT* wordLen,
                                 IUnknown* ErrorInterface) override;
    HRESULT GuessPossibleMisspellings(BSTR srcWord, VARIANT* suggestions) override;
    // IPOSSettingRegistry
    HRESULT GetSettablePOSNames(VARIANT* posNames) override;
    HRESULT AdjustPOSes(BSTR sentenceText, VARIANT* posSettingsArray_Start,
                        VARIANT* posSettingsArray_Length, VARIANT* posSettingsArray_POS) override;
    // IFinePOSInfo
    HRESULT GetHighLevelPOSName(UINT fineSrcPosID, BSTR* name) override;
    // ISentenceEndFinder3
    HRESULT FindNextEnd(IDispatch* translationSource, UINT startFrom, IDispatch* ErrorInterface,
                        UINT* sentenceEnd) override;
    HRESULT FindNextEndsTimed(IDispatch* translationSource, UINT startFrom,
                              IDispatch* ErrorInterface, UINT millisec,
                              VARIANT* sentenceEnds) override;
    // IFeaturesSupported
    HRESULT FeatureSupported(BSTR featureName, LONG* supported) override;
    // ITranslationContextProducer
    HRESULT HasContext(LONG* result) override;
    HRESULT BuildContext(IDispatch* initialContext, IDispatch* translationSource,
                         IDispatch** resultContext) override;
    // IZentroviaFileAnalyzer
    HRESULT AnalyzeFile(BSTR fileName, IDispatch* translationSrc,
                        IDispatch** docTypeObject) override;
    // IDictionaryBrowsingFinder
    HRESULT GetDictionaryBrowsingInterface(IDispatch* translationPreferneces,
                                           IDispatch** result) override;
    // ITokenInfo
    HRESULT GetEngineTokens(IDispatch* dispPref, BSTR bstrText, VARIANT* varTokenIDs,
                            VARIANT* varTokenTexts) override;
    HRESULT GetSimpleTokens(BSTR bstrText, VARIANT* varTokenIDs, VARIANT* varTokenTexts) override;

    // ITMAEditing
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

    // ISupportErrorInfo
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

    // Translate's work: a background translation over an in-memory source and sink, waited for.
    // A translation that failed returns its failure (after reporting it to the error callback).
    virtual HRESULT TranslateSynchronously(BSTR sourceText, IDispatch* startContext,
                                           BSTR* translatedText);

    // The data-file operations behind CreateDictionary and DeleteDictionary.
    HRESULT CreateUserDictionaryFile(BSTR dictName, int* errCode);
    HRESULT DeleteUserDictionaryFile(BSTR dictName, int* errCode);
    HRESULT CreateLearningData(BSTR dictName, int* errCode);
    HRESULT DeleteLearningData(BSTR dictName, int* errCode);
    HRESULT CreateSEFFile(BSTR dictName, int* errCode);
    HRESULT DeleteSEFFile(BSTR dictName, int* errCode);
    HRESULT CreatePreEditFile(BSTR dictName, int* errCode);
    HRESULT DeletePreEditFile(BSTR dictName, int* errCode);
    HRESULT CreatePostEditFile(BSTR dictName, int* errCode);
    HRESULT DeletePostEditFile(BSTR dictName, int* errCode);

    // The name under which styles and dictionary lists know a dictionary.
    std::u16string MakeMangledDictionaryName(std::u16string_view name,
                                             std::u16string_view suffix) const;

  private:
    // The preference object, made from the defaults when there is none yet.
    HRESULT EnsurePreferences(ComPtr<IDispatch>& prefs);
    ComPtr<IDispatch> ErrorCallback() const;
    HRESULT ConditionFileOperation(LONG kind, bool create, BSTR dictName, int* errCode);

    ModuleLockHolder moduleLock_{EngineModuleLock()};
    mutable std::mutex lock_;  // guards the two references below
    ComPtr<IDispatch> preferences_;
    ComPtr<IDispatch> errorInterface_;

    std::vector<std::u16string> builtInDictionaries_;
    std::vector<std::u16string> defaultDictionaries_;
    std::vector<std::u16string> technicalDictionaryFiles_;
    std::vector<std::u16string> technicalDictionaryNames_;

    EngineDataFolders folders_;
    EngineDataFiles files_{folders_};
    // Runs the synchronous translations; last, so that it ends first.
    TranslationWorker worker_;
};
