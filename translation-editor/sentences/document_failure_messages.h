// The editor's standard failure table: each kind of failure becomes one alert with a fixed text
// (Japanese for interface language 1, English for every other), then the operation ends with
// SilentErrorException.
#pragma once

#include <exception>
#include <string>

#include "platform/win32/types.h"

// Where the table's alerts go; the editor's window layer shows them.
class FailureAlerts {
  public:
    virtual ~FailureAlerts() = default;
    virtual int UILanguage() const = 0;
    virtual void ShowErrorText(const std::u16string& text) = 0;  // alert 304
    virtual void ReportOutOfMemory() = 0;                        // alert 300
    virtual void ReportErrorCode(unsigned long code) = 0;
    virtual void ReportHResult(HRESULT hr) = 0;
    virtual void ReportUnknownException() = 0;  // alert 301
};

// What the table does with one failure.
struct FailureMessage {
    enum Kind { kText, kSilent, kOutOfMemory, kErrorCode, kHResult, kUnknown };
    Kind kind = kUnknown;
    std::u16string text;  // kText
    long code = 0;        // kErrorCode, kHResult
};

FailureMessage DescribeStandardFailure(std::exception_ptr failure, int uiLanguage);

// Call inside a catch handler: shows the current exception's alert through alerts (none when
// null) and throws SilentErrorException.
[[noreturn]] void ReportStandardException(FailureAlerts* alerts);
