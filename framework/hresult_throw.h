// The helpers' convention for COM failures: a failed HRESULT is thrown as an
// HResultError carrying it, E_OUTOFMEMORY included, so that a caller sees
// the very HRESULT that failed.
#pragma once

#include "platform/com/hresult_error.h"
#include "platform/win32/errors.h"

inline void ThrowIfFailed(HRESULT hr) {
    if (FAILED(hr)) throw HResultError(hr);
}
