#include "framework/engine_error_messages.h"

#include "framework/common_prefs.h"
#include "framework/error_arguments.h"
#include "platform/win32/codepage.h"

std::string TranslationErrorMessage(int uiLanguage, LONG /*severityCode*/, LONG errorCode,
                                    VARIANT arg1, VARIANT arg2, VARIANT arg3, VARIANT arg4,
                                    const WCHAR* messageSummary) {
    VariantErrorArguments args(arg1, arg2, arg3, arg4);
    std::string summary;
    if (messageSummary) summary = WideToAnsi(std::u16string_view(messageSummary));
    return FormatErrorReport(TextLanguageOf(uiLanguage), errorCode, args,
                             messageSummary ? &summary : nullptr);
}

std::string TranslationErrorMessage(LONG severityCode, LONG errorCode, VARIANT arg1, VARIANT arg2,
                                    VARIANT arg3, VARIANT arg4, const WCHAR* messageSummary) {
    return TranslationErrorMessage(UILanguageState::GetLanguage(), severityCode, errorCode, arg1,
                                   arg2, arg3, arg4, messageSummary);
}
