/*
 * Sets and drops byte-range locks through one fcntl wrapper, and builds the timed wait by polling
 * the single attempt.
 */
#include "platform/win32/byte_range_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <thread>

namespace {

bool SetLock(int fd, std::uint64_t offset, std::uint64_t length, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset);
    lock.l_len = static_cast<off_t>(length);
    // The open-file-description commands demand a zero l_pid.
    lock.l_pid = 0;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

bool TryLockByteRange(int fd, std::uint64_t offset, std::uint64_t length, ByteRangeLockKind kind) {
    return SetLock(fd, offset, length, kind == ByteRangeLockKind::Shared ? F_RDLCK : F_WRLCK);
}

void UnlockByteRange(int fd, std::uint64_t offset, std::uint64_t length) {
    SetLock(fd, offset, length, F_UNLCK);
}

bool LockByteRangeWithin(int fd, std::uint64_t offset, std::uint64_t length, ByteRangeLockKind kind,
                         std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto pause = std::chrono::microseconds(50);
    for (;;) {
        // Tried before the clock is read, so a zero time-out still gets one attempt.
        if (TryLockByteRange(fd, offset, length, kind)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        // Doubles from 50 microseconds and settles at 6.4 ms, the first step past 5 ms, so a wait
        // can overrun its deadline by about that much.
        if (pause < std::chrono::milliseconds(5)) pause *= 2;
    }
}
