#include "framework/ui/application_info.h"

#include <QApplication>

#include "framework/common_prefs.h"
#include "framework/desktop_error_texts.h"
#include "framework/ui/alert_dialogs.h"

namespace {

ApplicationInfo* theInstance = nullptr;

constexpr std::string_view kMakerPrefix = "Zentrovia ";

}  // namespace

ApplicationInfo::ApplicationInfo() {
    if (theInstance == nullptr) theInstance = this;
}

ApplicationInfo::~ApplicationInfo() {
    if (theInstance == this) theInstance = nullptr;
}

ApplicationInfo* ApplicationInfo::Instance() { return theInstance; }

std::string ApplicationInfo::GetProgramNameString() const {
    std::string_view name = GetProgramName();
    if (name.substr(0, kMakerPrefix.size()) == kMakerPrefix)
        name.remove_prefix(kMakerPrefix.size());
    return std::string(name);
}

void ApplicationInfo::GuardedAlert(int alertId, const std::string& arg0) {
    const bool wasBusy = busy_;
    busy_ = true;
    try {
        if (!wasBusy) DoAlert(alertId, arg0, "");
    } catch (...) {
        // No report may fail its caller: the beep is all that is left.
        QApplication::beep();
    }
    busy_ = wasBusy;
}

void ApplicationInfo::ReportOutOfMemory() { GuardedAlert(kAlertOutOfMemory, ""); }

void ApplicationInfo::ReportUnknownException() { GuardedAlert(kAlertException, ""); }

void ApplicationInfo::ReportErrorCode(unsigned long code) {
    const auto report = ErrorCodeReportFor(code, TextLanguageOf(UILanguageState::GetLanguage()));
    switch (report.kind) {
        case ErrorCodeReport::Kind::Text:
            GuardedAlert(kAlertError, report.text);
            break;
        case ErrorCodeReport::Kind::UnknownException:
            ReportUnknownException();
            break;
        case ErrorCodeReport::Kind::Nothing:
            break;
    }
}

void ApplicationInfo::ReportHResult(HRESULT) { ReportUnknownException(); }
