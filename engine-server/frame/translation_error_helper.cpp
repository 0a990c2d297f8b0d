/*
 * Turns engine failures into reports to the client's error callback and into the HRESULT that a
 * method returns. ReportEngineFailure classifies the exception, packs at most one argument and
 * calls LogError, which completes the message, calls the client and then sets the thread's COM
 * error information. LogError throws when the client refuses a report; ReportEngineFailure and
 * ReportEngineWarning drop that exception, while VerifyRequiredCodePage lets it through.
 */
#include "engine-server/frame/translation_error_helper.h"

#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/engine_failure.h"
#include "framework/error_arguments.h"
#include "framework/hresult_throw.h"
#include "platform/com/errorinfo.h"
#include "platform/win32/codepage.h"

namespace {

// Leaves a report as the thread's error information for a caller that asks.
void SetThreadErrorDescription(BSTR description) {
    // Done as far as possible: by now the client has its report, so a failure here is ignored.
    // SetErrorInfo takes its own reference, so the local pointers may go.
    ComPtr<ICreateErrorInfo> info;
    if (FAILED(CreateErrorInfo(info.put()))) return;
    info->SetDescription(description);
    SetErrorInfo(0, info.As<IErrorInfo>().get());
}

}  // namespace

std::string FormatEngineErrorMessage(LONG /*severity*/, LONG code, const VARIANT& arg1,
                                     const VARIANT& arg2, const VARIANT& arg3, const VARIANT& arg4,
                                     std::u16string_view summary) {
    VariantErrorArguments args(arg1, arg2, arg3, arg4);
    // Needs a name because its address is passed on. The severity has no influence on the text.
    std::string ansiSummary = WideToAnsi(summary);
    return FormatErrorReport(TextLanguage::English, code, args, &ansiSummary);
}

ITranslationErrorHelper::ITranslationErrorHelper(IUnknown* client) {
    // A null client, or one that does not answer the interface, leaves error_ empty, which turns
    // LogError into a no-op.
    if (client) error_ = ComPtr<IUnknown>(client).As<ITranslationError>();
}

void ITranslationErrorHelper::LogError(LONG severity, LONG code, const VARIANT* arg1,
                                       const VARIANT* arg2, const VARIANT* arg3,
                                       const VARIANT* arg4, const WCHAR* message) {
    if (!error_) return;
    // Arguments not given stay VT_EMPTY, so the client always receives four valid variants.
    Variant args[4];
    const VARIANT* given[4] = {arg1, arg2, arg3, arg4};
    for (int i = 0; i < 4; ++i)
        if (given[i]) args[i] = Variant(*given[i]);

    // Stays without text when there is no message and the helper declines to format one. An empty
    // but non-null message counts as given.
    BStr text;
    if (message) {
        text = BStr(message);
    } else if (ShouldFormatMissingMessage()) {
        text = BStr(AnsiToWide(
            FormatEngineErrorMessage(severity, code, args[0], args[1], args[2], args[3], u"")));
    }
    HRESULT hr = error_->LogError(severity, code, args[0], args[1], args[2], args[3], text.get());
    // Throws before the error information is set, so a refused report leaves none behind.
    ThrowIfFailed(hr);
    if (ShouldSetErrorInfo()) SetThreadErrorDescription(text.get());
}

HRESULT ReportEngineFailure(ITranslationErrorHelper& helper, std::exception_ptr failure) {
    EngineFailure mapped = ClassifyEngineFailure(failure);
    // False for a failure that the client has already been told of, such as ReportedFailure; then
    // only the result is returned.
    if (mapped.report) {
        try {
            Variant arg1;
            // The kind of argument sets the variant type the client sees: an HRESULT goes as
            // VT_ERROR, a code page such as 12345 as VT_I4, a file name as VT_BSTR.
            switch (mapped.argument) {
                case EngineFailure::Argument::None:
                    break;
                case EngineFailure::Argument::HResult:
                    arg1 = Variant::Error(mapped.argumentValue);
                    break;
                case EngineFailure::Argument::Number:
                    arg1 = Variant(std::int32_t{mapped.argumentValue});
                    break;
                case EngineFailure::Argument::Text:
                    arg1 = Variant(AnsiToWide(mapped.argumentText));
                    break;
            }
            helper.LogError(mapped.severity, ErrorCodeNumber(mapped.code), &arg1);
        } catch (...) {
            // The client hears nothing more; the method's result still stands.
        }
    }
    return mapped.result;
}

void ReportEngineWarning(IUnknown* errorInterface, EngineErrorCode code, const VARIANT* argument) {
    // Creating the helper is inside the try as well, because a warning must not end the operation
    // whatever fails.
    try {
        ITranslationErrorHelper helper(errorInterface);
        helper.LogError(kWarningSeverity, ErrorCodeNumber(code), argument);
    } catch (...) {
    }
}

void VerifyRequiredCodePage(IUnknown* errorInterface) {
    CPINFO info;
    if (GetCPInfo(kShiftJISCodePage, &info)) return;
    ITranslationErrorHelper helper(errorInterface);
    Variant codePage(std::int32_t{kShiftJISCodePage});
    // If the client refuses this report, its own HRESULT is thrown from here and the line below is
    // not reached.
    helper.LogError(4, ErrorCodeNumber(EngineErrorCode::MissingCodePage), &codePage);
    // Marks the failure as reported, so that ReportEngineFailure further up does not tell the
    // client twice.
    throw HResultError(ReportedFailure);
}
