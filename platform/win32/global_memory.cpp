#include "platform/win32/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/win32/errors.h"
#include "platform/win32/last_error.h"

struct HGLOBAL__ {
    static constexpr DWORD kAlive = 0x474D454D;  // catches handles already freed or foreign
    DWORD magic = kAlive;
    UINT flags = 0;
    UINT locks = 0;
    SIZE_T size = 0;
    BYTE* data = nullptr;
};

namespace {

bool valid(HGLOBAL h) {
    if (h && h->magic == HGLOBAL__::kAlive) return true;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    auto* block = new (std::nothrow) HGLOBAL__;
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block->flags = uFlags & ~GMEM_MODIFY;
    if (dwBytes) {
        block->data = static_cast<BYTE*>((uFlags & GMEM_ZEROINIT) ? std::calloc(dwBytes, 1)
                                                                  : std::malloc(dwBytes));
        if (!block->data) {
            delete block;
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        block->size = dwBytes;
    }
    return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
    if (!valid(hMem)) return nullptr;
    if (uFlags & GMEM_MODIFY) {
        hMem->flags = (hMem->flags & ~GMEM_DISCARDABLE) | (uFlags & GMEM_DISCARDABLE);
        return hMem;
    }
    if (dwBytes == 0) {
        std::free(hMem->data);
        hMem->data = nullptr;
        hMem->size = 0;
        return hMem;
    }
    auto* data = static_cast<BYTE*>(std::realloc(hMem->data, dwBytes));
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if ((uFlags & GMEM_ZEROINIT) && dwBytes > hMem->size)
        std::memset(data + hMem->size, 0, dwBytes - hMem->size);
    hMem->data = data;
    hMem->size = dwBytes;
    return hMem;
}

LPVOID GlobalLock(HGLOBAL hMem) {
    if (!valid(hMem) || !hMem->data) return nullptr;
    ++hMem->locks;
    return hMem->data;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    if (!valid(hMem)) return FALSE;
    if (hMem->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--hMem->locks) return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

SIZE_T GlobalSize(HGLOBAL hMem) { return valid(hMem) ? hMem->size : 0; }

HGLOBAL GlobalFree(HGLOBAL hMem) {
    if (!hMem) return nullptr;
    if (!valid(hMem)) return hMem;
    std::free(hMem->data);
    hMem->magic = 0;
    delete hMem;
    return nullptr;
}
