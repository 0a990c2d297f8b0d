// IStream over a global memory block.
#pragma once

#include "platform/com/objidl.h"
#include "platform/win32/global_memory.h"

// A stream whose contents are the block hGlobal (a new empty block when null);
// its size starts as GlobalSize. Writes grow the block, possibly beyond the
// stream's size. With fDeleteOnRelease the block is freed when the stream and
// all its clones are released.
HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, IStream** ppstm);
// The block under a stream made by CreateStreamOnHGlobal; E_INVALIDARG for other streams.
HRESULT GetHGlobalFromStream(IStream* pstm, HGLOBAL* phglobal);
