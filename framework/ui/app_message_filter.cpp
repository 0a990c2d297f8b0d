#include "framework/ui/app_message_filter.h"

#include "platform/ui/win_types.h"
#include "platform/win32/sync.h"

AppBase::MyOleMessageFilter::MyOleMessageFilter(std::function<DWORD()> tickCount)
    : tickCount_(std::move(tickCount)) {
    SetRetryReply(kRetryReply);
    SetMessagePendingDelay(kMessagePendingDelay);
}

AppBase::MyOleMessageFilter::MyOleMessageFilter()
    : MyOleMessageFilter([] { return GetTickCount(); }) {}

bool AppBase::MyOleMessageFilter::OnMessagePending(const MSG&) {
    int dispatched = 0;
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_NOYIELD)) {
        if (msg.message == WM_QUIT) {
            // The quit request passes any filter: it goes back for the message loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        DispatchMessageA(&msg);
        if (++dispatched == kMaxPaintMessages) return false;
    }
    return dispatched > 0;
}

int AppBase::MyOleMessageFilter::OnNotRespondingDialog(HTASK busyTask) {
    const DWORD now = tickCount_();
    if (now - lastDialogTick_ < RetryReply()) return 0;
    lastDialogTick_ = now;
    return OleMessageFilter::OnNotRespondingDialog(busyTask);
}
