// How the browsing objects hand results across their interfaces: out values
// checked for null, and every exception turned into its HRESULT at the one
// boundary of a method.
#pragma once

#include <new>
#include <string_view>

#include "engine-server/browsing/entry_vocabulary.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

inline HRESULT ReturnText(std::u16string_view text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

template <class T>
HRESULT ReturnValue(T value, T* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

// Runs the body; a thrown HResultError gives its code, no memory gives
// E_OUTOFMEMORY and anything else E_FAIL.
template <class Body>
HRESULT Guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

inline HRESULT ReturnList(const NameList& names, VARIANT* out) {
    if (!out) return E_POINTER;
    return Guarded([&] {
        StringsToVariantArray(names).detach(out);
        return S_OK;
    });
}
