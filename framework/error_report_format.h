// Builds the message of an engine error report from its code and arguments.
#pragma once

#include <optional>
#include <string>

#include "framework/error_texts.h"

// The argument texts a message may need, made only when asked for. All texts
// are narrow, in the ANSI code page; a failing property read throws.
class ErrorReportArguments {
  public:
    virtual ~ErrorReportArguments() = default;
    // The text of argument 0 to 3.
    virtual std::string ArgText(int index) const = 0;
    // The first argument, an HRESULT shown by its name.
    virtual std::string ArgTextOrHResult() const = 0;
    // Field label, inflection and detail of a validation-details argument.
    virtual std::string FieldDescription(TextLanguage language) const = 0;
    virtual std::string FieldLabel(TextLanguage language) const = 0;
    virtual std::string MiscData() const = 0;
    // The message a self-describing validation error carries, if it is one.
    virtual std::optional<std::string> OwnMessage() const = 0;
};

// The message of a report in a language; `summary` (ANSI, null printed as
// "(null)") appears only in the form for codes without a row.
std::string FormatErrorReport(TextLanguage language, LONG code, const ErrorReportArguments& args,
                              const std::string* summary);
