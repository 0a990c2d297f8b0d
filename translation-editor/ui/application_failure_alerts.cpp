/*
 * Passes the editor's failure reports on to the program's shared alert code. An error text is
 * narrowed first and shown through DoAlert; the other reports go to the ApplicationInfo instance
 * and are dropped without a message while there is none.
 */
#include "translation-editor/ui/application_failure_alerts.h"

#include <string>

#include "framework/ansi_text.h"
#include "framework/common_prefs.h"
#include "framework/ui/alert_dialogs.h"
#include "framework/ui/application_info.h"

namespace {

constexpr int kErrorAlert = 304;

}  // namespace

int ApplicationFailureAlerts::UILanguage() const { return UILanguageState::GetLanguage(); }

void ApplicationFailureAlerts::ShowErrorText(const std::u16string& text) {
    // DoAlert takes narrow text, so the UTF-16 message is converted into this local, which lasts
    // until the alert call returns.
    std::string narrow;
    DoAlert(kErrorAlert, WStringToAnsiString(narrow, text), std::string());
}

void ApplicationFailureAlerts::ReportOutOfMemory() {
    if (ApplicationInfo* info = ApplicationInfo::Instance()) info->ReportOutOfMemory();
}

void ApplicationFailureAlerts::ReportErrorCode(unsigned long code) {
    if (ApplicationInfo* info = ApplicationInfo::Instance()) info->ReportErrorCode(code);
}

void ApplicationFailureAlerts::ReportHResult(HRESULT hr) {
    if (ApplicationInfo* info = ApplicationInfo::Instance()) info->ReportHResult(hr);
}

void ApplicationFailureAlerts::ReportUnknownException() {
    if (ApplicationInfo* info = ApplicationInfo::Instance()) info->ReportUnknownException();
}
