// The standard failure table's alerts as the editor shows them: error texts in alert 304, the
// other reports through the program's information object.
#pragma once

#include "translation-editor/sentences/document_failure_messages.h"

class ApplicationFailureAlerts : public FailureAlerts {
  public:
    int UILanguage() const override;
    // Beeps when the alert cannot be shown.
    void ShowErrorText(const std::u16string& text) override;
    void ReportOutOfMemory() override;
    void ReportErrorCode(unsigned long code) override;
    void ReportHResult(HRESULT hr) override;
    void ReportUnknownException() override;
};
