// The engine configuration page: the language pair (and so the engine) with the engine chooser
// 1101 (the engine's name shown in 1103), and the translation style of each pair with the style
// chooser 1102 and the buttons New 1107, Rename 1108, Delete 1109 and Edit 1106. The page keeps
// its choices until it is saved; everything it reads and changes goes through its owner.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/engine_locator.h"
#include "framework/ui/property_sheet_base.h"
#include "platform/com/comptr.h"

class QWidget;

class ConfigureEnginesPage : public PropertyPageBase {
  public:
    // The engine suite the page configures. The numbers are the operations' places in the
    // interface, by which owners that pass them on are described.
    class ConfigureEnginesPageOwner {
      public:
        virtual ~ConfigureEnginesPageOwner() = default;
        // 0, 1: the suite's language pair, such as "English to Japanese".
        virtual void GetCurrentLanguagePair(std::string& pair) = 0;
        virtual void SetCurrentLanguagePair(const std::string& pair) = 0;
        // 2: the styles that can be chosen for a pair.
        virtual void GetOptionNames(const std::string& pair, std::vector<std::string>& names) = 0;
        // 3: the engine preferences of a style, made for the engine.
        virtual ComPtr<IDispatch> CreatePreferencesForEngine(const TranslationEngineSpecRef& engine,
                                                             const std::string& style) = 0;
        // 4: the engine of the suite.
        virtual void SetTranslationEngine(const TranslationEngineSpecRef& engine) = 0;
        // 5: edits a style in its editor, over the window.
        virtual void EditOption(const std::string& style, const TranslationEngineSpecRef& engine,
                                IDispatch* preferences, QWidget* parent) = 0;
        // 6, 7: the style chosen for a pair.
        virtual void GetCurrentOptionName(const std::string& pair, std::string& style) = 0;
        virtual void SetCurrentOptionName(const std::string& pair, const std::string& style) = 0;
        // 8, 9, 10: styles made, removed and renamed from the page.
        virtual void CreateOption(const std::string& pair, const std::string& style) = 0;
        virtual void DeleteOption(const std::string& pair, const std::string& style) = 0;
        virtual void RenameOption(const std::string& pair, const std::string& oldName,
                                  const std::string& newName) = 0;
    };

    static constexpr int kDefaultTemplate = 214;

    ConfigureEnginesPage(ConfigureEnginesPageOwner& owner, int templateId = kDefaultTemplate);

    // The pair chosen on the page; empty while none was chosen.
    void GetCurrentLanguagePair(std::string& pair) const { pair = chosenPair_; }
    // The pair the page shows: the chosen one, else the owner's.
    std::string ShownPair() const;
    // The style the page holds for a pair (the owner's until one is chosen).
    std::string StyleOf(const std::string& pair);

    // The choices a menu of a chooser makes.
    void ChoosePair(const std::string& pair);
    void ChooseStyle(const std::string& style);

    void LoadControls() override;
    // Hands the changed pair (and its engine) and the changed styles to the owner.
    void SaveControls() override;
    void UpdateControls() override;
    void OnCommand(int id) override;

  protected:
    ConfigureEnginesPageOwner& Owner() { return owner_; }
    // Opens the style's editor for the engine of the pair.
    void EditStyle(const std::string& pair, const std::string& style);
    // A new style name from the user; empty when cancelled.
    virtual std::string AskStyleName(const std::string& current);

  private:
    ConfigureEnginesPageOwner& owner_;
    std::string ownerPair_;
    std::string chosenPair_;
    std::map<std::string, std::string> styles_;  // by pair
    std::set<std::string> changedStyles_;
};
