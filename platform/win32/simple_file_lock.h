// A readers-writer lock over one open file that works between processes:
// each reader holds one of ten one-byte slots just below 4 GiB, a writer holds
// all of them. Attempts never wait. Re-entrant within one lock object.
#pragma once

#include <mutex>
#include <stdexcept>

class SimpleFileLock_;

class LockAttemptFailed : public std::runtime_error {
  public:
    explicit LockAttemptFailed(SimpleFileLock_* lock)
        : std::runtime_error("file lock is held elsewhere"), lock_(lock) {}
    SimpleFileLock_* Lock() const { return lock_; }

  private:
    SimpleFileLock_* lock_;
};

class SimpleFileLock_ {
  public:
    static constexpr int kSlotCount = 10;

    SimpleFileLock_() = default;
    virtual ~SimpleFileLock_() = default;
    SimpleFileLock_(const SimpleFileLock_&) = delete;
    SimpleFileLock_& operator=(const SimpleFileLock_&) = delete;

    // Throw LockAttemptFailed when the slots cannot be had at once.
    void Acquire(int unused = 0);
    void Release();
    void AcquireExclusive();
    void ReleaseExclusive();

    // The descriptor of the open file; set before the first acquisition.
    void SetHandle(int fd);
    int DetachHandle();

  protected:
    virtual void OnSharedLocked() {}
    virtual void OnExclusiveLocked() {}
    virtual void OnSharedUnlocking() {}
    virtual void OnExclusiveUnlocking() {}

  private:
    void LockFreeSlot();
    void UnlockSlot();
    void LockOtherSlots();
    void UnlockOtherSlots();

    int sharedCount_ = 0;
    int exclusiveCount_ = 0;
    int fd_ = -1;
    int slot_ = -1;
    std::recursive_mutex mutex_;
};

// Holds the shared lock, and the exclusive one when asked, for a scope.
class SimpleFileLockScope {
  public:
    SimpleFileLockScope(SimpleFileLock_& lock, bool exclusive) : lock_(lock) {
        lock_.Acquire();
        if (exclusive) {
            try {
                lock_.AcquireExclusive();
            } catch (...) {
                lock_.Release();
                throw;
            }
            exclusive_ = true;
        }
    }
    ~SimpleFileLockScope() {
        if (exclusive_) lock_.ReleaseExclusive();
        lock_.Release();
    }
    SimpleFileLockScope(const SimpleFileLockScope&) = delete;
    SimpleFileLockScope& operator=(const SimpleFileLockScope&) = delete;

  private:
    SimpleFileLock_& lock_;
    bool exclusive_ = false;
};
