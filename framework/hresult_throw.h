// The helpers' convention for COM failures: a failed HRESULT is thrown as
// the integer itself.
#pragma once

#include "platform/win32/errors.h"

inline void ThrowIfFailed(HRESULT hr) {
    if (FAILED(hr)) throw hr;
}
