// The standard mapping of an exception caught by an engine COM method: what
// is reported to the client's error callback, and what the method returns.
#pragma once

#include <exception>
#include <string>

#include "platform/win32/types.h"

struct EngineFailure {
    enum class Argument { None, HResult, Text };

    bool report = true;  // false for a failure reported before
    LONG severity = 3;
    LONG code = 9999;
    Argument argument = Argument::None;
    HRESULT argumentHResult = 0;
    std::string argumentText;  // ANSI code page
    HRESULT result = 0;        // what the method returns
};

inline constexpr LONG kWarningSeverity = 2;
inline constexpr LONG kErrorSeverity = 3;

// Classifies an exception; for a null pointer, the one being handled.
EngineFailure ClassifyEngineFailure(std::exception_ptr failure = std::current_exception());
