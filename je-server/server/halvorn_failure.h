// How the Japanese-to-English server's COM methods and background
// translations turn an exception into a report to the client and a result.
#pragma once

#include <exception>

#include "engine-server/frame/translation_error_helper.h"
#include "platform/win32/types.h"

// Reports the exception (the engine wrapper's with their own codes) through the
// helper; a failure of the report is dropped. The result: E_OUTOFMEMORY for no
// memory, a thrown HRESULT itself (E_FAIL for one already reported), else E_FAIL.
HRESULT ReportHalvornFailure(ITranslationErrorHelper& helper,
                             std::exception_ptr failure = std::current_exception());

// The same result without a report.
HRESULT HalvornFailureResult(std::exception_ptr failure = std::current_exception());
