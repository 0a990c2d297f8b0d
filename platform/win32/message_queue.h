// Thread message queues with Win32 semantics: posting to a thread, message
// loops (GetMessage/PeekMessage/DispatchMessage), WM_QUIT and waits that also
// wake for queued input. There are no windows: every message is a thread
// message. A thread gets its queue on its first call to one of these
// functions (or EnsureMessageQueue) and loses it when it ends.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/win32/sync.h"
#include "platform/win32/types.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// PeekMessage removal flags.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Wake masks. Only posted messages exist here, so only the masks that hold
// QS_POSTMESSAGE or QS_ALLPOSTMESSAGE ever wake for input.
constexpr DWORD QS_KEY = 0x0001;
constexpr DWORD QS_MOUSEMOVE = 0x0002;
constexpr DWORD QS_MOUSEBUTTON = 0x0004;
constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_TIMER = 0x0010;
constexpr DWORD QS_PAINT = 0x0020;
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_HOTKEY = 0x0080;
constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
constexpr DWORD QS_RAWINPUT = 0x0400;
constexpr DWORD QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr DWORD QS_INPUT = QS_MOUSE | QS_KEY | QS_RAWINPUT;
constexpr DWORD QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
constexpr DWORD QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;

// MsgWaitForMultipleObjectsEx flags.
constexpr DWORD MWMO_WAITALL = 0x0001;
constexpr DWORD MWMO_ALERTABLE = 0x0002;
constexpr DWORD MWMO_INPUTAVAILABLE = 0x0004;

// Posted messages a queue holds at most; further posts fail with
// ERROR_NOT_ENOUGH_QUOTA.
constexpr std::size_t MESSAGE_QUEUE_LIMIT = 10000;

// False with ERROR_INVALID_THREAD_ID when the thread has no queue.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Sets the quit flag: WM_QUIT comes once no posted message is left.
void PostQuitMessage(int exitCode);

// hwnd must be null (any message) or (HWND)-1 (thread messages); a filter
// range of 0, 0 takes every message, and WM_QUIT passes any filter.
// Returns 0 for WM_QUIT, -1 for an invalid argument, else nonzero.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// No keyboard here: nothing to translate.
BOOL TranslateMessage(const MSG* msg);
// Runs the work a win32::ThreadTask message carries; other thread messages
// have no window procedure and give 0.
LRESULT DispatchMessageW(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);

// As WaitForMultipleObjects, plus WAIT_OBJECT_0 + count when input that the
// wake mask selects arrived since the thread last looked at its queue (or,
// with MWMO_INPUTAVAILABLE, whenever such input waits). count may be 0.
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                  DWORD wakeMask, DWORD flags);
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                DWORD milliseconds, DWORD wakeMask);

namespace win32 {

// Work sent to a thread through its queue. It runs on that thread when its
// message is dispatched (DispatchMessage) or when the thread runs its tasks
// (RunThreadTasks). A task whose thread ends first is destroyed without
// running: its destructor is where the sender learns of that.
class ThreadTask {
  public:
    virtual ~ThreadTask() = default;
    virtual void Run() = 0;
};

// The message number that carries a ThreadTask (in the range of registered
// messages, so no program's own message collides with it).
constexpr UINT WM_THREADTASK = 0xC0FE;

// Gives the calling thread its queue now, as its first message call would.
void EnsureMessageQueue();
// Posts a task; false (and the task destroyed) when the thread has no queue.
bool PostThreadTask(DWORD threadId, std::unique_ptr<ThreadTask> task);
// Runs the tasks waiting for the calling thread and leaves its other
// messages queued; returns how many ran.
std::size_t RunThreadTasks();
// As WaitForMultipleObjects, but also returns WAIT_OBJECT_0 + count as soon
// as a task waits for the calling thread. count may be 0.
DWORD WaitForObjectsOrThreadTask(DWORD count, const HANDLE* handles, bool waitAll,
                                 DWORD milliseconds);

}  // namespace win32
