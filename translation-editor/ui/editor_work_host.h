// What the documents' background workers report to in the editor: lines for the error log
// window and the idle kick, from any thread; the error callback handed to each engine request.
#pragma once

#include <atomic>

#include "translation-editor/document/background_work_host.h"

class EditorWorkHost : public BackgroundWorkHost {
  public:
    void AddErrorLine(std::u16string_view english, std::u16string_view japanese) override;
    void KickIdle() override;
    void LockApp() override { ++locks_; }
    void UnlockApp() override { --locks_; }
    ComPtr<IDispatch> MakeErrorAlerter() override;
    // Workers still running; the program does not end before they do.
    int Locks() const { return locks_; }

  private:
    std::atomic<int> locks_{0};
};
