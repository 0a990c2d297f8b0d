// The standard mapping of an exception caught by an engine COM method: what
// is reported to the client's error callback, and what the method returns.
#pragma once

#include <exception>
#include <string>

#include "framework/engine_error_codes.h"
#include "platform/win32/types.h"

inline constexpr LONG kWarningSeverity = 2;
inline constexpr LONG kErrorSeverity = 3;

struct EngineFailure {
    // What arg1 of the report holds: nothing, an HRESULT (VT_ERROR), a number
    // (VT_I4) or a text (VT_BSTR).
    enum class Argument { None, HResult, Number, Text };

    bool report = true;  // false for a failure reported before
    LONG severity = kErrorSeverity;
    EngineErrorCode code = EngineErrorCode::UnknownEngineError;
    Argument argument = Argument::None;
    LONG argumentValue = 0;    // the HRESULT or the number
    std::string argumentText;  // ANSI code page
    HRESULT result = 0;        // what the method returns
};

// Classifies an exception; for a null pointer, the one being handled.
EngineFailure ClassifyEngineFailure(std::exception_ptr failure = std::current_exception());
