// A client error callback that records every report, for the tests.
#pragma once

#include <string>
#include <vector>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/bstr.h"
#include "platform/com/comobject.h"
#include "platform/com/variant.h"

struct Report {
    LONG severity, code;
    Variant arg1, arg2;
    std::u16string message;
    bool hasMessage;
};

class RecordingErrorLog final : public ComObject<ITranslationError> {
  public:
    std::vector<Report> reports;
    HRESULT answer = S_OK;

    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT LogError(LONG severity, LONG code, VARIANT arg1, VARIANT arg2, VARIANT, VARIANT,
                     BSTR message) override {
        reports.push_back({severity, code, Variant(arg1), Variant(arg2),
                           std::u16string(bstr_view(message)), message != nullptr});
        return answer;
    }
};
