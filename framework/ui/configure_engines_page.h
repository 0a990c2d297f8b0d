// The engine configuration page: the language pair (and so the engine) with the engine chooser
// 1101 (the engine's version details in 1103), and the translation style of each pair with the
// style chooser 1102 and the buttons New 1107, Rename 1108, Delete 1109 and Edit 1106. The page
// keeps its own pair and its own style per pair, and hands them to its owner only when its
// settings are saved; for its choosers the page itself is the owner.
#pragma once

#include <map>
#include <string>

#include "framework/engine_suite_owners.h"
#include "framework/ui/engine_chooser.h"
#include "framework/ui/option_chooser.h"
#include "framework/ui/property_sheet_base.h"
#include "platform/com/comptr.h"

class QWidget;

class ConfigureEnginesPage : public PropertyPageBase, public OptionChooserOwner {
  public:
    // The settings set the page configures (framework/engine_suite_owners.h).
    using ConfigureEnginesPageOwner = ::ConfigureEnginesPageOwner;

    static constexpr int kDefaultTemplate = 214;
    // A pair holds at most this many styles, the default style included.
    static constexpr std::size_t kMaxStyles = 20;

    ConfigureEnginesPage(ConfigureEnginesPageOwner& owner, int templateId = kDefaultTemplate);

    // What the choosers see.
    void GetCurrentLanguagePair(std::string& pair) override { pair = pair_; }
    // The chooser's pick: the details and the style chooser follow the new pair.
    void SetCurrentLanguagePair(const std::string& pair) override;
    int GetLanguagePairAvailability(const std::string& sourceLanguage,
                                    const std::string& targetLanguage) override;
    ComPtr<IDispatch> CreatePreferencesForEngine(
        const std::string& style, const TranslationEngineSpecRef& specification) override;
    void StoreStylePreferences(const std::string&, const TranslationEngineSpecRef&,
                               IDispatch*) override {}
    // The owner's editor under the style's shown name; accepted changes are stored by it.
    bool EditPreferences(const std::string& style, const TranslationEngineSpecRef& specification,
                         IDispatch* preferences, QWidget* parent) override;
    // The page's style of the pair, the owner's until one is chosen.
    void GetCurrentOptionName(const std::string& pair, std::string& style) override;
    void SetCurrentOptionName(const std::string& pair, const std::string& style) override;

    // False with the duplicate-name message for a reserved name (in any letter case, shown
    // forms of the interface language included) or a stored one.
    virtual bool ValidateStyleName(const std::string& name, std::string& message);
    virtual void StoreStyle(const std::string& name, const TranslationEngineSpecRef& specification,
                            IDispatch* preferences);
    virtual void RenameStyle(const std::string& oldName, const std::string& newName,
                             const TranslationEngineSpecRef& specification, IDispatch* preferences);
    virtual void DeleteStyle(const std::string& name,
                             const TranslationEngineSpecRef& specification);
    // The template's style: a copy of the preferences with the file loaded, its dictionaries
    // checked and the owner's validation passed. Throws StyleTemplateUnreadable and the
    // validation's failure; nothing half-read comes back.
    virtual ComPtr<IDispatch> LoadStyleFile(const std::string& path, IDispatch* preferences);
    virtual void ValidateStyleDictionaries(IDispatch* preferences);

    void LoadControls() override;
    // Hands the page's pair and its style to the owner where they differ from the owner's.
    void SaveControls() override;
    void OnCommand(int id) override;

    // The page's pair.
    const std::string& ShownPair() const { return pair_; }
    // Null before the page is first shown; 1102 is missing from some templates.
    EngineChooserButton* EngineChooser() const { return engineChooser_; }
    OptionChooserButton* StyleChooser() const { return styleChooser_; }

  protected:
    ConfigureEnginesPageOwner& Owner() { return owner_; }
    // Opens the style's editor for the engine of the pair; accepted changes are adopted by the
    // owner.
    void EditStyle(const std::string& pair, const std::string& style);
    void NewStyle();
    void RenameCurrentStyle();
    void DeleteCurrentStyle();

  private:
    void UpdateDetails();
    void RefreshStyleChooser();

    ConfigureEnginesPageOwner& owner_;
    std::string pair_;
    std::map<std::string, std::string> styles_;  // by pair
    EngineChooserButton* engineChooser_ = nullptr;
    OptionChooserButton* styleChooser_ = nullptr;
};

// Puts the control in the place of a template's placeholder, which stays hidden behind it.
void AttachInPlaceOf(QWidget* placeholder, QWidget* control);
