// The English-to-Japanese engine's class and the interfaces its clients call,
// in the slot order of their interface tables.
#pragma once

#include "framework/translation_engine_interfaces.h"

// {91680970-0E12-4347-A301-A067E21EB5F4}
inline constexpr CLSID CLSID_TranslationEngine{
    0x91680970, 0x0E12, 0x4347, {0xA3, 0x01, 0xA0, 0x67, 0xE2, 0x1E, 0xB5, 0xF4}};

// EngineFamilyIID makes an identity from one number, and clients find an interface by that
// identity, so the number of an existing interface must stay as it is. The numbers in this list
// all differ; a new interface needs one that is neither here nor 0x2C, which
// IID_ICachedTarnicPrefs uses.
inline constexpr IID IID_ITranslationEngine3 = EngineFamilyIID(0x7B);
inline constexpr IID IID_IAlternateWord3 = EngineFamilyIID(0x27);
inline constexpr IID IID_IAlternateTranslation2 = EngineFamilyIID(0x24);
inline constexpr IID IID_IScanForUndefinedWords = EngineFamilyIID(0x69);
inline constexpr IID IID_IPOSSettingRegistry = EngineFamilyIID(0x5F);
inline constexpr IID IID_IFinePOSInfo = EngineFamilyIID(0x4E);
inline constexpr IID IID_ISentenceEndFinder3 = EngineFamilyIID(0x6E);
inline constexpr IID IID_IFeaturesSupported = EngineFamilyIID(0x4C);
inline constexpr IID IID_ITranslationContextProducer = EngineFamilyIID(0x78);
inline constexpr IID IID_IZentroviaFileAnalyzer = EngineFamilyIID(0x59);
inline constexpr IID IID_IDictionaryBrowsingFinder = EngineFamilyIID(0x41);
inline constexpr IID IID_ITokenInfo = EngineFamilyIID(0x9B);
inline constexpr IID IID_ITMAEditing = EngineFamilyIID(0x73);
inline constexpr IID IID_IZTDictionaryInformation = EngineFamilyIID(0x5B);
inline constexpr IID IID_ITranslationEngineSpecification = EngineFamilyIID(0x7F);
inline constexpr IID IID_IDictionaryNameInfo = EngineFamilyIID(0x4A);
inline constexpr IID IID_IBackgroundTranslation2 = EngineFamilyIID(0x2B);
inline constexpr IID IID_ISimpleTranslationProgress = EngineFamilyIID(0x70);
inline constexpr IID IID_ITranslationSource = EngineFamilyIID(0x84);
inline constexpr IID IID_ITranslationSink = EngineFamilyIID(0x83);
inline constexpr IID IID_IFancyTranslationSink = EngineFamilyIID(0x4B);
inline constexpr IID IID_IPOSSettingTranslationSource = EngineFamilyIID(0x60);
inline constexpr IID IID_ITranslationContext = EngineFamilyIID(0x77);
inline constexpr IID IID_IStringArrayTranslationContext = EngineFamilyIID(0x71);
inline constexpr IID IID_IAlternateWordsInfo2 = EngineFamilyIID(0x29);
inline constexpr IID IID_IZentroviaSGMLDocument = EngineFamilyIID(0x5A);

// Declares the interface's identity; each interface below is a dual one.
#define ZT_DUAL_INTERFACE(name)       \
    using base_interface = IDispatch; \
    static constexpr const IID& iid = IID_##name;

// Slots follow the order of declaration, after the three of IUnknown and the four of IDispatch:
// counted from 0, get_TranslationEngineSpecification is slot 7, ShallowClone 8 and
// StartTranslation 16. Adding, removing or moving a method shifts the slots behind it, and a
// client built against the former table would then call the wrong method. The same holds for the
// interfaces below.
struct ITranslationEngine3 : IDispatch {
    // The macro pastes this name behind IID_, so it must be the struct's own: the name of another
    // interface would compile and give this one the wrong identity.
    ZT_DUAL_INTERFACE(ITranslationEngine3)
    virtual HRESULT get_TranslationEngineSpecification(IDispatch** spec) = 0;
    // Objects leave as IDispatch, so a client has to query them for the interface it wants. By
    // COM's rules the pointer handed out carries a reference that the caller releases.
    virtual HRESULT ShallowClone(IDispatch** copiedEngine) = 0;
    virtual HRESULT get_Preferences(IDispatch** prefs) = 0;
    virtual HRESULT put_Preferences(IDispatch* prefs) = 0;
    virtual HRESULT get_ErrorInterface(IDispatch** ErrorInterface) = 0;
    virtual HRESULT put_ErrorInterface(IDispatch* ErrorInterface) = 0;
    virtual HRESULT GetDefaultPreferences(IDispatch** prefs) = 0;
    // By COM's rules the caller frees the returned BSTR with SysFreeString and also keeps
    // ownership of the one it passes in. This goes for the other BSTR parameters in this header
    // too.
    virtual HRESULT Translate(BSTR sourceText, BSTR* translatedText) = 0;
    virtual HRESULT TranslateOneSentence(BSTR sourceText, BSTR* translatedText) = 0;
    // Unlike Translate, this takes no text: source and sink are objects, and what comes back is an
    // object too. The four input objects share one type, so the compiler does not notice two of
    // them swapped.
    virtual HRESULT StartTranslation(IDispatch* translationSource, IDispatch* translationSink,
                                     IDispatch* translationProgress, IDispatch* startContext,
                                     IDispatch** backgroundTranslation) = 0;

