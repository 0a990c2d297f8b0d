/*
 * Turns the VARIANT arguments of an error report into narrow text. Numbers become hex or an
 * HRESULT name, other values go through a conversion to BSTR, and objects are queried for their
 * validation details, whose property reads throw on failure. VariantErrorArguments stores pointers
 * to the caller's four variants, so these must outlive it. Its methods forward to the free
 * functions and cache nothing; apart from ArgText, they look at the first argument.
 */
#include "framework/error_arguments.h"

#include <cstdio>

#include "framework/hresult_throw.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"
#include "platform/win32/codepage.h"

namespace {

constexpr std::size_t kMaxInflectionNameLength = 255;

std::string HexValue(LONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx",
                  static_cast<unsigned long>(static_cast<ULONG>(value)));
    return text;
}

// Both kinds keep a 32-bit value at the same place in the VARIANT union, so callers can read lVal
// for VT_ERROR as well.
bool HoldsNumber(const VARIANT& value) { return value.vt == VT_ERROR || value.vt == VT_I4; }

// Callers take a null result to mean that the argument carries no details, and answer with empty
// text.
ComPtr<IUDValidationErrorDetails> ValidationDetailsOf(const VARIANT& arg) {
    if (arg.vt == VT_DISPATCH && arg.pdispVal)
        return ComPtr<IDispatch>(arg.pdispVal).As<IUDValidationErrorDetails>();
    if (arg.vt == VT_UNKNOWN && arg.punkVal) {
        ComPtr<IDispatch> dispatch = ComPtr<IUnknown>(arg.punkVal).As<IDispatch>();
        return dispatch.As<IUDValidationErrorDetails>();
    }
    return nullptr;
}

LONG ReadFieldCode(IUDValidationErrorDetails& details) {
    LONG field = 0;
    ThrowIfFailed(details.get_FieldCode(&field));
    return field;
}

std::u16string ReadInflection(IUDValidationErrorDetails& details) {
    BStr name;
    ThrowIfFailed(details.get_WhichInflection(name.put()));
    return name.Str();
}

std::string ReadMiscData(IUDValidationErrorDetails& details) {
    BStr misc;
    ThrowIfFailed(details.get_MiscData(misc.put()));
    return WideToAnsi(misc.View());
}

}  // namespace

std::string VariantToText(const VARIANT& value) {
    if (HoldsNumber(value)) return HexValue(value.lVal);
    Variant copy;
    HRESULT hr = VariantCopy(&copy, &value);
    // A failed copy is replaced by its own error code, which then takes the same path to text as a
    // copied value.
    if (FAILED(hr)) {
        copy.clear();
        copy.vt = VT_ERROR;
        copy.scode = hr;
    }
    if (FAILED(copy.change_type(VT_BSTR))) return {};
    return WideToAnsi(bstr_view(copy.bstrVal));
}

std::string ErrorArgToString(const VARIANT& arg) { return VariantToText(arg); }

std::string ErrorArgToStringOrHResult(const VARIANT& arg) {
    return HoldsNumber(arg) ? HResultToName(arg.lVal) : ErrorArgToString(arg);
}

std::string DescribeEntryField(LONG field, TextLanguage language) {
    return TableTextToNarrow(EntryFieldLabel(field, language), language);
}

std::string DescribeInflection(std::u16string_view inflectionName, TextLanguage language) {
    // The length is checked in UTF-16 units before conversion: 255 pass, 256 give empty text.
    if (inflectionName.empty() || inflectionName.size() > kMaxInflectionNameLength) return {};
    return FormatErrorText(TableTextToNarrow(InflectionFormat(language), language),
                           {WideToAnsi(inflectionName)}, kMessageBufferSize);
}

std::string DescribeErrorFieldArg(const VARIANT& arg, TextLanguage language) {
    ComPtr<IUDValidationErrorDetails> details = ValidationDetailsOf(arg);
    if (!details) return {};
    // The parts are joined without a separator, as the texts bring their own spacing: field 1,
    // inflection "past" and detail "x" give "Gross POS. Inflection = 'past'. x".
    std::string text = DescribeEntryField(ReadFieldCode(*details), language);
    text += DescribeInflection(ReadInflection(*details), language);
    text += ReadMiscData(*details);
    return text;
}

std::string DescribeErrorFieldCodeArg(const VARIANT& arg, TextLanguage language) {
    ComPtr<IUDValidationErrorDetails> details = ValidationDetailsOf(arg);
    return details ? DescribeEntryField(ReadFieldCode(*details), language) : std::string();
}

std::string DescribeErrorMiscDataArg(const VARIANT& arg) {
    ComPtr<IUDValidationErrorDetails> details = ValidationDetailsOf(arg);
    return details ? ReadMiscData(*details) : std::string();
}

std::string VariantErrorArguments::ArgText(int index) const {
    // The index picks a pointer directly, so it must stay within 0 to 3.
    return ErrorArgToString(*args_[index]);
}

std::string VariantErrorArguments::ArgTextOrHResult() const {
    return ErrorArgToStringOrHResult(*args_[0]);
}

std::string VariantErrorArguments::FieldDescription(TextLanguage language) const {
    return DescribeErrorFieldArg(*args_[0], language);
}

std::string VariantErrorArguments::FieldLabel(TextLanguage language) const {
    return DescribeErrorFieldCodeArg(*args_[0], language);
}

std::string VariantErrorArguments::MiscData() const { return DescribeErrorMiscDataArg(*args_[0]); }

std::optional<std::string> VariantErrorArguments::OwnMessage() const {
    const VARIANT& arg = *args_[0];
    // Returning nullopt sends FormatErrorReport to its unknown-code form; an object with an empty
    // message still yields a present, empty string.
    if (arg.vt != VT_DISPATCH || !arg.pdispVal) return std::nullopt;
    ComPtr<IUDValidationErrorDetails2> details =
        ComPtr<IDispatch>(arg.pdispVal).As<IUDValidationErrorDetails2>();
    if (!details) return std::nullopt;
    // The object picks the message; it is always asked for this name.
    BStr language(u"Japanese");
    BStr message;
    ThrowIfFailed(details->get_UILanguageMessage(language.get(), message.put()));
    return WideToAnsi(message.View());
}
