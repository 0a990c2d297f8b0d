/*
 * Chooses between a newer system call and its fallback by testing whether the matching
 * std::function in SystemCalls is empty; GetSpecialFolderPathCompat alone goes straight to the
 * shell. Current() supplies the table of real calls, and passing another table changes the choice.
 */
#include "framework/system_shims.h"

#include <algorithm>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/win32/folders.h"

namespace {

// Bounds how long a new message can go unnoticed, since the queue is looked at only between
// slices.
constexpr DWORD kWaitSlice = 5;  // ms

// This platform queues no asynchronous procedure calls, so an alertable wait
// is an ordinary one.
DWORD WaitForObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                     BOOL /*alertable*/) {
    return WaitForMultipleObjects(count, handles, waitAll, milliseconds);
}

}  // namespace

const SystemCalls& SystemCalls::Current() {
    // The initialisers are positional and must follow the field order of SystemCalls.
    static const SystemCalls calls{
        ::CoInitializeEx, ::CoSuspendClassObjects, ::MsgWaitForMultipleObjectsEx,
        ::CoInitialize,   WaitForObjects,          ::PeekMessageA,
    };
    return calls;
}

HRESULT CoInitializeExCompat(LPVOID reserved, DWORD coInit, const SystemCalls& system) {
    // The newer call gets a null reserved pointer whatever the caller passed.
    if (system.CoInitializeEx) return system.CoInitializeEx(nullptr, coInit);
    return system.CoInitialize(reserved);
}

HRESULT CoSuspendClassObjectsCompat(const SystemCalls& system) {
    return system.CoSuspendClassObjects ? system.CoSuspendClassObjects() : S_OK;
}

DWORD MsgWaitForMultipleObjectsExCompat(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                        DWORD wakeMask, DWORD flags, const SystemCalls& system) {
    if (system.MsgWaitForMultipleObjectsEx)
        return system.MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, flags);
    // An infinite time-out is counted down like any other.
    DWORD remaining = milliseconds;
    // Waits before checking the time, so a time-out of 0 still tests the objects and the queue
    // once. 12 ms runs as 5, 5 and 2; a slice never exceeds remaining, so the subtraction cannot
    // wrap.
    for (;;) {
        const DWORD slice = std::min(remaining, kWaitSlice);
        const DWORD result =
            system.WaitForMultipleObjectsEx(count, handles, (flags & MWMO_WAITALL) ? TRUE : FALSE,
                                            slice, (flags & MWMO_ALERTABLE) ? TRUE : FALSE);
        // Failures go back unchanged too, and a signalled object wins over a waiting message.
        if (result != WAIT_TIMEOUT) return result;
        remaining -= slice;
        MSG message;
        if (system.PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) return WAIT_OBJECT_0 + count;
        if (remaining == 0) return WAIT_TIMEOUT;
    }
}

// This system always has the shell's call, so there is no fallback to take.
bool GetSpecialFolderPathCompat(HWND owner, char* path, int folder, bool create) {
    return SHGetSpecialFolderPathA(owner, path, folder, create ? TRUE : FALSE) != FALSE;
}
