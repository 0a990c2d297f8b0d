// Late-bound calls for tests: arguments in call order (a property put passes
// its last one as the value), the result and the code EXCEPINFO carries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/com/dispatch.h"

namespace com_testing {

struct DispatchCallResult {
    HRESULT hr;
    Variant result;
    SCODE scode = S_OK;  // EXCEPINFO's code for DISP_E_EXCEPTION
};

inline DispatchCallResult CallByDispId(IDispatch* object, DISPID id, WORD kind,
                                       std::vector<Variant> args = {}) {
    std::vector<Variant> reversed(args.rbegin(), args.rend());
    DISPID put = DISPID_PROPERTYPUT;
    const bool isPut = kind == DISPATCH_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), isPut ? &put : nullptr, static_cast<UINT>(reversed.size()),
                      isPut ? 1u : 0u};
    DispatchCallResult call{S_OK, Variant()};
    EXCEPINFO exception{};
    call.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, &call.result,
                             &exception, nullptr);
    call.scode = exception.scode;
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return call;
}

// DISPID_UNKNOWN for a name the object does not know.
inline DISPID DispIdOf(IDispatch* object, std::u16string name) {
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

inline DispatchCallResult CallByName(IDispatch* object, std::u16string name, WORD kind,
                                     std::vector<Variant> args = {}) {
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return {hr, Variant()};
    return CallByDispId(object, id, kind, std::move(args));
}

}  // namespace com_testing
