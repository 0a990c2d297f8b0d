// Dispatch handlers for the member shapes of the browsing interfaces, so that
// each object's table lists names and slots, not argument plumbing. Each
// template takes the interface method it forwards to.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/dispatch_table.h"

namespace dispatch_members {

// (BSTR* out)
template <auto Get, class Self>
HRESULT Text(Self& self, DispatchCall& call) {
    BStr text;
    HRESULT hr = (self.*Get)(text.put());
    if (SUCCEEDED(hr)) call.result = Variant(text);
    return hr;
}

// (BSTR key, BSTR* out)
template <auto Get, class Self>
HRESULT TextAt(Self& self, DispatchCall& call) {
    BStr text;
    HRESULT hr = (self.*Get)(call.args[0].bstrVal, text.put());
    if (SUCCEEDED(hr)) call.result = Variant(text);
    return hr;
}

// (BSTR key, VARIANT* out)
template <auto Get, class Self>
HRESULT ValueAt(Self& self, DispatchCall& call) {
    Variant value;
    HRESULT hr = (self.*Get)(call.args[0].bstrVal, &value);
    if (SUCCEEDED(hr)) call.result = std::move(value);
    return hr;
}

// (VARIANT* out)
template <auto Get, class Self>
HRESULT Value(Self& self, DispatchCall& call) {
    Variant value;
    HRESULT hr = (self.*Get)(&value);
    if (SUCCEEDED(hr)) call.result = std::move(value);
    return hr;
}

// (LONG* out)
template <auto Get, class Self>
HRESULT Number(Self& self, DispatchCall& call) {
    LONG value = 0;
    HRESULT hr = (self.*Get)(&value);
    if (SUCCEEDED(hr)) call.result = Variant(std::int32_t{value});
    return hr;
}

// (BSTR key, LONG* out)
template <auto Get, class Self>
HRESULT NumberAt(Self& self, DispatchCall& call) {
    LONG value = 0;
    HRESULT hr = (self.*Get)(call.args[0].bstrVal, &value);
    if (SUCCEEDED(hr)) call.result = Variant(std::int32_t{value});
    return hr;
}

// (BSTR key, float* out)
template <auto Get, class Self>
HRESULT FloatAt(Self& self, DispatchCall& call) {
    float value = 0;
    HRESULT hr = (self.*Get)(call.args[0].bstrVal, &value);
    if (SUCCEEDED(hr)) call.result = Variant(double{value});
    return hr;
}

// (IDispatch** out)
template <auto Get, class Self>
HRESULT Object(Self& self, DispatchCall& call) {
    ComPtr<IDispatch> object;
    HRESULT hr = (self.*Get)(object.put());
    if (SUCCEEDED(hr)) call.result = Variant(object.get());
    return hr;
}

// One argument in, as declared: BSTR, LONG, IDispatch*.
template <auto Put, class Self>
HRESULT PutText(Self& self, DispatchCall& call) {
    return (self.*Put)(call.args[0].bstrVal);
}
template <auto Put, class Self>
HRESULT PutNumber(Self& self, DispatchCall& call) {
    return (self.*Put)(call.args[0].lVal);
}
template <auto Put, class Self>
HRESULT PutObject(Self& self, DispatchCall& call) {
    return (self.*Put)(call.args[0].pdispVal);
}

// (BSTR key, BSTR value), (BSTR key, float value), (BSTR key, VARIANT value)
template <auto Put, class Self>
HRESULT PutTextAt(Self& self, DispatchCall& call) {
    return (self.*Put)(call.args[0].bstrVal, call.args[1].bstrVal);
}
template <auto Put, class Self>
HRESULT PutFloatAt(Self& self, DispatchCall& call) {
    return (self.*Put)(call.args[0].bstrVal, call.args[1].fltVal);
}
template <auto Put, class Self>
HRESULT PutValueAt(Self& self, DispatchCall& call) {
    return (self.*Put)(call.args[0].bstrVal, call.args[1]);
}

}  // namespace dispatch_members
