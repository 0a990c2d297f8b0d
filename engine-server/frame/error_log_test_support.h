// A client error callback that records every report, for the tests.
#pragma once

#include <string>
#include <vector>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/bstr.h"
#include "platform/com/comobject.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/com/variant.h"

// A report as the tests read it back. The arguments are held as Variant and the text as its own
// string, so the record outlives the call that delivered it.
struct Report {
    LONG severity, code;
    Variant arg1, arg2;
    std::u16string message;
    bool hasMessage;
};

class RecordingErrorLog final : public NoDispatchObject<ITranslationError> {
  public:
    std::vector<Report> reports;
    // Handed back from each LogError call; a test sets a failure here to play a log that refuses
    // reports.
    HRESULT answer = S_OK;

    HRESULT LogError(LONG severity, LONG code, VARIANT arg1, VARIANT arg2, VARIANT, VARIANT,
                     BSTR message) override {
        // The last two arguments are dropped. hasMessage tells a null message from an empty one,
        // which the copied text alone cannot.
        reports.push_back({severity, code, Variant(arg1), Variant(arg2),
                           std::u16string(bstr_view(message)), message != nullptr});
        return answer;
    }
};
