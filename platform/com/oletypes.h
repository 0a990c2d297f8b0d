// Automation base types shared by BSTR, VARIANT, SAFEARRAY and IDispatch.
#pragma once

#include "platform/win32/types.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// A length-prefixed string; see bstr.h.
using BSTR = OLECHAR*;
using LPBSTR = BSTR*;

using FLOAT = float;
using DOUBLE = double;

using VARTYPE = USHORT;
using VARIANT_BOOL = SHORT;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Days since 30 December 1899; the fraction is the time of day.
using DATE = double;

// Currency: a 64-bit integer scaled by 10,000.
struct CY {
    LONGLONG int64;
};

using DISPID = LONG;
using MEMBERID = DISPID;
