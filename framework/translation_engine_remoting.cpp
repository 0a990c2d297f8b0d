#include "framework/translation_engine_remoting.h"

#include <mutex>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/remote_interface.h"

// Each interface's methods in slot order: name, parameter count, mask of
// the [in, out] pointer parameters.
#define ZT_ITranslationError_METHODS(M) M(LogError, 7, 0)
#define ZT_ITranslationPreferences2_METHODS(M) \
    M(get_Preference, 2, 0)                    \
    M(put_Preference, 2, 0)                    \
    M(ClearPreference, 1, 0)                   \
    M(ClearAllPreferences, 0, 0)               \
    M(get_PreferenceTags, 1, 0)                \
    M(get_ChangeCount, 1, 0)                   \
    M(IncrementChangeCount, 0, 0)              \
    M(Clone, 1, 0)                             \
    M(MergeInPreferences, 1, 0)                \
    M(Validate, 1, 0)                          \
    M(ValidateDictionary, 2, 0)                \
    M(get_DictionarySuffixes, 1, 0)            \
    M(IsSystemDictionaryName, 2, 0)            \
    M(IsTechnicalDictionaryName, 2, 0)         \
    M(IsUserDictionaryName, 2, 0)              \
    M(IsTMADictionaryName, 2, 0)               \
    M(IsSEFDictionaryName, 2, 0)               \
    M(IsPreEditDictionaryName, 2, 0)           \
    M(IsPostEditDictionaryName, 2, 0)
#define ZT_IUDValidationErrorDetails_METHODS(M) \
    M(get_FieldCode, 1, 0)                      \
    M(put_FieldCode, 1, 0)                      \
    M(get_WhichInflection, 1, 0)                \
    M(put_WhichInflection, 1, 0)                \
    M(get_MiscData, 1, 0)                       \
    M(put_MiscData, 1, 0)                       \
    M(get_WhichEntry, 1, 0)                     \
    M(put_WhichEntry, 1, 0)
#define ZT_IUDValidationErrorDetails2_METHODS(M)                           \
    ZT_IUDValidationErrorDetails_METHODS(M) M(get_UILanguageMessage, 2, 0) \
        M(put_UILanguageMessage, 2, 0)
#define ZT_ITranslationSource_METHODS(M) M(ReadCharacters, 1, 0)
#define ZT_IPOSSettingTranslationSource_METHODS(M) M(ReadSentence, 4, 0)
#define ZT_ITranslationSink_METHODS(M) M(WriteCharacters, 1, 0)
#define ZT_IFancyTranslationSink_METHODS(M) M(WriteSentence, 12, 0)
#define ZT_ISimpleTranslationProgress_METHODS(M) \
    M(get_NotificationFrequency, 1, 0)           \
    M(NoteBytesProcessed, 1, 0)                  \
    M(Done, 1, 0)
#define ZT_ITranslationEngine3_METHODS(M)       \
    M(get_TranslationEngineSpecification, 1, 0) \
    M(ShallowClone, 1, 0)                       \
    M(get_Preferences, 1, 0)                    \
    M(put_Preferences, 1, 0)                    \
    M(get_ErrorInterface, 1, 0)                 \
    M(put_ErrorInterface, 1, 0)                 \
    M(GetDefaultPreferences, 1, 0)              \
    M(Translate, 2, 0)                          \
    M(TranslateOneSentence, 2, 0)               \
    M(StartTranslation, 5, 0)
#define ZT_IAlternateWord3_METHODS(M) M(GenerateAlternateWords, 8, 0)
#define ZT_IAlternateTranslation2_METHODS(M) M(GenerateAlternates, 7, 0)
#define ZT_IScanForUndefinedWords_METHODS(M) \
    M(GetNextUndefinedWord, 4, 0)            \
    M(GuessPossibleMisspellings, 2, 0)
#define ZT_IPOSSettingRegistry_METHODS(M) \
    M(GetSettablePOSNames, 1, 0)          \
    M(AdjustPOSes, 4, 0xE)
#define ZT_IFinePOSInfo_METHODS(M) M(GetHighLevelPOSName, 2, 0)
#define ZT_ISentenceEndFinder3_METHODS(M) \
    M(FindNextEnd, 4, 0)                  \
    M(FindNextEndsTimed, 5, 0)
#define ZT_IFeaturesSupported_METHODS(M) M(FeatureSupported, 2, 0)
#define ZT_ITranslationContextProducer_METHODS(M) \
    M(HasContext, 1, 0)                           \
    M(BuildContext, 3, 0)
#define ZT_IZentroviaFileAnalyzer_METHODS(M) M(AnalyzeFile, 3, 0)
#define ZT_IDictionaryBrowsingFinder_METHODS(M) M(GetDictionaryBrowsingInterface, 2, 0)
#define ZT_IBackgroundTranslation2_METHODS(M) \
    M(Terminate, 0, 0)                        \
    M(get_Progress, 1, 0)                     \
    M(get_Running, 1, 0)                      \
    M(Start, 6, 0)                            \
    M(get_TranslationContextResult, 1, 0)
