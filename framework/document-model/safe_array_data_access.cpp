#include "framework/document-model/safe_array_data_access.h"

#include <cstdint>

#include "platform/com/hresult_error.h"

SafeArrayDataAccess::SafeArrayDataAccess(const VARIANT& holder) {
    const bool byReference = (holder.vt & VT_BYREF) != 0;
    SAFEARRAY* array = !(holder.vt & VT_ARRAY) ? nullptr
                       : byReference           ? (holder.pparray ? *holder.pparray : nullptr)
                                               : holder.parray;
    if (!array || SafeArrayGetDim(array) != 1) throw HResultError(E_INVALIDARG);
    LONG upperBound = 0;
    check_hr(SafeArrayGetLBound(array, 1, &lowerBound_));
    check_hr(SafeArrayGetUBound(array, 1, &upperBound));
    check_hr(SafeArrayGetVartype(array, &elementType_));
    elementSize_ = SafeArrayGetElemsize(array);
    count_ = static_cast<ULONG>(std::int64_t{upperBound} - lowerBound_ + 1);
    check_hr(SafeArrayAccessData(array, &data_));
    array_ = array;
}

SafeArrayDataAccess::~SafeArrayDataAccess() {
    if (array_) SafeArrayUnaccessData(array_);
}
