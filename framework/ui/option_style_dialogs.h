// The dialogs of the engine configuration page's style commands: a new style's name and the
// style it starts from (an existing style of the pair or a template file), and a style's new
// name. Both check the name with the page before they close.
#pragma once

#include <string>

#include "framework/engine_suite_owners.h"
#include "framework/ui/option_chooser.h"
#include "platform/ui/dialog.h"

class ConfigureEnginesPage;

// "E to J " for "English to Japanese": the first letters of the two languages.
std::string DirectionPrefix(const std::string& pair);

class NewOptionStyleDlg : public ui::Dialog, public OptionChooserOwner {
  public:
    static constexpr int kTemplate = 215;

    NewOptionStyleDlg(ConfigureEnginesPage& page, std::string pair, std::string base,
                      QWidget* parent);

    const std::string& Name() const { return name_; }
    // The internal name of the style to copy, or the "file:///" URL of a template.
    const std::string& Base() const { return base_; }
    // The templates the chooser offers, loaded when the dialog opens.
    void SetTemplateFolder(std::string folder, std::string pattern);
    // Null before the dialog opens.
    OptionChooserButton_SupportTemplates* TemplateChooser() const { return templateChooser_; }

    // As the template chooser's owner: only the base of its own pair changes.
    void GetCurrentLanguagePair(std::string& pair) override { pair = pair_; }
    void SetCurrentLanguagePair(const std::string&) override {}
    int GetLanguagePairAvailability(const std::string&, const std::string&) override { return 2; }
    ComPtr<IDispatch> CreatePreferencesForEngine(const std::string&,
                                                 const TranslationEngineSpecRef&) override {
        return {};
    }
    void StoreStylePreferences(const std::string&, const TranslationEngineSpecRef&,
                               IDispatch*) override {}
    bool EditPreferences(const std::string&, const TranslationEngineSpecRef&, IDispatch*,
                         QWidget*) override {
        return false;
    }
    void GetCurrentOptionName(const std::string& pair, std::string& style) override;
    void SetCurrentOptionName(const std::string& pair, const std::string& style) override;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    ConfigureEnginesPage& page_;
    std::string pair_, name_, base_;
    std::string templateFolder_, templatePattern_;
    OptionChooserButton_SupportTemplates* templateChooser_ = nullptr;  // a child of the window
};

class RenOptionStyleDlg : public ui::Dialog {
  public:
    static constexpr int kTemplate = 216;

    RenOptionStyleDlg(ConfigureEnginesPage& page, std::string pair, std::string oldName,
                      QWidget* parent);
    const std::string& NewName() const { return newName_; }

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    ConfigureEnginesPage& page_;
    std::string pair_, oldName_, newName_;
};
