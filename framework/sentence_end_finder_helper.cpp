/*
 * Runs an engine's timed sentence-end search and unpacks the array it returns. The constructor
 * asks the engine for the search interface once; each search then checks that this succeeded,
 * makes the call and copies the array's elements out as 32-bit offsets.
 */
#include "framework/sentence_end_finder_helper.h"

#include <cstring>

#include "framework/hresult_throw.h"
#include "platform/com/safearray.h"
#include "platform/com/variant.h"

// A null engine is accepted and leaves the finder empty, just like an engine without the
// interface.
SentenceEndFinderHelper::SentenceEndFinderHelper(IUnknown* engine) : engine_(engine) {
    if (engine_) finder_ = engine_.As<ISentenceEndFinder3>();
}

std::vector<std::uint32_t> SentenceEndFinderHelper::FindNextEndsTimed(IDispatch* translationSource,
                                                                      UINT startFrom,
                                                                      IDispatch* ErrorInterface,
                                                                      UINT millisec) const {
    if (!finder_) throw HResultError(E_NOINTERFACE);
    Variant ends;  // cleared on every way out
    ThrowIfFailed(
        finder_->FindNextEndsTimed(translationSource, startFrom, ErrorInterface, millisec, &ends));
    SAFEARRAY* array = (ends.vt & VT_ARRAY) ? ends.parray : nullptr;
    if (!array || SafeArrayGetDim(array) != 1) throw HResultError(E_INVALIDARG);
    LONG lower = 0, upper = -1;
    ThrowIfFailed(SafeArrayGetLBound(array, 1, &lower));
    ThrowIfFailed(SafeArrayGetUBound(array, 1, &upper));
    // Both bounds are inclusive: 3 to 4 gives 2 elements, and an empty array, 0 to -1, gives 0.
    // The subtraction is done in 64 bits so that extreme bounds cannot overflow.
    const std::size_t count =
        upper >= lower ? static_cast<std::size_t>(std::int64_t{upper} - lower + 1) : 0;
    const std::size_t bytes = std::size_t{SafeArrayGetElemsize(array)} * count;
    void* data = nullptr;
    ThrowIfFailed(SafeArrayAccessData(array, &data));
    std::vector<std::uint32_t> offsets(bytes / 4);
    VARTYPE type = VT_EMPTY;
    const HRESULT typeResult = SafeArrayGetVartype(array, &type);
    if (SUCCEEDED(typeResult) && !offsets.empty())
        std::memcpy(offsets.data(), data, offsets.size() * 4);
    SafeArrayUnaccessData(array);
    // Thrown only after the array data has been released, so that access and release stay paired.
    ThrowIfFailed(typeResult);
    return offsets;
}
