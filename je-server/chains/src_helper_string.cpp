/*
 * Cuts the stored text into consecutive pieces, with one cursor, guarded by the lock, for all
 * readers of the object.
 */
#include "je-server/chains/src_helper_string.h"

#include <algorithm>

#include "platform/com/bstr.h"
#include "platform/win32/errors.h"

HRESULT SrcHelper_String::ReadCharacters(BSTR* data) {
    if (!data) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(lock_);
    const std::size_t length = std::min(kPieceCharacters, text_.size() - handedOut_);
    *data = SysAllocStringLen(text_.data() + handedOut_, static_cast<UINT>(length));
    if (!*data) return E_OUTOFMEMORY;
    // The cursor moves after the allocation has succeeded, so a read that ran out of memory can be
    // repeated without losing text.
    handedOut_ += length;
    return S_OK;
}
