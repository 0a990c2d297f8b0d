/*
 * Turns a role and a file path into a cross-process lock record and maps its results to the wait
 * codes. swmrg_lock must succeed before the wait and done calls can work; without a record they
 * return kWaitFailed.
 */
#include "je-engine/learning/swmr_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/win32/paths.h"

namespace je {
namespace {

// One lock for one file however its path is spelt.
std::string canonical_file(const std::string& file) {
    std::string system;
    try {
        system = win32::SystemPath(file);
    } catch (const std::exception&) {
        return {};
    }
    std::error_code error;
    // weakly_canonical accepts a path whose last parts do not exist yet, so a guard can be locked
    // before its file is made. If it fails, the system path is used as it is.
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(system, error);
    return error ? system : absolute.string();
}

int wait_of(std::uint32_t milliseconds) {
    // kWaitDefault becomes -1, which stands for the engine's own wait. Other values lose their top
    // bit, so they cannot turn negative; 0 stays 0.
    return milliseconds == kWaitDefault ? -1 : static_cast<int>(milliseconds & 0x7FFFFFFF);
}

}  // namespace

int swmrg_lock(swmrg_guard& guard, GuardRole role, const std::string& file) {
    // Locking again drops the old record first, and a failure below leaves the guard unusable.
    guard.record.reset();
    const std::string path = canonical_file(file);
    if (path.empty()) return 1;
    const int kind = static_cast<int>(role);
    const std::string lockFile = lock_file_path(kind, path, 2);
    if (lockFile.empty()) return 1;
    guard.record = std::make_unique<XprocLockRecord>(kind, path, lockFile);
    return 0;
}

int swmrg_close(swmrg_guard& guard) {
    if (!guard.record) return 0;
    // Copied before the reset, which destroys the record that gives the name.
    const std::string lockFile = guard.record->LockFile();
    guard.record.reset();
    // The last user removes the lock file, so that the lock folder does not
    // fill up with one file per corpus ever opened. A process about to lock
    // the removed file finds it gone and makes a new one.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return 0;
    // Zeroing matters: open-file-description locks require l_pid to be 0.
    struct flock both = {};
    both.l_type = F_WRLCK;
    both.l_whence = SEEK_SET;
    both.l_start = 0;
    both.l_len = 2;
    // F_OFD_SETLK does not wait. It is refused while another open file description has a lock on
    // either of the two bytes, and then the lock file stays. Our own record had to be gone before
    // this, or its hold could refuse us too.
    if (fcntl(fd, F_OFD_SETLK, &both) == 0) ::unlink(lockFile.c_str());
    ::close(fd);
    return 0;
}

std::uint32_t swmrg_wait_to_write(swmrg_guard& guard, std::uint32_t milliseconds) {
    if (!guard.record) return kWaitFailed;
    // Every non-zero result of the lock is reported as a timeout.
    return guard.record->lock(true, nullptr, wait_of(milliseconds)) == 0 ? kWaitAcquired
                                                                         : kWaitTimeout;
}

std::uint32_t swmrg_done_writing(swmrg_guard& guard) {
    if (!guard.record) return kWaitFailed;
    return guard.record->unlock(true, nullptr) == 0 ? kWaitAcquired : kWaitFailed;
}

std::uint32_t swmrg_wait_to_read(swmrg_guard& guard, std::uint32_t milliseconds) {
    if (!guard.record) return kWaitFailed;
    return guard.record->lock(false, nullptr, wait_of(milliseconds)) == 0 ? kWaitAcquired
                                                                          : kWaitTimeout;
}

std::uint32_t swmrg_done_reading(swmrg_guard& guard) {
    if (!guard.record) return kWaitFailed;
    return guard.record->unlock(false, nullptr) == 0 ? kWaitAcquired : kWaitFailed;
}

bool swmrg_pass_reader(swmrg_guard& guard) {
    if (swmrg_wait_to_read(guard) != kWaitAcquired) return false;
    swmrg_done_reading(guard);
    return true;
}

}  // namespace je
