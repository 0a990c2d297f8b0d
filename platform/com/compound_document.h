// A compound file opened on disk: its tree in memory, the lock that carries
// the sharing mode, and the atomic save that replaces the file.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/com/compound_file.h"
#include "platform/win32/types.h"

namespace compound_file {

// An open descriptor with an advisory whole-file lock (flock), released on
// destruction. Writers and exclusive readers lock exclusively, readers that
// deny writing lock shared; readers that deny nothing take no lock and see
// the file as it was when they opened it, since saves replace the file.
class FileLock {
  public:
    FileLock() = default;
    explicit FileLock(int fd) : fd_(fd) {}
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    int fd() const { return fd_; }

  private:
    int fd_ = -1;
};

// Current time as FILETIME ticks (100 ns since 1601).
std::uint64_t filetime_now();

class CompoundDocument {
  public:
    // Create (STGM_CREATE replaces an existing file, otherwise an existing
    // file is STG_E_FILEALREADYEXISTS) or open a file. `path` is UTF-8.
    // Throw StorageError.
    static std::shared_ptr<CompoundDocument> create(const std::string& path, DWORD mode);
    static std::shared_ptr<CompoundDocument> open(const std::string& path, DWORD mode);

    // Guards the tree and the state below; every handle takes it.
    std::mutex& mutex() { return mutex_; }

    const ElementPtr& root() const { return root_; }
    DWORD mode() const { return mode_; }
    bool writable() const;
    bool transacted() const;
    bool closed() const { return closed_; }
    void mark_dirty() { dirty_ = true; }

    // Writes the tree to the file (temporary file beside it, fsync, rename
    // over). Throws StorageError; the old file is then left as it was.
    void commit();
    // Back to the last committed tree; handles opened on elements below the
    // root become detached.
    void revert();
    // The root's final Release: a direct-mode document writes its changes.
    // Failures cannot be reported here; the old file stays intact.
    void close() noexcept;

  private:
    CompoundDocument(std::string path, DWORD mode, FileLock lock, ElementPtr root);

    std::mutex mutex_;
    std::string path_;
    DWORD mode_;
    FileLock lock_;
    ElementPtr root_;
    ElementPtr committed_;  // transacted documents only
    bool dirty_ = false;
    bool never_saved_ = false;  // created over an existing file not yet replaced
    bool closed_ = false;
};

}  // namespace compound_file
