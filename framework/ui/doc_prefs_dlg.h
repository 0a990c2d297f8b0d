// The translation editor's settings for new documents: the view they open in
// and that their engine preferences are saved in the document.
#pragma once

#include "framework/ui/property_sheet_base.h"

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

class NewDocPrefsDlg : public PropertySheetBase {
  public:
    NewDocPrefsDlg(const QString& caption, QWidget* parent);
    std::string GetSheetName() override { return "Translator Assistant New Documents Options"; }
    // Documents keep their engine preferences in the file.
    void AfterApply() override;
};

// "Settings for New Documents" under the English interface, "新規文書環境設定"
// under any other.
QString NewDocPrefsDlgCaption();