  protected:
    // Protected, so that no client can delete an object through an interface pointer; its life is
    // ruled by AddRef and Release. It is not virtual, because a virtual destructor would take up
    // room in the interface table and shift the slots of derived interfaces.
    ~ITranslationEngine3() = default;
};

// The source word is given by its place in the sentence, the target word as text. Five arguments
// are plain UINTs, three of them side by side, so a wrong order compiles without a warning.
struct IAlternateWord3 : IDispatch {
    ZT_DUAL_INTERFACE(IAlternateWord3)
    virtual HRESULT GenerateAlternateWords(BSTR origSrcSentence, UINT srcWordStart, UINT srcWordEnd,
                                           UINT srcPOS, BSTR trgWord, UINT trgPOS, UINT dictWordLen,
                                           IDispatch** alternateWordsInfo) = 0;

  protected:
    ~IAlternateWord3() = default;
};

// No parameter hands a result back, so the alternates can reach the caller only through the
// objects it passes in.
struct IAlternateTranslation2 : IDispatch {
    ZT_DUAL_INTERFACE(IAlternateTranslation2)
    virtual HRESULT GenerateAlternates(IDispatch* translationSrc, IDispatch* translationSink,
                                       IDispatch* translationContext, UINT maxAlternates,
                                       UINT selStart, UINT selEnd, IDispatch* ErrorInterface) = 0;

  protected:
    ~IAlternateTranslation2() = default;
};

// Source and error log come in as IUnknown here, not as IDispatch as in most of the other
// interfaces, so an implementation must query them before it can call anything beyond the three
// basic methods.
struct IScanForUndefinedWords : IDispatch {
    ZT_DUAL_INTERFACE(IScanForUndefinedWords)
    virtual HRESULT GetNextUndefinedWord(IUnknown* translationSrc, UINT* wordOffset, UINT* wordLen,
                                         IUnknown* ErrorInterface) = 0;
    virtual HRESULT GuessPossibleMisspellings(BSTR srcWord, VARIANT* suggestions) = 0;

  protected:
    ~IScanForUndefinedWords() = default;
};

struct IPOSSettingRegistry : IDispatch {
    ZT_DUAL_INTERFACE(IPOSSettingRegistry)
    virtual HRESULT GetSettablePOSNames(VARIANT* posNames) = 0;
    // The result is spread over three VARIANTs of the same type, in the order start, length, POS;
    // only their position in the call tells them apart.
    virtual HRESULT AdjustPOSes(BSTR sentenceText, VARIANT* posSettingsArray_Start,
                                VARIANT* posSettingsArray_Length,
                                VARIANT* posSettingsArray_POS) = 0;

  protected:
    ~IPOSSettingRegistry() = default;
};

// Turns a numeric id into a name; the id travels as a plain UINT, so the type does not keep it
// apart from other numbers.
struct IFinePOSInfo : IDispatch {
    ZT_DUAL_INTERFACE(IFinePOSInfo)
    virtual HRESULT GetHighLevelPOSName(UINT fineSrcPosID, BSTR* name) = 0;

  protected:
    ~IFinePOSInfo() = default;
};

struct ISentenceEndFinder3 : IDispatch {
    ZT_DUAL_INTERFACE(ISentenceEndFinder3)
    virtual HRESULT FindNextEnd(IDispatch* translationSource, UINT startFrom,
                                IDispatch* ErrorInterface, UINT* sentenceEnd) = 0;
    // Where FindNextEnd gives back one number, this gives a VARIANT, which can hold several ends.
    // The time limit stands before the output and has the same type as startFrom.
    virtual HRESULT FindNextEndsTimed(IDispatch* translationSource, UINT startFrom,
                                      IDispatch* ErrorInterface, UINT millisec,
                                      VARIANT* sentenceEnds) = 0;

