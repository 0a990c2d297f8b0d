// Global memory blocks reached through a handle, for code that passes memory
// around by HGLOBAL (streams on memory, clipboard-style buffers). Every block
// is movable: its handle is not its address, GlobalLock gives the address.
#pragma once

#include "platform/win32/types.h"

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_NOT_BANKED = 0x1000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Null when out of memory. A block of 0 bytes has no address until it grows.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// Resizes keeping the handle; GMEM_ZEROINIT zeroes the bytes gained.
// GMEM_MODIFY changes only the flags. Null on failure (the block is unchanged).
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
// The block's address, counting a lock; null for an empty block.
LPVOID GlobalLock(HGLOBAL hMem);
// Nonzero while still locked; FALSE with last error NO_ERROR when unlocked,
// ERROR_NOT_LOCKED when it was not locked.
BOOL GlobalUnlock(HGLOBAL hMem);
SIZE_T GlobalSize(HGLOBAL hMem);
// Null on success, the handle when it is not a valid one.
HGLOBAL GlobalFree(HGLOBAL hMem);
