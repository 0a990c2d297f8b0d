/*
 * Passes file operations on to the system, with a hook in front that can fail one chosen call.
 * Each wrapper first asks Injected; while the hook is armed, TakeArmedFault counts the call and,
 * if it is the chosen one, its error goes into errno and the system call is not made. Arm and
 * Disarm switch the single process-wide hook.
 */
#include "platform/win32/file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace win32 {

namespace {

// The seam's state. Every field is atomic: a test arms and disarms it on one
// thread while the calls it counts may come from others.
struct FaultHook {
    std::atomic<bool> taken{false};  // by a ScopedFileFault
    std::atomic<bool> armed{false};  // what every call looks at
    std::atomic<int> operation{0};
    std::atomic<int> nth{0};
    std::atomic<int> error{0};
    std::array<std::atomic<int>, kFileOperationCount> calls{};
    std::atomic<bool> fired{false};
    std::atomic<unsigned> succeededBeforeFailure{0};  // one bit per operation
};

constinit FaultHook hook;

int Index(FileOperation operation) { return static_cast<int>(operation); }

int TakeArmedFault(FileOperation operation) {
    const int index = Index(operation);
    // fetch_add gives each call its own number, counted from 1, so only one thread can be the nth.
    const int call = hook.calls[index].fetch_add(1) + 1;
    if (index != hook.operation.load() || call != hook.nth.load()) return 0;
    unsigned before = 0;
    for (int other = 0; other < kFileOperationCount; ++other) {
        // The failing call has counted itself already and must not pass for an earlier success:
        // when the first rename fails, its count of 1 becomes 0 and its bit stays clear.
        const int earlier = hook.calls[other].load() - (other == index ? 1 : 0);
        if (earlier > 0) before |= 1u << other;
    }
    // Stored before fired, so a reader that sees fired also sees the finished mask.
    hook.succeededBeforeFailure.store(before);
    hook.fired.store(true);
    return hook.error.load();
}

// True, with errno set, when the seam fails this call.
bool Injected(FileOperation operation) {
    const int error = InjectedFileError(operation);
    if (error == 0) return false;
    errno = error;
    return true;
}

}  // namespace

int InjectedFileError(FileOperation operation) noexcept {
    if (!hook.armed.load(std::memory_order_acquire)) [[likely]]
        return 0;
    return TakeArmedFault(operation);
}

namespace file_fault {

void Arm(FileOperation operation, int nth, int error) {
    // Claims the hook before touching any other field, so a second Arm throws and leaves the
    // running fault as it was.
    if (hook.taken.exchange(true)) throw std::logic_error("a file fault is armed already");
    hook.operation.store(Index(operation));
    hook.nth.store(nth);
    hook.error.store(error);
    for (auto& count : hook.calls) count.store(0);
    hook.fired.store(false);
    hook.succeededBeforeFailure.store(0);
    // Comes last: the acquire load in InjectedFileError pairs with it, so a call that sees the
    // hook armed sees its settings too.
    hook.armed.store(true, std::memory_order_release);
}

void Disarm() noexcept {
    // In this order, because clearing taken first would let another Arm in, whose armed flag would
    // then be cleared here.
    hook.armed.store(false);
    hook.taken.store(false);
}

bool Fired() noexcept { return hook.fired.load(); }

int Calls(FileOperation operation) noexcept { return hook.calls[Index(operation)].load(); }

bool SucceededBeforeFailure(FileOperation operation) noexcept {
    // Rename has index 3, so a mask of 0b1010 shifted by 3 leaves 1.
    return (hook.succeededBeforeFailure.load() >> Index(operation) & 1u) != 0;
}

}  // namespace file_fault

namespace file_calls {

int CreateNew(const char* path, int flags, mode_t mode) {
    if (Injected(FileOperation::create)) return -1;
    return ::open(path, flags | O_CREAT | O_EXCL, mode);
}

ssize_t Write(int fd, const void* bytes, std::size_t count) {
    if (Injected(FileOperation::write)) return -1;
    return ::write(fd, bytes, count);
}

ssize_t WriteAt(int fd, const void* bytes, std::size_t count, off_t offset) {
    if (Injected(FileOperation::write)) return -1;
    return ::pwrite(fd, bytes, count, offset);
}

int Sync(int fd) {
    if (Injected(FileOperation::fsync)) return -1;
    return ::fsync(fd);
}

int SyncData(int fd) {
    if (Injected(FileOperation::fsync)) return -1;
    return ::fdatasync(fd);
}

int Rename(const char* from, const char* to) {
    if (Injected(FileOperation::rename)) return -1;
    return ::rename(from, to);
}

int RenameNoReplace(const char* from, const char* to) {
    if (Injected(FileOperation::rename)) return -1;
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int Link(const char* from, const char* to) {
    if (Injected(FileOperation::rename)) return -1;
    return ::link(from, to);
}

int OpenForWriting(const char* path, int flags) {
    if (Injected(FileOperation::open)) return -1;
    return ::open(path, flags);
}

}  // namespace file_calls

}  // namespace win32
