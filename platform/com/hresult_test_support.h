// The failure a call throws, for tests of code that throws HRESULTs.
#pragma once

#include <functional>

#include "platform/com/hresult_error.h"

// The HRESULT of the HResultError the call throws; S_OK when it throws none.
inline HRESULT ThrownHr(const std::function<void()>& call) {
    try {
        call();
    } catch (const HResultError& error) {
        return error.Hr();
    }
    return S_OK;
}
