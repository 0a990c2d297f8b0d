/*
 * Translates errno values into Win32 error codes and carries a failed file operation as an
 * exception. The table in the switch is the one place that decides a code; both last-error setters
 * go through it. FileSystemError keeps the errno itself, so whoever catches it can still translate
 * it.
 */
#include "platform/win32/system_error.h"

#include <cerrno>

#include "platform/win32/errors.h"
#include "platform/win32/last_error.h"

// Several errno values can share one code, so the translation cannot be reversed.
DWORD Win32ErrorFromErrno(int error) {
    switch (error) {
        case 0:
            return ERROR_SUCCESS;
        case EPERM:
        case EACCES:
        case EISDIR:
            return ERROR_ACCESS_DENIED;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        case EXDEV:
            return ERROR_NOT_SAME_DEVICE;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case ENFILE:
        case EMFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ETXTBSY:
            return ERROR_SHARING_VIOLATION;
        case EBUSY:
            return ERROR_BUSY;
        case EFBIG:
            return ERROR_FILE_TOO_LARGE;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case ESPIPE:
            return ERROR_SEEK;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case EPIPE:
            return ERROR_BROKEN_PIPE;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case ELOOP:
            return ERROR_CANT_RESOLVE_FILENAME;
        // EWOULDBLOCK has the same value on Linux, so a refused non-blocking lock arrives here
        // too.
        case EAGAIN:
            return ERROR_LOCK_VIOLATION;
        case ENOSYS:
        case EOPNOTSUPP:
            return ERROR_NOT_SUPPORTED;
        case EFAULT:
            return ERROR_NOACCESS;
        case ETIMEDOUT:
            return ERROR_TIMEOUT;
        case ECANCELED:
            return ERROR_CANCELLED;
        case EINTR:
            return ERROR_OPERATION_ABORTED;
        case EIO:
        // An errno without a case becomes a general failure, never ERROR_SUCCESS.
        default:
            return ERROR_GEN_FAILURE;
    }
}

namespace win32 {

void SetLastErrorFromErrno(int error) { SetLastError(Win32ErrorFromErrno(error)); }

// Call it straight after the failed call, before anything else can change errno.
void SetLastErrorFromErrno() { SetLastErrorFromErrno(errno); }

// The base class is initialised before path_, so the message reads path before it is moved from.
// Operation "open" on /tmp/a gives "open '/tmp/a'", to which std::system_error adds the errno's
// text.
FileSystemError::FileSystemError(int error, const std::string& operation,
                                 std::filesystem::path path)
    : std::system_error(error, std::generic_category(), operation + " '" + path.string() + "'"),
      path_(std::move(path)) {}

}  // namespace win32
