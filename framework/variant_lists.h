// The lists that automation objects hand out as a VARIANT with a one-dimensional SAFEARRAY:
// string lists (of BSTR, or of VARIANTs each holding a BSTR) and object lists (of interface
// pointers).
#pragma once

#include <string>
#include <vector>

#include "platform/com/comptr.h"
#include "platform/com/variant.h"

// Throw HResultError: E_INVALIDARG without the array flag, without an array or with other
// than one dimension; DISP_E_BADVARTYPE for another element type.
std::vector<std::u16string> ReadStringList(const VARIANT& list);
std::vector<ComPtr<IUnknown>> ReadObjectList(const VARIANT& list);

// VT_ARRAY | VT_BSTR and VT_ARRAY | VT_DISPATCH; std::bad_alloc when memory runs out.
Variant MakeStringList(const std::vector<std::u16string>& texts);
Variant MakeObjectList(const std::vector<ComPtr<IDispatch>>& objects);
