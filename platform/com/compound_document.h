// A compound file opened on disk: its tree in memory, the lock that carries
// the sharing mode, and the atomic save that replaces the file.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/com/compound_file.h"
#include "platform/win32/types.h"
#include "platform/win32/unique_fd.h"

namespace compound_file {

// Current time as FILETIME ticks (100 ns since 1601).
std::uint64_t FileTimeNow();

// The document keeps its file open with an advisory whole-file lock (flock)
// that lasts as long as the descriptor. Writers and exclusive readers lock
// exclusively, readers that deny writing lock shared; readers that deny
// nothing take no lock and see the file as it was when they opened it, since
// saves replace the file.
class CompoundDocument {
  public:
    // Create (STGM_CREATE replaces an existing file, otherwise an existing
    // file is STG_E_FILEALREADYEXISTS) or open a file. `path` is UTF-8.
    // Throw StorageError.
    static std::shared_ptr<CompoundDocument> Create(const std::string& path, DWORD mode);
    static std::shared_ptr<CompoundDocument> Open(const std::string& path, DWORD mode);

    // Guards the tree and the state below; every handle takes it.
    std::mutex& Mutex() { return mutex_; }

    const ElementPtr& Root() const { return root_; }
    DWORD Mode() const { return mode_; }
    bool Writable() const;
    bool Transacted() const;
    bool Closed() const { return closed_; }
    void MarkDirty() { dirty_ = true; }

    // Writes the tree to the file (temporary file beside it, fsync, rename
    // over). Throws StorageError; the old file is then left as it was.
    void Commit();
    // Back to the last committed tree; handles opened on elements below the
    // root become detached.
    void Revert();
    // The root's final Release: a direct-mode document writes its changes.
    // Failures cannot be reported here; the old file stays intact.
    void Close() noexcept;

  private:
    CompoundDocument(std::string path, DWORD mode, win32::UniqueFd file, ElementPtr root);

    std::mutex mutex_;
    std::string path_;
    DWORD mode_;
    win32::UniqueFd file_;  // holds the lock
    ElementPtr root_;
    ElementPtr committed_;  // transacted documents only
    bool dirty_ = false;
    bool neverSaved_ = false;  // created over an existing file not yet replaced
    bool closed_ = false;
};

}  // namespace compound_file
