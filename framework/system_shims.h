// Calls that older systems lacked; the programs call these names. Each one
// uses the newer call when the running system offers it and otherwise falls
// back to an older equivalent.
#pragma once

#include <functional>

#include "platform/win32/message_queue.h"
#include "platform/win32/types.h"

// The newer calls the running system offers (empty when it lacks one) and
// the older ones the fallbacks use. Current() is this system's.
struct SystemCalls {
    std::function<HRESULT(LPVOID reserved, DWORD coInit)> CoInitializeEx;
    std::function<HRESULT()> CoSuspendClassObjects;
    std::function<DWORD(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                        DWORD flags)>
        MsgWaitForMultipleObjectsEx;

    std::function<HRESULT(LPVOID reserved)> CoInitialize;
    std::function<DWORD(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                        BOOL alertable)>
        WaitForMultipleObjectsEx;
    std::function<BOOL(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)>
        PeekMessageA;

    static const SystemCalls& Current();
};

// Without CoInitializeEx the thread enters a single-threaded apartment,
// whatever model was asked for.
HRESULT CoInitializeExCompat(LPVOID reserved, DWORD coInit,
                             const SystemCalls& system = SystemCalls::Current());
// S_OK when the system cannot suspend class objects.
HRESULT CoSuspendClassObjectsCompat(const SystemCalls& system = SystemCalls::Current());
// Without MsgWaitForMultipleObjectsEx: waits in slices of at most 5 ms and
// returns count when any message waits in the thread's queue (the wake mask
// is not applied).
DWORD MsgWaitForMultipleObjectsExCompat(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                        DWORD wakeMask, DWORD flags,
                                        const SystemCalls& system = SystemCalls::Current());

// path holds MAX_PATH characters; folder is a CSIDL.
bool GetSpecialFolderPathCompat(HWND owner, char* path, int folder, bool create);
