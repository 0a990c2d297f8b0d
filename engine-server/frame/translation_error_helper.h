// Reporting engine errors to a client's error callback.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "framework/engine_error_codes.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

// The English message the engine puts into a report.
std::string FormatEngineErrorMessage(LONG severity, LONG code, const VARIANT& arg1,
                                     const VARIANT& arg2, const VARIANT& arg3, const VARIANT& arg4,
                                     std::u16string_view summary);

// Holds the client's ITranslationError, if the given object answers it.
class ITranslationErrorHelper {
  public:
    explicit ITranslationErrorHelper(IUnknown* client);
    virtual ~ITranslationErrorHelper() = default;

    // Whether a report without a message gets the engine's own message.
    virtual bool ShouldFormatMissingMessage() const { return true; }
    // Whether a report also becomes the thread's COM error information.
    virtual bool ShouldSetErrorInfo() const { return true; }

    // Does nothing without a callback; a failing callback throws its HRESULT.
    void LogError(LONG severity, LONG code, const VARIANT* arg1 = nullptr,
                  const VARIANT* arg2 = nullptr, const VARIANT* arg3 = nullptr,
                  const VARIANT* arg4 = nullptr, const WCHAR* message = nullptr);

    bool HasErrorInterface() const { return static_cast<bool>(error_); }

  private:
    ComPtr<ITranslationError> error_;
};

// The standard ending of an engine method that caught an exception: reports it
// through the helper (a failure of the report itself is dropped) and returns
// the method's result.
HRESULT ReportEngineFailure(ITranslationErrorHelper& helper,
                            std::exception_ptr failure = std::current_exception());

// A warning that does not end the operation, with an optional first argument;
// a client without an error log, or one whose log fails, hears nothing.
void ReportEngineWarning(IUnknown* errorInterface, EngineErrorCode code,
                         const VARIANT* argument = nullptr);

// Analysis and dictionaries need Shift-JIS: without code page 932 the call is
// reported (severity 4) and HResultError(ReportedFailure) is thrown.
void VerifyRequiredCodePage(IUnknown* errorInterface);
