#include "translation-editor/ui/editor_failure_report.h"

#include "translation-editor/ui/application_failure_alerts.h"

void ReportEditorFailure(std::exception_ptr failure) noexcept {
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        try {
            ApplicationFailureAlerts alerts;
            ReportStandardException(&alerts);
        } catch (...) {
            // ReportStandardException ends with SilentErrorException once it has shown the alert.
        }
    }
}
