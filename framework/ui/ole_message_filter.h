// The class library's message filter for the program's main thread: while the thread waits for
// an outgoing COM call it lets the program look at the messages that arrive, and after a while
// tells the user that the other program does not answer.
#pragma once

#include "platform/com/comobject.h"
#include "platform/com/message_filter.h"
#include "platform/win32/message_queue.h"

class OleMessageFilter : public ComObject<IMessageFilter> {
  public:
    static constexpr DWORD kDefaultRetryReply = 10000;
    static constexpr DWORD kDefaultMessagePendingDelay = 8000;

    // Milliseconds a rejected call is retried before the not-responding dialog, and that an
    // outgoing call may wait before it.
    void SetRetryReply(DWORD milliseconds) { retryReply_ = milliseconds; }
    void SetMessagePendingDelay(DWORD milliseconds) { messagePendingDelay_ = milliseconds; }
    DWORD RetryReply() const { return retryReply_; }
    DWORD MessagePendingDelay() const { return messagePendingDelay_; }

    // Makes this the calling thread's filter; the result of the registration.
    HRESULT Register();
    // Takes it back when it is still the thread's filter.
    void Revoke();

    // The first message waiting while a call waits; true when it was handled. The base
    // handles nothing.
    virtual bool OnMessagePending(const MSG& msg);
    // The call to busyTask has waited past the delay: the base shows the not-responding
    // dialog and returns its button.
    virtual int OnNotRespondingDialog(HTASK busyTask);

    DWORD HandleInComingCall(DWORD callType, HTASK caller, DWORD tickCount,
                             LPINTERFACEINFO interfaceInfo) override;
    // Retries every 100 ms until the retry reply has passed, then cancels after the dialog.
    DWORD RetryRejectedCall(HTASK callee, DWORD tickCount, DWORD rejectType) override;
    DWORD MessagePending(HTASK callee, DWORD tickCount, DWORD pendingType) override;

  protected:
    // The dialog itself; tests replace it.
    virtual int ShowNotRespondingDialog();

  private:
    DWORD retryReply_ = kDefaultRetryReply;
    DWORD messagePendingDelay_ = kDefaultMessagePendingDelay;
    bool inDialog_ = false;
};
