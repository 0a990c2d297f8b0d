/*
 * Fills and saves the settings pages for new documents, and supplies the current document's engine
 * page with its own Edit command. The view page reads its preference when it opens and writes it
 * on OK, using the list index to get from the translated label to the stored name. The
 * new-document sheet owns the engine suite that its engine page works on, and records after
 * applying whether engine preferences go in the file.
 */
#include "framework/ui/doc_prefs_dlg.h"

#include <QComboBox>

#include "framework/common_prefs.h"
#include "framework/translator_assistant_prefs.h"
#include "platform/ui/resources.h"

namespace {

constexpr int kDefaultViewTemplate = 209;
constexpr int kDocEngineTemplate = 222;
constexpr int kNewDocEngineTemplate = 223;
constexpr int kEditButton = 1106;
constexpr int kViewList = 1101;
constexpr int kDocPrefsIcon = 128;
constexpr char kDefaultView[] = "DefaultView";
constexpr char kSaveEnginePrefsInFile[] = "Save Engine Preferences in File";

// The order must match kDefaultViewNames, since only the index links the two: "Source" at 0 is
// stored as "RawSource".
QStringList ViewLabels() {
    if (UILanguageState::GetLanguage() == kUILanguageEnglish)
        return {"Source", "Translation", "SideBySide", "Interlinear"};
    return {QString::fromUtf8("原文表示"), QString::fromUtf8("訳文表示"),
            QString::fromUtf8("左右対訳表示"), QString::fromUtf8("上下対訳表示")};
}

}  // namespace

// "Interlinear" gives 3; an unknown text such as "Bogus" gives 0.
int DefaultViewIndex(const std::string& storedName) {
    for (int i = 0; i < 4; ++i)
        if (storedName == kDefaultViewNames[i]) return i;
    return 0;
}

DefaultViewPage::DefaultViewPage()
    : ui::PropertyPage(ui::ResourceName(kDefaultViewTemplate, UILanguageState::GetLanguage())) {}

bool DefaultViewPage::OnInitDialog() {
    // Stands when nothing is stored, so a missing value selects entry 2, whereas an unknown one
    // selects entry 0.
    std::string stored = "SideBySide";
    TranslatorAssistantPrefFile prefs;
    prefs.ReadString(kDefaultView, stored);
    if (auto* list = qobject_cast<QComboBox*>(Controls().Find(kViewList))) {
        list->clear();
        list->addItems(ViewLabels());
        list->setCurrentIndex(DefaultViewIndex(stored));
    }
    return true;
}

void DefaultViewPage::OnOK() {
    auto* list = qobject_cast<QComboBox*>(Controls().Find(kViewList));
    // An empty selection has index -1; the check keeps the index inside the four stored names.
    if (list == nullptr || list->currentIndex() < 0 || list->currentIndex() > 3) return;
    TranslatorAssistantPrefFile prefs;
    prefs.WriteString(kDefaultView, kDefaultViewNames[list->currentIndex()]);
}

DocPrefConfigureEnginesPage::DocPrefConfigureEnginesPage(ConfigureEnginesPageOwner& owner)
    : ConfigureEnginesPage(owner, kDocEngineTemplate) {}

void DocPrefConfigureEnginesPage::OnCommand(int id) {
    if (id != kEditButton) return ConfigureEnginesPage::OnCommand(id);
    const std::string pair = ShownPair();
    std::string style;
    // Asks the owner, not the page, so a style set only on the page is not the one edited.
    Owner().GetCurrentOptionName(pair, style);
    EditStyle(pair, style);
}

NewDocPrefConfigureEnginesPage::NewDocPrefConfigureEnginesPage(ConfigureEnginesPageOwner& owner)
    : ConfigureEnginesPage(owner, kNewDocEngineTemplate) {}

NewDocPrefsDlg::NewDocPrefsDlg(const QString& caption, QWidget* parent)
    : PropertySheetBase(caption, parent, 0, kDocPrefsIcon) {
    // The order fixes the page numbers: view 0, engines 1. The suite member is already constructed
    // when the engine page receives it here.
    AddOwnedPage<DefaultViewPage>();
    enginePage_ = AddOwnedPage<NewDocPrefConfigureEnginesPage>(engineSuite_);
}

void NewDocPrefsDlg::AfterApply() {
    TranslatorAssistantPrefFile prefs;
    prefs.WriteDWORD(kSaveEnginePrefsInFile, enginePage_->SaveEnginePrefsInFile() ? 1 : 0);
}

QString NewDocPrefsDlgCaption() {
    return UILanguageState::GetLanguage() == kUILanguageEnglish
               ? QStringLiteral("Settings for New Documents")
               : QString::fromUtf8("新規文書環境設定");
}
