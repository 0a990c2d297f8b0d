// The translation editor's application options: five pages of check boxes,
// each a DWORD switch of the "Application Preferences" section.
#pragma once

#include <span>

#include "framework/ui/property_sheet_base.h"

// One switch of a page: its value, its default and its check box.
struct CheckBoxPref {
    const char* valueName;
    bool defaultValue;
    int controlId;
};

// A page whose controls are check boxes bound to switches, loaded and saved in
// table order with the page base's read-default-write and compare-then-write
// rules.
class CheckBoxPrefsPage : public PropertyPageBase {
  public:
    CheckBoxPrefsPage(int dialogId, std::span<const CheckBoxPref> prefs);
    void LoadControls() override;
    void SaveControls() override;

  private:
    std::span<const CheckBoxPref> prefs_;
};

class EditingPanelOptionsPage : public CheckBoxPrefsPage {
  public:
    EditingPanelOptionsPage();
};

class AutomaticOptionsPage : public CheckBoxPrefsPage {
  public:
    AutomaticOptionsPage();
};

class PrintingOptionsPage : public CheckBoxPrefsPage {
  public:
    PrintingOptionsPage();
};

class AlertsOptionsPage : public CheckBoxPrefsPage {
  public:
    AlertsOptionsPage();
};

class ErrorHandlingOptionsPage : public CheckBoxPrefsPage {
  public:
    ErrorHandlingOptionsPage();
    // The informational-messages box follows the warnings box.
    void UpdateControls() override;
    void OnCommand(int id) override;
};

class AppPrefsDlg : public PropertySheetBase {
  public:
    AppPrefsDlg(const QString& caption, QWidget* parent);
};

// "Settings for Zentrovia Rivezurorud Idoredoza" under the English interface,
// "対訳翻訳の環境設定" under any other.
QString AppPrefsDlgCaption();
