/*
 * Turns counted shared and exclusive acquisitions into one-byte range locks on the descriptor. The
 * first Acquire takes a slot and keeps its number in slot_; the first AcquireExclusive takes the
 * other slots, so a reader can become a writer without letting go. Nested calls change only the
 * counts, and the last matching release unlocks the bytes. The hooks run after locking and before
 * unlocking, while the bytes are held. mutex_ serialises the threads that share one lock object.
 */
#include "platform/win32/simple_file_lock.h"

#include <fcntl.h>

#include <cstdint>

#include "platform/win32/byte_range_lock.h"

namespace {

// Slot 0 is the byte at 0xFFFFFFF6 and slot 9 the byte at 0xFFFFFFFF.
constexpr std::uint64_t kFirstSlot = 0xFFFFFFF6u;

std::uint64_t SlotOffset(int slot) { return kFirstSlot + static_cast<std::uint64_t>(slot); }

// A descriptor opened for reading only cannot hold a write lock; its reader
// takes its slot shared, which still keeps every writer out.
ByteRangeLockKind SlotKindFor(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) == O_RDONLY ? ByteRangeLockKind::Shared
                                                         : ByteRangeLockKind::Exclusive;
}

}  // namespace

void SimpleFileLock_::SetHandle(int fd) {
    std::lock_guard guard(mutex_);
    fd_ = fd;
}

int SimpleFileLock_::DetachHandle() {
    std::lock_guard guard(mutex_);
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void SimpleFileLock_::Acquire(int) {
    std::lock_guard guard(mutex_);
    // The count rises only after locking succeeds, so an attempt that throws needs no Release.
    if (sharedCount_ == 0) LockFreeSlot();
    ++sharedCount_;
}

void SimpleFileLock_::Release() {
    std::lock_guard guard(mutex_);
    if (sharedCount_ == 0) return;
    if (--sharedCount_ == 0) UnlockSlot();
}

void SimpleFileLock_::AcquireExclusive() {
    std::lock_guard guard(mutex_);
    if (exclusiveCount_ == 0) LockOtherSlots();
    ++exclusiveCount_;
}

void SimpleFileLock_::ReleaseExclusive() {
    std::lock_guard guard(mutex_);
    if (exclusiveCount_ == 0) return;
    if (--exclusiveCount_ == 0) UnlockOtherSlots();
}

void SimpleFileLock_::LockFreeSlot() {
    const ByteRangeLockKind kind = SlotKindFor(fd_);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!TryLockByteRange(fd_, SlotOffset(slot), 1, kind)) continue;
        slot_ = slot;
        try {
            OnSharedLocked();
        } catch (...) {
            // A throwing hook must leave neither the byte locked nor slot_ set, since sharedCount_
            // stays 0.
            UnlockByteRange(fd_, SlotOffset(slot), 1);
            slot_ = -1;
            throw;
        }
        return;
    }
    throw LockAttemptFailed(this);
}

void SimpleFileLock_::UnlockSlot() {
    OnSharedUnlocking();
    UnlockByteRange(fd_, SlotOffset(slot_), 1);
    slot_ = -1;
}

void SimpleFileLock_::LockOtherSlots() {
    // Slots below `taken` have been dealt with: if slot 4 is refused, undo unlocks 0 to 3 but
    // spares slot_, which the shared hold still needs.
    int taken = 0;
    const auto undo = [&] {
        for (int slot = 0; slot < taken; ++slot) {
            if (slot != slot_) UnlockByteRange(fd_, SlotOffset(slot), 1);
        }
    };
    for (; taken < kSlotCount; ++taken) {
        if (taken == slot_) continue;
        if (!TryLockByteRange(fd_, SlotOffset(taken), 1, ByteRangeLockKind::Exclusive)) {
            undo();
            throw LockAttemptFailed(this);
        }
    }
    try {
        OnExclusiveLocked();
    } catch (...) {
        undo();
        throw;
    }
}

void SimpleFileLock_::UnlockOtherSlots() {
    OnExclusiveUnlocking();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (slot != slot_) UnlockByteRange(fd_, SlotOffset(slot), 1);
    }
}
