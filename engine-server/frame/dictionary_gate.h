// The shared/exclusive gate in front of the open dictionaries, and the file
// holds that a translation takes on the shared files it reads.
//
// Lock order: the process's gate, then the holds of a FileLockList, then the
// analysis lock. A user dictionary file object has a gate of its own, taken
// after the open user-dictionary table's lock.
#pragma once

#include <condition_variable>
#include <mutex>
#include <span>
#include <thread>

#include "engine-server/frame/tbe_archive.h"

class SimpleFileLock_;

// Any number of shared holders, or one exclusive holder alone. An exclusive
// request waits for the shared holders to leave and keeps new ones out until
// it leaves; the thread that entered exclusively may enter again, either way.
class DictionaryGate {
  public:
    DictionaryGate() = default;
    DictionaryGate(const DictionaryGate&) = delete;
    DictionaryGate& operator=(const DictionaryGate&) = delete;

    void EnterShared();
    void LeaveShared();
    void EnterExclusive();
    void LeaveExclusive();

  private:
    bool HeldExclusivelyByThisThread() const;

    std::mutex lock_;
    std::condition_variable changed_;
    int sharedCount_ = 0;
    int exclusiveDepth_ = 0;
    std::thread::id exclusiveOwner_;
};

// The process's gate in front of the dictionaries and example archives.
DictionaryGate& ProcessDictionaryGate();

// One operation's stay in a gate, left on every way out of its scope.
class DictionaryGateHolder {
  public:
    enum class Mode { Shared, Exclusive };

    DictionaryGateHolder(DictionaryGate& gate, Mode mode);
    ~DictionaryGateHolder();
    DictionaryGateHolder(const DictionaryGateHolder&) = delete;
    DictionaryGateHolder& operator=(const DictionaryGateHolder&) = delete;

    // An exclusive holder makes the sentence lookup search exactly these
    // archives while it is inside; they stay open until it leaves.
    void ActivateArchives(TBEArchiveList archives);

  private:
    DictionaryGate& gate_;
    Mode mode_;
    TBEArchiveList archives_;
    bool archivesActive_ = false;
};

// Holds of several shared files, taken in list order and given back in
// reverse. The holds are counted per file, so two lists holding one file use
// one slot of it. Null entries are skipped.
class FileLockList {
  public:
    explicit FileLockList(std::span<SimpleFileLock_* const> files, int mode = 0)
        : files_(files), mode_(mode) {}
    ~FileLockList();
    FileLockList(const FileLockList&) = delete;
    FileLockList& operator=(const FileLockList&) = delete;

    // When one file cannot be held, the holds this call took are given back
    // and the failure (LockAttemptFailed) goes on.
    void AcquireAll();
    void ReleaseAll();

  private:
    std::span<SimpleFileLock_* const> files_;
    int mode_;
    bool held_ = false;
};