#define ZT_ITranslationContext_METHODS(M)
#define ZT_IStringArrayTranslationContext_METHODS(M) \
    M(GetStringCount, 1, 0)                          \
    M(GetString, 2, 0)
#define ZT_IZentroviaSGMLDocument_METHODS(M) M(GetDocType, 1, 0)
#define ZT_ITokenInfo_METHODS(M) \
    M(GetEngineTokens, 4, 0)     \
    M(GetSimpleTokens, 3, 0)
#define ZT_ITMAEditing_METHODS(M) \
    M(GetErrorMessage, 2, 0)      \
    M(GetDictionariesList, 2, 0)  \
    M(CreateDictionary, 2, 0)     \
    M(RemoveDictionary, 2, 0)     \
    M(Import, 5, 0)               \
    M(Export, 5, 0)               \
    M(AddEntry, 4, 0)             \
    M(DelEntry, 4, 0)             \
    M(FindSimilarSentences, 8, 0) \
    M(MakeTargetBySim, 5, 0)      \
    M(GetFullPath, 3, 0)
#define ZT_IZTDictionaryInformation_METHODS(M) \
    M(GetErrorMessage, 3, 0)                   \
    M(GetAvailableDictionaries, 3, 0)          \
    M(CreateDictionary, 3, 0)                  \
    M(DeleteDictionary, 3, 0)                  \
    M(RenameDictionary, 4, 0)                  \
    M(GetDictionaryFilePath, 3, 0)             \
    M(GetDictionaryMangledName, 3, 0)          \
    M(LimitNewFileName, 2, 0)                  \
    M(IsValidNewFileName, 3, 0)
#define ZT_ITranslationEngineSpecification_METHODS(M) \
    M(get_FullName, 1, 0)                             \
    M(get_VersionIndependentFullName, 1, 0)           \
    M(get_FamilyName, 1, 0)                           \
    M(get_MajorVersionName, 1, 0)                     \
    M(get_DetailedVersionInfo, 1, 0)                  \
    M(get_LanguagePair, 1, 0)                         \
    M(get_SourceLanguage, 1, 0)                       \
    M(get_TargetLanguage, 1, 0)                       \
    M(get_TranslationEngineProgID, 1, 0)              \
    M(get_PreferencesEditorProgID, 1, 0)              \
    M(get_DictionaryBrowserProgID, 1, 0)              \
    M(get_UserDictionaryEditorProgID, 1, 0)           \
    M(get_TMAEditorProgID, 1, 0)                      \
    M(get_FuzzyMatchEditorProgID, 1, 0)               \
    M(GetRemoteTranslationEngine, 1, 0)
#define ZT_IDictionaryNameInfo_METHODS(M) \
    M(GetPrettySystemDictName, 3, 0)      \
    M(GetPrettyUserDictName, 3, 0)        \
    M(GetPrettyUserTMAName, 3, 0)         \
    M(GetPrettyTechDictName, 3, 0)        \
    M(GetPrettySEFDictName, 3, 0)         \
    M(GetPrettyPreDictName, 3, 0)         \
    M(GetPrettyPostDictName, 3, 0)

// Every interface of the family, for the declarations and the registration.
#define ZT_ENGINE_FAMILY_INTERFACES(X) \
    X(ITranslationError)               \
    X(ITranslationPreferences2)        \
    X(IUDValidationErrorDetails)       \
    X(IUDValidationErrorDetails2)      \
    X(ITranslationSource)              \
    X(IPOSSettingTranslationSource)    \
    X(ITranslationSink)                \
    X(IFancyTranslationSink)           \
    X(ISimpleTranslationProgress)      \
    X(ITranslationEngine3)             \
    X(IAlternateWord3)                 \
    X(IAlternateTranslation2)          \
    X(IScanForUndefinedWords)          \
    X(IPOSSettingRegistry)             \
    X(IFinePOSInfo)                    \
    X(ISentenceEndFinder3)             \
    X(IFeaturesSupported)              \
    X(ITranslationContextProducer)     \
    X(IZentroviaFileAnalyzer)          \
    X(IDictionaryBrowsingFinder)       \
    X(IBackgroundTranslation2)         \
    X(ITranslationContext)             \
    X(IStringArrayTranslationContext)  \
    X(IZentroviaSGMLDocument)          \
    X(ITokenInfo)                      \
    X(ITMAEditing)                     \
    X(IZTDictionaryInformation)        \
    X(ITranslationEngineSpecification) \
    X(IDictionaryNameInfo)

namespace {
#define ZT_DESCRIBE(Itf) ZT_REMOTE_INTERFACE(Itf, ZT_##Itf##_METHODS)
ZT_ENGINE_FAMILY_INTERFACES(ZT_DESCRIBE)
#undef ZT_DESCRIBE
}  // namespace

void RegisterTranslationEngineRemoting() {
    static std::once_flag registered;
    std::call_once(registered, [] {
#define ZT_REGISTER(Itf) Register##Itf##Remoting();
        ZT_ENGINE_FAMILY_INTERFACES(ZT_REGISTER)
#undef ZT_REGISTER
    });
}
