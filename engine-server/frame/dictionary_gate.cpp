/*
 * Counts shared and exclusive entries under one mutex and lets waiting threads sleep on one
 * condition variable until the counts allow them in. The holder class ties an entry to a scope
 * and, while inside, can point the sentence lookup at its archives. FileLockList takes file holds
 * as a group, so a failure partway leaves none of this call's holds behind.
 */
#include "engine-server/frame/dictionary_gate.h"

#include "platform/win32/simple_file_lock.h"

// Reads fields guarded by lock_, so the caller must already hold that mutex.
bool DictionaryGate::HeldExclusivelyByThisThread() const {
    return exclusiveDepth_ > 0 && exclusiveOwner_ == std::this_thread::get_id();
}

void DictionaryGate::EnterShared() {
    std::unique_lock lock(lock_);
    changed_.wait(lock, [this] { return exclusiveDepth_ == 0 || HeldExclusivelyByThisThread(); });
    ++sharedCount_;
}

// Only exclusive requests wait on this count, so the waiters are woken just when it reaches zero.
void DictionaryGate::LeaveShared() {
    std::lock_guard lock(lock_);
    if (--sharedCount_ == 0) changed_.notify_all();
}

// A thread that holds only a shared entry must not call this: its own count keeps sharedCount_
// above zero, so the wait would not end.
void DictionaryGate::EnterExclusive() {
    std::unique_lock lock(lock_);
    if (HeldExclusivelyByThisThread()) {
        ++exclusiveDepth_;
        return;
    }
    changed_.wait(lock, [this] { return exclusiveDepth_ == 0 && sharedCount_ == 0; });
    exclusiveDepth_ = 1;
    exclusiveOwner_ = std::this_thread::get_id();
}

void DictionaryGate::LeaveExclusive() {
    std::lock_guard lock(lock_);
    if (--exclusiveDepth_ == 0) {
        exclusiveOwner_ = {};
        changed_.notify_all();
    }
}

DictionaryGate& ProcessDictionaryGate() {
    static DictionaryGate gate;
    return gate;
}

DictionaryGateHolder::DictionaryGateHolder(DictionaryGate& gate, Mode mode)
    : gate_(gate), mode_(mode) {
    if (mode_ == Mode::Exclusive)
        gate_.EnterExclusive();
    else
        gate_.EnterShared();
}

DictionaryGateHolder::~DictionaryGateHolder() {
    // The lookup must not keep archives that this holder is about to close.
    if (archivesActive_) {
        // An exception leaving a destructor would end the process, and the gate below must still
        // be left.
        try {
            RegisterArchivesForLookup({});
        } catch (...) {
        }
    }
    if (mode_ == Mode::Exclusive)
        gate_.LeaveExclusive();
    else
        gate_.LeaveShared();
    archives_.clear();
}

void DictionaryGateHolder::ActivateArchives(TBEArchiveList archives) {
    archives_ = std::move(archives);
    // Set before registering, so the destructor empties the lookup even when the registration
    // throws.
    archivesActive_ = true;
    RegisterArchivesForLookup(archives_);
}

FileLockList::~FileLockList() {
    if (held_) ReleaseAll();
}

void FileLockList::AcquireAll() {
    std::size_t taken = 0;
    try {
        for (; taken < files_.size(); ++taken)
            if (files_[taken]) files_[taken]->Acquire(mode_);
    } catch (...) {
        // taken still indexes the file that failed, and the decrement steps past it: a failure at
        // index 1 releases index 0 alone.
        while (taken-- > 0)
            if (files_[taken]) files_[taken]->Release();
        throw;
    }
    held_ = true;
}

void FileLockList::ReleaseAll() {
    for (SimpleFileLock_* file : files_)
        if (file) file->Release();
    held_ = false;
}
