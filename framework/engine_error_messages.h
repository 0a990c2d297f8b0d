// The message of an engine error report in the user-interface language.
#pragma once

#include <string>

#include "platform/com/variant.h"

// uiLanguage: 0 English, 1 Japanese, any other value Spanish. The severity
// does not change the text. A failing property read of a validation-details
// argument throws its HRESULT.
std::string TranslationErrorMessage(int uiLanguage, LONG severityCode, LONG errorCode, VARIANT arg1,
                                    VARIANT arg2, VARIANT arg3, VARIANT arg4,
                                    const WCHAR* messageSummary);

// The same in the current user-interface language.
std::string TranslationErrorMessage(LONG severityCode, LONG errorCode, VARIANT arg1, VARIANT arg2,
                                    VARIANT arg3, VARIANT arg4, const WCHAR* messageSummary);
