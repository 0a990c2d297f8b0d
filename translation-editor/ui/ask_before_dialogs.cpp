/*
 * Runs questions and notices that the user can switch off, each bound to a boolean preference.
 * Both public functions read the preference first, and RunDialog builds a PostEditedDialog over
 * the main window only while it is on. When it is off, the question counts as agreed to and the
 * notice shrinks to a beep.
 */
#include "translation-editor/ui/ask_before_dialogs.h"

#include <QApplication>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/app_base.h"
#include "platform/ui/resources.h"

namespace {

bool ReadPreference(const char* name, bool defaultValue) {
    // Preset, because ReadBool's result is ignored: a name with no stored value yields
    // defaultValue.
    bool value = defaultValue;
    TranslatorAssistantPrefFile().ReadBool(name, value);
    return value;
}

QWidget* MainWindow() {
    return AppBase::Instance() ? AppBase::Instance()->GetMainWindow() : nullptr;
}

int RunDialog(int templateId, int checkBoxId, const char* preference, const std::string& text0,
              const std::string& text1) {
    PostEditedDialog dialog(templateId, MainWindow(), checkBoxId, preference);
    dialog.firstArgument = text0;
    dialog.secondArgument = text1;
    return dialog.DoModal();
}

}  // namespace

PostEditedDialog::PostEditedDialog(int templateId, QWidget* parent, int checkBoxId,
                                   std::string preference)
    : AlertDlgs(AlertTemplateName(templateId), parent),
      checkBoxId_(checkBoxId),
      preference_(std::move(preference)) {}

bool PostEditedDialog::OnInitDialog() {
    const bool result = AlertDlgs::OnInitDialog();
    // Set after the base class has run its own initialization; the box starts checked because the
    // dialog appears only while its preference is on.
    Controls().SetChecked(checkBoxId_, true);
    return result;
}

void PostEditedDialog::OnOK() {
    // Stored before the base handler ends the dialog, while the box can still be read.
    TranslatorAssistantPrefFile().WriteDWORD(preference_.c_str(),
                                             Controls().IsChecked(checkBoxId_) ? 1 : 0);
    AlertDlgs::OnOK();
}

bool AskBeforeWithPostEditedDialog(int templateId, int checkBoxId, const char* preference,
                                   bool defaultValue, const std::string& text0,
                                   const std::string& text1) {
    if (!ReadPreference(preference, defaultValue)) return true;
    // Every result other than IDOK counts as a refusal.
    return RunDialog(templateId, checkBoxId, preference, text0, text1) == IDOK;
}

void ShowSuppressibleNotification(int templateId, int checkBoxId, const char* preference,
                                  bool defaultValue, const std::string& text0,
                                  const std::string& text1) {
    if (ReadPreference(preference, defaultValue))
        RunDialog(templateId, checkBoxId, preference, text0, text1);
    else
        QApplication::beep();
}
