// "Document Property": what a text-like file is opened as (language pair, translation style,
// file type, code page). It works on copies; the document takes them only after OK.
#pragma once

#include "framework/engine_suite_owners.h"
#include "platform/ui/dialog.h"
#include "translation-editor/document/document_user_interface.h"

class EngineChooserButton;
class OptionChooserButton;

class OpenDocumentPropertyDialog : public ui::Dialog, public OptionChooserOwner {
  public:
    static constexpr int kTemplate = 8600;

    OpenDocumentPropertyDialog(OpenDocumentProperties& properties, QWidget* parent);

    // The chooser buttons' owner: the dialog's own pair and style.
    void GetCurrentLanguagePair(std::string& pair) override { pair = properties_.languagePair; }
    void SetCurrentLanguagePair(const std::string& pair) override;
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

    EngineChooserButton* EngineButton() const { return engineButton_; }
    OptionChooserButton* StyleButton() const { return styleButton_; }

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    OpenDocumentProperties& properties_;
    OpenDocumentProperties working_;
    EngineChooserButton* engineButton_ = nullptr;
    OptionChooserButton* styleButton_ = nullptr;
};
