// Cross-process readers/writer locks on the user's shared files, keyed by
// lock kind and file path: one writer or any number of readers. A waiting
// writer closes the gate, so new readers queue behind it. Every lock carries a
// change number that a writer's release raises, so a reader notices that
// another process changed the file.
//
// The locks are open-file-description locks (fcntl F_OFD_SETLK) on a small
// lock file: the system drops them when their holder dies, and two processes
// never both hold a writer lock. Lock mode 1 keeps the lock file beside the
// locked file (its tag file); mode 2 keeps it in the user's private lock
// folder. Waits end after the engine's lock wait (10 s).
#pragma once

#include <memory>
#include <string>

namespace je {

enum LockKind {
    kLockCustom = 0,
    kLockUserDic = 1,
    kLockTemplateDic = 2,
    kLockPriorityDic = 3,
    kLockTranslationMemory = 4,
    kLockMaskDic = 5,
    kLockPatternDic = 6,
    kLockCooccurrenceDic = 7,
};

// One lock of a process on one (kind, path): its lock file, kept open, and
// what the process holds of it.
class XprocLockRecord {
  public:
    XprocLockRecord(int kind, std::string path, std::string lockFile);
    ~XprocLockRecord();
    XprocLockRecord(const XprocLockRecord&) = delete;
    XprocLockRecord& operator=(const XprocLockRecord&) = delete;

    int Kind() const { return kind_; }
    const std::string& Path() const { return path_; }
    const std::string& LockFile() const { return lockFile_; }

    // 0 when taken within the wait, 1 otherwise; version receives the change
    // number seen at locking time.
    int lock(bool write, long* version);
    // The same with a wait of its own: 0 tries once, a negative wait is the
    // engine's lock wait.
    int lock(bool write, long* version, int waitMilliseconds);
    // 0, or 1 when this record holds no such lock; version receives the change
    // number after the release (raised by a writer's release).
    int unlock(bool write, long* version);
    long change_number();

  private:
    bool open_file();
    void close_file();
    bool try_range(short type, int start);
    bool wait_range(short type, int start, int waitMilliseconds);
    void release_range(int start);

    int kind_;
    std::string path_;
    std::string lockFile_;
    int fd_ = -1;
    int readers_ = 0;  // reader locks this record holds
    bool writer_ = false;
};

// Lock table (mode 2): records found by kind and byte-equal path.
int xproc_lock_table_init();
void xproc_lock_table_free();
int xproc_lock_register(int kind, const std::string& path, int* index = nullptr);
int xproc_lock(int kind, const std::string& path, int write);
int xproc_lock_versioned(int kind, const std::string& path, int write, long* version);
int xproc_unlock(int kind, const std::string& path, int write);
int xproc_unlock_versioned(int kind, const std::string& path, int write, long* version);
// The current change number, or -1 without a record.
long xproc_lock_version(int kind, const std::string& path);
int xproc_lock_record_remove(int kind, const std::string& path);

// A lock kept outside the table; destroyed by the release, or at once when the
// lock cannot be taken.
int xproc_temp_lock(int kind, const std::string& path, int write,
                    std::unique_ptr<XprocLockRecord>& record);
int xproc_temp_unlock(std::unique_ptr<XprocLockRecord>& record, int write);

// By the engine's lock mode: 0 when locked (or in mode 0), else 1 with error
// 104. Mode 1 locks the kind's tag file beside the file.
int file_lock_by_mode(int kind, const std::string& path, int write,
                      std::unique_ptr<XprocLockRecord>& record);
int file_unlock_by_mode(int kind, const std::string& path, int write,
                        std::unique_ptr<XprocLockRecord>& record);

// Deletes the files of a folder that match the pattern and that no process
// holds; always 0.
int clear_lock_tag_files(const std::string& directory, const char* pattern);

// The lock file of (kind, path): the tag file beside the file in mode 1, a
// file of the private lock folder otherwise.
std::string lock_file_path(int kind, const std::string& path, int mode);

}  // namespace je