  protected:
    ~ISentenceEndFinder3() = default;
};

// Features are asked for by name, so a new one needs no new slot in the table. The answer is a
// LONG, which has a fixed size on Windows and can be passed through Automation, unlike a C++ bool.
struct IFeaturesSupported : IDispatch {
    ZT_DUAL_INTERFACE(IFeaturesSupported)
    virtual HRESULT FeatureSupported(BSTR featureName, LONG* supported) = 0;

  protected:
    ~IFeaturesSupported() = default;
};

struct ITranslationContextProducer : IDispatch {
    ZT_DUAL_INTERFACE(ITranslationContextProducer)
    virtual HRESULT HasContext(LONG* result) = 0;
    // A context goes in and a separate one comes out, so a caller can feed the result of one call
    // to the next as its initialContext.
    virtual HRESULT BuildContext(IDispatch* initialContext, IDispatch* translationSource,
                                 IDispatch** resultContext) = 0;

  protected:
    ~ITranslationContextProducer() = default;
};

// The file is named by a string while its text source is an object; the answer is again an object
// to be queried.
struct IZentroviaFileAnalyzer : IDispatch {
    ZT_DUAL_INTERFACE(IZentroviaFileAnalyzer)
    virtual HRESULT AnalyzeFile(BSTR fileName, IDispatch* translationSrc,
                                IDispatch** docTypeObject) = 0;

  protected:
    ~IZentroviaFileAnalyzer() = default;
};

// One step of indirection: the client passes preferences and gets the browsing object back,
// instead of creating that object itself.
struct IDictionaryBrowsingFinder : IDispatch {
    ZT_DUAL_INTERFACE(IDictionaryBrowsingFinder)
    virtual HRESULT GetDictionaryBrowsingInterface(IDispatch* translationPreferneces,
                                                   IDispatch** result) = 0;

  protected:
    ~IDictionaryBrowsingFinder() = default;
};

// Both methods split their answer into ids and texts, in that order. Only GetEngineTokens takes a
// preferences object, so only its answer can depend on a translation style passed by the caller.
struct ITokenInfo : IDispatch {
    ZT_DUAL_INTERFACE(ITokenInfo)
    virtual HRESULT GetEngineTokens(IDispatch* dispPref, BSTR bstrText, VARIANT* varTokenIDs,
                                    VARIANT* varTokenTexts) = 0;
    virtual HRESULT GetSimpleTokens(BSTR bstrText, VARIANT* varTokenIDs,
                                    VARIANT* varTokenTexts) = 0;

  protected:
    ~ITokenInfo() = default;
};

// Most methods answer twice, with the HRESULT and with a number in errCode, so a client has to
// look at both. GetErrorMessage takes such a number and has no errCode of its own.
struct ITMAEditing : IDispatch {
    ZT_DUAL_INTERFACE(ITMAEditing)
    virtual HRESULT GetErrorMessage(int errCode, BSTR* errMsg) = 0;
    virtual HRESULT GetDictionariesList(VARIANT* varDicts, int* errCode) = 0;
    virtual HRESULT CreateDictionary(BSTR dictName, int* errCode) = 0;
    virtual HRESULT RemoveDictionary(BSTR dictName, int* errCode) = 0;
    virtual HRESULT Import(BSTR dictName, BSTR importFile, BSTR errLogFile, IDispatch* dispProgress,
                           int* errCode) = 0;
    // Not the mirror image of Import: there is no log file and no progress object, but a format
    // goes in and a count comes out before errCode.
    virtual HRESULT Export(BSTR dictName, BSTR exportFile, int dumpFormat, int* dumpItems,
                           int* errCode) = 0;
    virtual HRESULT AddEntry(BSTR dictName, BSTR srcText, BSTR trgText, int* errCode) = 0;
    virtual HRESULT DelEntry(BSTR dictName, BSTR srcText, BSTR trgText, int* errCode) = 0;
    // One search fills four VARIANTs, in the order dictionary names, similarities, sources,
    // targets. nMinSim and nMax are neighbouring ints and easy to swap.
    virtual HRESULT FindSimilarSentences(BSTR srcText, int nMinSim, int nMax, VARIANT* varDictNames,
                                         VARIANT* varSims, VARIANT* varSimSrcs, VARIANT* varSimTgts,
                                         int* errCode) = 0;
    virtual HRESULT MakeTargetBySim(BSTR srcText, BSTR srcSimText, BSTR trgSimText, BSTR* trgText,
                                    int* errCode) = 0;
    virtual HRESULT GetFullPath(BSTR fname, BSTR* fullpath, int* errCode) = 0;

