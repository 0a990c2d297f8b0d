// The owner contracts of the engine and style choosers and of the engine configuration page:
// what they ask of the settings set they show and change. Each adds its operations to the one
// before, in this order.
#pragma once

#include <string>

#include "framework/engine_spec_ref.h"
#include "platform/com/comptr.h"

// The desktop half shows dialogs over it; here it is only passed on.
class QWidget;

// The engine chooser's owner.
class EngineChooserOwner {
  public:
    virtual ~EngineChooserOwner() = default;
    // A pair name such as "English to Japanese".
    virtual void GetCurrentLanguagePair(std::string& pair) = 0;
    virtual void SetCurrentLanguagePair(const std::string& pair) = 0;
    // 0 hides the pair in choosers, 1 shows it greyed, 2 shows it enabled.
    virtual int GetLanguagePairAvailability(const std::string& sourceLanguage,
                                            const std::string& targetLanguage) = 0;
};

// The style chooser's owner. Styles are internal names: empty is the default style.
class OptionChooserOwner : public EngineChooserOwner {
  public:
    // A preferences object holding the style, made for the engine.
    virtual ComPtr<IDispatch> CreatePreferencesForEngine(
        const std::string& style, const TranslationEngineSpecRef& specification) = 0;
    // Adopts and keeps the preferences as the style.
    virtual void StoreStylePreferences(const std::string& style,
                                       const TranslationEngineSpecRef& specification,
                                       IDispatch* preferences) = 0;
    // Shows the engine's style editor; true when the user accepted changes.
    virtual bool EditPreferences(const std::string& title,
                                 const TranslationEngineSpecRef& specification,
                                 IDispatch* preferences, QWidget* parent) = 0;
    virtual void GetCurrentOptionName(const std::string& pair, std::string& style) = 0;
    virtual void SetCurrentOptionName(const std::string& pair, const std::string& style) = 0;
};

// The engine configuration page's owner, which also keeps the stored styles.
class ConfigureEnginesPageOwner : public OptionChooserOwner {
  public:
    virtual void NoteEngineChanged(const TranslationEngineSpecRef& specification) = 0;
    virtual void SelectStyle(const std::string& style,
                             const TranslationEngineSpecRef& specification) = 0;
    virtual void StoreStyle(const std::string& style, const TranslationEngineSpecRef& specification,
                            IDispatch* preferences) = 0;
    virtual void RenameStyle(const std::string& oldName, const std::string& newName,
                             const TranslationEngineSpecRef& specification,
                             IDispatch* preferences) = 0;
    virtual void DeleteStyle(const std::string& style,
                             const TranslationEngineSpecRef& specification) = 0;
    virtual bool StyleExists(const TranslationEngineSpecRef& specification,
                             const std::string& style) = 0;
    // Checks preferences read from outside (a stored record, a template file) before they are
    // used or stored; a failure is thrown.
    virtual void ValidatePreferences(IDispatch* preferences) = 0;
};
