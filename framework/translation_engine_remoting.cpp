#include "framework/translation_engine_remoting.h"

#include <mutex>

#include "framework/alternate_words_info_interface.h"
#include "framework/persist_stream_remoting.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/remote_interface.h"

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
    X(IDictionaryNameInfo)             \
    X(IAlternateWordsInfo2)

namespace {
// From the member list beside each interface.
#define ZT_REMOTING(Itf) ZT_REMOTE_INTERFACE(Itf, ZT_##Itf##_MEMBERS)
ZT_ENGINE_FAMILY_INTERFACES(ZT_REMOTING)
#undef ZT_REMOTING
}  // namespace

void RegisterTranslationEngineRemoting() {
    static std::once_flag registered;
    std::call_once(registered, [] {
#define ZT_REGISTER(Itf) Register##Itf##Remoting();
        ZT_ENGINE_FAMILY_INTERFACES(ZT_REGISTER)
#undef ZT_REGISTER
        // Styles are saved into their clients' streams.
        RegisterPersistStreamRemoting();
    });
}
