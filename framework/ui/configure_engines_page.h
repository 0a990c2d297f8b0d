// The engine configuration page: the language pair (and so the engine) with the engine chooser
// 1101 (the engine's name shown in 1103), and the translation style of each pair with the style
// chooser 1102 and the buttons New 1107, Rename 1108, Delete 1109 and Edit 1106. The page keeps
// its choices until it is saved; everything it reads and changes goes through its owner.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/engine_suite_owners.h"
#include "framework/ui/property_sheet_base.h"
#include "platform/com/comptr.h"

class QWidget;

class ConfigureEnginesPage : public PropertyPageBase {
  public:
    // The settings set the page configures (framework/engine_suite_owners.h).
    using ConfigureEnginesPageOwner = ::ConfigureEnginesPageOwner;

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
    // Hands the page's pair and its style to the owner where they differ from the owner's.
    void SaveControls() override;
    void UpdateControls() override;
    void OnCommand(int id) override;

  protected:
    ConfigureEnginesPageOwner& Owner() { return owner_; }
    // Opens the style's editor for the engine of the pair; accepted changes are adopted by the
    // owner.
    void EditStyle(const std::string& pair, const std::string& style);
    // A new style name from the user; empty when cancelled.
    virtual std::string AskStyleName(const std::string& current);

  private:
    ConfigureEnginesPageOwner& owner_;
    std::string ownerPair_;
    std::string chosenPair_;
    std::map<std::string, std::string> styles_;  // by pair
};
