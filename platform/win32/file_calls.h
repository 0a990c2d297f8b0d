// The system calls with which saves change files: the creation of a new
// file, writes, flushes to disk and renames. Each behaves as the call it
// stands for (result and errno), after one question to the fault seam.
//
// The fault seam lets a test make the N-th call of one kind fail with an
// errno of its choice, so that every failure path of a save runs without a
// full disk or a read-only folder (ScopedFileFault in
// file_fault_for_tests.h). It covers what goes through these calls:
//   create  CreateNew: the temporary file of a replacing save (the atomic
//           writer), CreateFile's new files;
//   write   Write and WriteAt: the replacing saves, WriteFile, the in-place
//           formats' writes through WriteAllAt, the memories' files;
//   fsync   Sync and SyncData, of files and of folders;
//   rename  Rename, RenameNoReplace and Link (a new file taking its name);
//   open    OpenForWriting: an existing file opened to be changed in place
//           (a test refuses it as a read-only file would be, which running
//           as root cannot otherwise show).
// Code that does its own I/O can ask InjectedFileError too (the registry's
// tests put it in front of SQLite's). The seam's state is the one piece of
// process-wide state here; only tests arm it, and unarmed it costs an atomic
// load per call.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace win32 {

enum class FileOperation { create, write, fsync, rename, open };
inline constexpr int kFileOperationCount = 5;

// 0, or the errno this call of the operation is to fail with.
int InjectedFileError(FileOperation operation) noexcept;

// The arming side, for ScopedFileFault alone: from Arm to Disarm the calls
// of each operation are counted, and the nth call of `operation` fails.
namespace file_fault {
// Throws std::logic_error while a fault is armed already.
void Arm(FileOperation operation, int nth, int error);
void Disarm() noexcept;
bool Fired() noexcept;
int Calls(FileOperation operation) noexcept;
// Whether a call of `operation` had succeeded before the one that failed.
bool SucceededBeforeFailure(FileOperation operation) noexcept;
}  // namespace file_fault

namespace file_calls {

// open(path, flags | O_CREAT | O_EXCL, mode)
int CreateNew(const char* path, int flags, mode_t mode);
ssize_t Write(int fd, const void* bytes, std::size_t count);
ssize_t WriteAt(int fd, const void* bytes, std::size_t count, off_t offset);
int Sync(int fd);      // fsync
int SyncData(int fd);  // fdatasync
int Rename(const char* from, const char* to);
// Fails with EEXIST when `to` exists.
int RenameNoReplace(const char* from, const char* to);
int Link(const char* from, const char* to);
// open(path, flags) of an existing file, flags asking for write access.
int OpenForWriting(const char* path, int flags);

}  // namespace file_calls

}  // namespace win32
