/*
 * Connects the engine-suite owner to the translation editor's preference file and alerts. Choices
 * are written straight to the preference store, and no engine is touched. Validation failures
 * leave as exceptions, while engine errors handed to this class are shown to the user.
 */
#include "framework/ui/ta_engine_suite_owner.h"

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/alert_dialogs.h"
#include "platform/com/hresult_error.h"

void TAEngineSuiteOwner::SetCurrentLanguagePair(const std::string& pair) {
    // Without a store the choice is not recorded, and the caller is not told.
    if (RegistryInterface* store = GetPreferenceStore())
        store->WriteString(kCurrentLanguagePairValue, pair);
}

void TAEngineSuiteOwner::SetCurrentOptionName(const std::string& pair, const std::string& style) {
    if (RegistryInterface* store = GetPreferenceStore())
        store->WriteString((kCurrentOptionNamePrefix + pair).c_str(), style);
}

bool TAEngineSuiteOwner::EditPreferences(const std::string&,
                                         const TranslationEngineSpecRef& specification, IDispatch*,
                                         QWidget*) {
    if (specification.IsEmpty()) return false;
    // Running the editor over the window comes with the editor's options commands; until then
    // an engine that has one is reported as unchanged.
    GetPreferencesEditorForSpec(specification);
    return false;
}

std::unique_ptr<RegistryInterface> TAEngineSuiteOwner::CreatePreferenceStore() {
    // Each call makes a new object, which the caller owns.
    return std::make_unique<TranslatorAssistantPrefFile>();
}

void TAEngineSuiteOwner::ValidatePreferences(IDispatch* preferences) {
    const ComPtr<ITranslationPreferences2> validated =
        ComPtr<IDispatch>(preferences).As<ITranslationPreferences2>();
    // The conversion comes back empty when the object lacks the interface, so this test must
    // precede the call.
    if (!validated) throw HResultError(E_NOINTERFACE);
    check_hr(validated->Validate(nullptr));
}

void TAEngineSuiteOwner::ShowEngineError(const std::string& text) {
    DoAlert(kAlertError, text, std::string());
}
