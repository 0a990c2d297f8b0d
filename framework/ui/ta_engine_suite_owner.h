// TAEngineSuiteOwner: the translation editor's engine-suite owner. It keeps the language pair and
// the style names in the editor's "Application Preferences", validates preferences and reports
// engine failures as alerts. The new-document settings embed one; choosing there only records
// the choice (the engine switch belongs to a document).
#pragma once

#include "framework/engine_suite_owner.h"

class TAEngineSuiteOwner : public TranslationEngineSuiteOwner {
  public:
    TAEngineSuiteOwner() = default;

    // Records the pair, and the style of a pair; nothing else.
    void SetCurrentLanguagePair(const std::string& pair) override;
    void SetCurrentOptionName(const std::string& pair, const std::string& style) override;
    // False without a specification; an engine without a style editor throws
    // TranslationPreferencesCreationError_NotSupported.
    bool EditPreferences(const std::string& title, const TranslationEngineSpecRef& specification,
                         IDispatch* preferences, QWidget* parent) override;
    std::unique_ptr<RegistryInterface> CreatePreferenceStore() override;
    // Asks the preferences to validate themselves; E_NOINTERFACE for an object that is no
    // preferences, and the failing HRESULT.
    void ValidatePreferences(IDispatch* preferences) override;

  protected:
    void ShowEngineError(const std::string& text) override;
};
