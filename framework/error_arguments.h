// Texts of the arguments of an engine error report: names, HRESULTs and the
// validation details of a user-dictionary entry. All texts are narrow, in the
// ANSI code page (labels in the code page of their language); a property read
// of a details object that fails throws its HRESULT.
#pragma once

#include <string>
#include <string_view>

#include "framework/error_report_format.h"
#include "framework/error_texts.h"
#include "platform/com/variant.h"

// VT_ERROR and VT_I4 as "0x%lx"; anything else as its string form, or empty.
std::string VariantToText(const VARIANT& value);
std::string ErrorArgToString(const VARIANT& arg);
// VT_ERROR and VT_I4 by their HRESULT name.
std::string ErrorArgToStringOrHResult(const VARIANT& arg);

std::string DescribeEntryField(LONG field, TextLanguage language);
// "Inflection = '<name>'. "; empty for an empty name or one of 256 or more characters.
std::string DescribeInflection(std::u16string_view inflectionName, TextLanguage language);
// Empty when the argument is no validation-details object.
std::string DescribeErrorFieldArg(const VARIANT& arg, TextLanguage language);
std::string DescribeErrorFieldCodeArg(const VARIANT& arg, TextLanguage language);
std::string DescribeErrorMiscDataArg(const VARIANT& arg);

// The four arguments of a report, as the message table asks for them.
class VariantErrorArguments : public ErrorReportArguments {
  public:
    VariantErrorArguments(const VARIANT& arg1, const VARIANT& arg2, const VARIANT& arg3,
                          const VARIANT& arg4)
        : args_{&arg1, &arg2, &arg3, &arg4} {}

    std::string ArgText(int index) const override;
    std::string ArgTextOrHResult() const override;
    std::string FieldDescription(TextLanguage language) const override;
    std::string FieldLabel(TextLanguage language) const override;
    std::string MiscData() const override;
    std::optional<std::string> OwnMessage() const override;

  private:
    const VARIANT* args_[4];
};
