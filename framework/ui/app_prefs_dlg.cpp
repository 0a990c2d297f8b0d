#include "framework/ui/app_prefs_dlg.h"

#include "framework/common_prefs.h"
#include "framework/translator_assistant_prefs.h"

namespace {

constexpr CheckBoxPref kEditingPrefs[] = {
    {"AllowSmartCutAndPaste", true, 1101},           {"AllowDragAndDropOfText", true, 1102},
    {"ShowCoorespondingWords", true, 1103},          {"ShowCoorespondingSentences", true, 1104},
    {"ScrollActiveViewToShowCurXlate", false, 1105},
};

constexpr CheckBoxPref kAutomaticPrefs[] = {
    {"AutomaticlyBookmarkFuzzyTranslations", true, 1101},
    {"AutomaticlyBookmarkPreEditTranslations", true, 1102},
    {"AutomaticlyBookmarkPostEditTranslations", true, 1103},
};

constexpr CheckBoxPref kPrintingPrefs[] = {
    {"ShowDelimitersWhenPrinting", true, 1103}, {"ShowSentenceSeparatorsWhenPrinting", false, 1104},
    {"PrintHeaderWhenPrinting", true, 1105},    {"UseMarginsWhenPrinting", true, 1106},
    {"PrintSentenceNumber", true, 1107},
};

constexpr CheckBoxPref kAlertsPrefs[] = {
    {"AskBeforeAllowTranslateToOverwritePrecious", true, 1101},
    {"AskBeforeAllowTranslateToOverwritePreciousFuzzyEd", true, 1102},
    {"AskBeforeAllowTranslateToOverwritePreciousAltTrans", true, 1103},
    {"FindWordNotFoundAlertNotification", true, 1104},
    {"FindNextUndefinedWordNotFoundAlertNotification", true, 1107},
    {"AskBeforeChangeSrcWhenTrgPrecious", true, 1105},
    {"AskBeforeRecheckSentEndsOnLangPairChange", true, 1106},
    {"AskBeforeAllowUnlockSentenceToSetEnd", true, 1108},
    {"AskBeforeRemoveSentenceEndToRescan", true, 1109},
};

constexpr int kShowWarnings = 1103;
constexpr int kShowInformation = 1104;

constexpr CheckBoxPref kErrorHandlingPrefs[] = {
    {"ShowWarningsToo", true, kShowWarnings},
    {"ShowInformationMessagesToo", true, kShowInformation},
};

constexpr int kAppPrefsIcon = 128;

}  // namespace

CheckBoxPrefsPage::CheckBoxPrefsPage(int dialogId, std::span<const CheckBoxPref> prefs)
    : PropertyPageBase(dialogId), prefs_(prefs) {}

void CheckBoxPrefsPage::LoadControls() {
    for (const auto& pref : prefs_) {
        TranslatorAssistantPrefFile prefs;
        LoadCheckBoxPref(prefs, pref.valueName, pref.controlId, pref.defaultValue);
    }
}

void CheckBoxPrefsPage::SaveControls() {
    for (const auto& pref : prefs_) {
        TranslatorAssistantPrefFile prefs;
        SaveCheckBoxPref(prefs, pref.valueName, pref.controlId);
    }
}

EditingPanelOptionsPage::EditingPanelOptionsPage() : CheckBoxPrefsPage(210, kEditingPrefs) {}
AutomaticOptionsPage::AutomaticOptionsPage() : CheckBoxPrefsPage(207, kAutomaticPrefs) {}
PrintingOptionsPage::PrintingOptionsPage() : CheckBoxPrefsPage(212, kPrintingPrefs) {}
AlertsOptionsPage::AlertsOptionsPage() : CheckBoxPrefsPage(206, kAlertsPrefs) {}
ErrorHandlingOptionsPage::ErrorHandlingOptionsPage()
    : CheckBoxPrefsPage(211, kErrorHandlingPrefs) {}

void ErrorHandlingOptionsPage::UpdateControls() {
    Controls().Enable(kShowInformation, Controls().IsChecked(kShowWarnings));
}

void ErrorHandlingOptionsPage::OnCommand(int id) {
    if (id == kShowWarnings) UpdateControls();
}

AppPrefsDlg::AppPrefsDlg(const QString& caption, QWidget* parent)
    : PropertySheetBase(caption, parent, 0, kAppPrefsIcon) {
    AddOwnedPage<EditingPanelOptionsPage>();
    AddOwnedPage<AutomaticOptionsPage>();
    AddOwnedPage<PrintingOptionsPage>();
    AddOwnedPage<AlertsOptionsPage>();
    AddOwnedPage<ErrorHandlingOptionsPage>();
}

QString AppPrefsDlgCaption() {
    return UILanguageState::GetLanguage() == kUILanguageEnglish
               ? QStringLiteral("Settings for Zentrovia Rivezurorud Idoredoza")
               : QString::fromUtf8("対訳翻訳の環境設定");
}
