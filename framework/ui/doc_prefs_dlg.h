// The translation editor's settings for new documents: the view they open in,
// their engine and style, and that their engine preferences are saved in the
// document. Also the engine page of the current document's options.
#pragma once

#include "framework/ui/configure_engines_page.h"
#include "framework/ui/property_sheet_base.h"
#include "framework/ui/ta_engine_suite_owner.h"

// "DefaultView" of the editor's application preferences, chosen from a list.
class DefaultViewPage : public ui::PropertyPage {
  public:
    DefaultViewPage();
    bool OnInitDialog() override;
    void OnOK() override;
};

// The stored names of the views, in list order, and the list entry of a name
// (the first for any other text).
inline constexpr const char* kDefaultViewNames[] = {"RawSource", "RawTranslation", "SideBySide",
                                                    "Interlinear"};
int DefaultViewIndex(const std::string& storedName);

// The engine page of the current document's options (template 222): the pair,
// and Edit for the style the document's suite holds for it.
class DocPrefConfigureEnginesPage : public ConfigureEnginesPage {
  public:
    explicit DocPrefConfigureEnginesPage(ConfigureEnginesPageOwner& owner);
    // Documents keep their engine preferences in the file.
    virtual bool SaveEnginePrefsInFile() { return true; }
    void OnCommand(int id) override;
};

// The engine page of the new-document settings (template 223): pair and style.
class NewDocPrefConfigureEnginesPage : public ConfigureEnginesPage {
  public:
    explicit NewDocPrefConfigureEnginesPage(ConfigureEnginesPageOwner& owner);
    virtual bool SaveEnginePrefsInFile() { return true; }
};

class NewDocPrefsDlg : public PropertySheetBase {
  public:
    NewDocPrefsDlg(const QString& caption, QWidget* parent);
    std::string GetSheetName() override { return "Translator Assistant New Documents Options"; }
    // Writes the engine page's answer to "Save Engine Preferences in File".
    void AfterApply() override;

    // Holds the pair, engine and style of new documents.
    TAEngineSuiteOwner& GetEngineSuiteOwner() { return engineSuite_; }

  private:
    // A member, so it goes before the sheet part and its pages.
    TAEngineSuiteOwner engineSuite_;
    NewDocPrefConfigureEnginesPage* enginePage_;
};

// "Settings for New Documents" under the English interface, "新規文書環境設定"
// under any other.
QString NewDocPrefsDlgCaption();
