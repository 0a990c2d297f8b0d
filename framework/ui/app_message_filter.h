// The message filter every desktop program installs: during an outgoing COM call its windows
// still repaint, and the not-responding dialog comes at most once a minute.
#pragma once

#include <QWidget>
#include <functional>

#include "framework/ui/app_base.h"
#include "framework/ui/ole_message_filter.h"

class AppBase::MyOleMessageFilter : public OleMessageFilter {
  public:
    static constexpr DWORD kRetryReply = 60000;
    static constexpr DWORD kMessagePendingDelay = 60000;
    // Paint messages handled for one pending message at most.
    static constexpr int kMaxPaintMessages = 51;

    // tickCount gives the milliseconds since start-up (GetTickCount).
    explicit MyOleMessageFilter(std::function<DWORD()> tickCount);
    MyOleMessageFilter();

    // Dispatches the paint messages waiting, no others: true when there were some, false
    // when there were none or too many.
    bool OnMessagePending(const MSG& msg) override;
    // The dialog of the base, unless it was allowed less than the retry reply ago (0 then).
    int OnNotRespondingDialog(HTASK busyTask) override;

  private:
    std::function<DWORD()> tickCount_;
    DWORD lastDialogTick_ = 0;
};
