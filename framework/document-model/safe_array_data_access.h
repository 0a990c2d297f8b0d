// The data of a one-dimensional SAFEARRAY held in a VARIANT, locked while the object lives.
#pragma once

#include <cstddef>

#include "platform/com/safearray.h"

class SafeArrayDataAccess {
  public:
    // Throws HResultError(E_INVALIDARG) when the VARIANT holds no array or one of another
    // number of dimensions, and the failing HRESULT of the array calls.
    explicit SafeArrayDataAccess(const VARIANT& holder);
    ~SafeArrayDataAccess();
    SafeArrayDataAccess(const SafeArrayDataAccess&) = delete;
    SafeArrayDataAccess& operator=(const SafeArrayDataAccess&) = delete;

    LONG LowerBound() const { return lowerBound_; }
    ULONG Count() const { return count_; }
    ULONG ElementSize() const { return elementSize_; }
    VARTYPE ElementType() const { return elementType_; }
    const void* Data() const { return data_; }
    // Count() × ElementSize().
    std::size_t DataSize() const { return std::size_t{count_} * elementSize_; }

  private:
    SAFEARRAY* array_ = nullptr;
    void* data_ = nullptr;
    LONG lowerBound_ = 0;
    ULONG count_ = 0;
    ULONG elementSize_ = 0;
    VARTYPE elementType_ = VT_EMPTY;
};
