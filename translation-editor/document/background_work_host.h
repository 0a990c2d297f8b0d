// What background workers need of the document that owns them. KickIdle and the lock calls come
// from worker threads; AddErrorLine too, so the host queues the line for its window.
#pragma once

#include <string_view>

#include "platform/com/comptr.h"
#include "platform/com/dispatch.h"

class BackgroundWorkHost {
  public:
    virtual ~BackgroundWorkHost() = default;
    // A line for the error log, in both user-interface languages.
    virtual void AddErrorLine(std::u16string_view english, std::u16string_view japanese) = 0;
    // Posts the idle kick to the user-interface thread.
    virtual void KickIdle() = 0;
    // Keeps the program from ending while a worker runs.
    virtual void LockApp() = 0;
    virtual void UnlockApp() = 0;
    // The engine's error interface for one request; null when the host has none.
    virtual ComPtr<IDispatch> MakeErrorAlerter() = 0;
};
