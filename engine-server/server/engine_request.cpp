#include "engine-server/server/engine_request.h"

#include <atomic>

#include "engine-server/pipeline/gloss_test_core.h"
#include "platform/win32/codepage.h"

namespace {

std::atomic<EJAnalysisCore*> replacedCore{nullptr};

std::string Narrow(std::u16string_view text) { return Utf16ToUtf8(text); }

// The gloss session keeps what it saw for tests; here each session keeps its own record, which
// goes with it, so that nothing is shared between requests or grows with the text.
struct SessionRecord {
    GlossCoreLog record;
};

class StandInSession : private SessionRecord, public GlossSession {
  public:
    StandInSession(const EJAnalysisSettings& settings, const Dictionary_EX& dictionary)
        : GlossSession(settings, dictionary, &record, -1) {}
};

class StandInCore : public EJAnalysisCore {
  public:
    std::unique_ptr<EJAnalysisSession> NewSession(const EJAnalysisSettings& settings,
                                                  const Dictionary_EX& dictionary) override {
        return std::make_unique<StandInSession>(settings, dictionary);
    }
};

}  // namespace

EJAnalysisCore& EngineAnalysisCore() {
    if (EJAnalysisCore* core = replacedCore.load()) return *core;
    // The stand-in until the full analysis is plugged in here.
    static StandInCore standard;
    return standard;
}

void SetEngineAnalysisCore(EJAnalysisCore* core) { replacedCore.store(core); }

TranslationSettings EngineRequestSettings(const CachedTarnicPrefsGetter& getter) {
    TranslationSettings settings = getter.GetTranslationSettings();
    settings.core = &EngineAnalysisCore();
    return settings;
}

ChainPreferences EngineChainPreferences(const CachedTarnicPrefsGetter& getter) {
    ChainPreferences preferences;
    preferences.htmlInput = getter.IsHTML();
    preferences.sgmlInput = getter.IsSGML();
    preferences.handleEMailPrefixes = getter.HandleInputEMailPrefixes();
    preferences.preEditFile = Narrow(getter.GetPreEditFilePath());
    preferences.postEditFile = Narrow(getter.GetPostEditFilePath());
    return preferences;
}

std::string EngineSGMLSchemeLocation(const CachedTarnicPrefsGetter& getter) {
    return getter.IsSGML() && !getter.IsHTML() ? Narrow(getter.GetSGMLDTDURL()) : std::string();
}
