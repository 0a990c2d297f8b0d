// A document host for the background workers' tests: it records error lines, and the test
// thread serves its apartment until the idle kick or until every worker thread has ended.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/win32/sync.h"
#include "translation-editor/document/background_work_host.h"

class FakeHost final : public BackgroundWorkHost {
  public:
    FakeHost()
        : kick_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          unlocked_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}
    ~FakeHost() override {
        CloseHandle(kick_);
        CloseHandle(unlocked_);
    }
    void AddErrorLine(std::u16string_view english, std::u16string_view) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(english);
    }
    void KickIdle() override { SetEvent(kick_); }
    void LockApp() override {
        std::lock_guard lock(mutex_);
        if (locks_++ == 0) ResetEvent(unlocked_);
    }
    void UnlockApp() override {
        std::lock_guard lock(mutex_);
        if (--locks_ == 0) SetEvent(unlocked_);
    }
    ComPtr<IDispatch> MakeErrorAlerter() override { return nullptr; }

    std::vector<std::u16string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int Locks() {
        std::lock_guard lock(mutex_);
        return locks_;
    }
    // Serves the apartment's calls until the kick or the last unlock.
    bool PumpFor(HANDLE event) {
        DWORD index = 0;
        return CoWaitForMultipleHandles(0, 20000, 1, &event, &index) == S_OK;
    }
    template <class Worker>
    bool PumpUntilFinished(const Worker& worker) {
        while (worker.GetState() == Worker::Running)
            if (!PumpFor(kick_)) return false;
        return true;
    }
    bool PumpUntilUnlocked() { return PumpFor(unlocked_); }

  private:
    std::mutex mutex_;
    std::vector<std::u16string> lines_;
    int locks_ = 0;
    HANDLE kick_, unlocked_;
};
