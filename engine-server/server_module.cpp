/*
 * Counts the locks that keep the server alive and runs a replaceable action on the Unlock that
 * brings the count to zero.
 */
#include "engine-server/server_module.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<LONG> lockCount{0};

std::mutex& ActionMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& ShutdownAction() {
    static std::function<void()> action;
    return action;
}

}  // namespace

namespace ServerModule {

LONG Lock() { return lockCount.fetch_add(1) + 1; }

LONG Unlock() {
    LONG left = lockCount.fetch_sub(1) - 1;
    if (left == 0) {
        // Copied under the mutex but called outside it, so that the action may itself call
        // SetShutdownAction without deadlock.
        std::function<void()> action;
        {
            std::lock_guard lock(ActionMutex());
            action = ShutdownAction();
        }
        if (action) action();
    }
    return left;
}

LONG LockCount() { return lockCount.load(); }

void SetShutdownAction(std::function<void()> action) {
    std::lock_guard lock(ActionMutex());
    ShutdownAction() = std::move(action);
}

}  // namespace ServerModule