  protected:
    ~ITMAEditing() = default;
};

// typeDict comes first wherever a dictionary is addressed, since a name alone does not say which
// kind is meant. GetErrorMessage also takes a UI language here, so it is not interchangeable with
// the method of the same name in ITMAEditing.
struct IZTDictionaryInformation : IDispatch {
    ZT_DUAL_INTERFACE(IZTDictionaryInformation)
    virtual HRESULT GetErrorMessage(int errCode, BSTR UILanguage, BSTR* errMsg) = 0;
    virtual HRESULT GetAvailableDictionaries(LONG typeDict, VARIANT* varMangledNameDicts,
                                             int* errCode) = 0;
    virtual HRESULT CreateDictionary(LONG typeDict, BSTR dictName, int* errCode) = 0;
    virtual HRESULT DeleteDictionary(LONG typeDict, BSTR dictName, int* errCode) = 0;
    // The new name stands before the old one. Both are BSTRs, so the usual old-to-new order would
    // compile and ask for the reverse renaming.
    virtual HRESULT RenameDictionary(LONG typeDict, BSTR dictNewName, BSTR dictOldName,
                                     int* errCode) = 0;
    // This method, GetDictionaryMangledName and LimitNewFileName have no errCode; the HRESULT is
    // their only sign of failure.
    virtual HRESULT GetDictionaryFilePath(LONG typeDict, BSTR dictName, BSTR* bstrFullPath) = 0;
    virtual HRESULT GetDictionaryMangledName(LONG typeDict, BSTR dictName,
                                             BSTR* bstrMangledName) = 0;
    virtual HRESULT LimitNewFileName(LONG typeDict, int* nLimit) = 0;
    virtual HRESULT IsValidNewFileName(LONG typeDict, BSTR prettyName, int* errCode) = 0;

  protected:
    ~IZTDictionaryInformation() = default;
};

// The fourteen getters have the same signature, so two of them in the wrong order would still
// compile and simply answer with each other's text.
struct ITranslationEngineSpecification : IDispatch {
    ZT_DUAL_INTERFACE(ITranslationEngineSpecification)
    virtual HRESULT get_FullName(BSTR* name) = 0;
    virtual HRESULT get_VersionIndependentFullName(BSTR* name) = 0;
    virtual HRESULT get_FamilyName(BSTR* name) = 0;
    virtual HRESULT get_MajorVersionName(BSTR* name) = 0;
    virtual HRESULT get_DetailedVersionInfo(BSTR* info) = 0;
    virtual HRESULT get_LanguagePair(BSTR* name) = 0;
    virtual HRESULT get_SourceLanguage(BSTR* name) = 0;
    virtual HRESULT get_TargetLanguage(BSTR* name) = 0;
    virtual HRESULT get_TranslationEngineProgID(BSTR* progID) = 0;
    virtual HRESULT get_PreferencesEditorProgID(BSTR* progID) = 0;
    virtual HRESULT get_DictionaryBrowserProgID(BSTR* progID) = 0;
    virtual HRESULT get_UserDictionaryEditorProgID(BSTR* progID) = 0;
    virtual HRESULT get_TMAEditorProgID(BSTR* progID) = 0;
    virtual HRESULT get_FuzzyMatchEditorProgID(BSTR* progID) = 0;
    virtual HRESULT GetRemoteTranslationEngine(IDispatch** engine) = 0;

  protected:
    ~ITranslationEngineSpecification() = default;
};

// Display names of dictionaries, answered by the translation preferences object.
struct IDictionaryNameInfo : IDispatch {
    ZT_DUAL_INTERFACE(IDictionaryNameInfo)
    virtual HRESULT GetPrettySystemDictName(BSTR bstrFile, BSTR bstrUILang,
                                            BSTR* bstrPrettyName) = 0;
    // The caller picks the dictionary's kind by picking the method; all seven take the file first
    // and the UI language second.
    virtual HRESULT GetPrettyUserDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;
    virtual HRESULT GetPrettyUserTMAName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;
    virtual HRESULT GetPrettyTechDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;
    virtual HRESULT GetPrettySEFDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;
    virtual HRESULT GetPrettyPreDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;
    virtual HRESULT GetPrettyPostDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;

  protected:
    ~IDictionaryNameInfo() = default;
};

#undef ZT_DUAL_INTERFACE
