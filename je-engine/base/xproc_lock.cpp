#include "je-engine/base/xproc_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/wildcard.h"
#include "platform/win32/paths.h"

namespace je {
namespace {

// Byte 0 is the gate and writer queue, byte 1 the holder; the change number
// is decimal text at byte 16.
constexpr int kGateByte = 0;
constexpr int kHolderByte = 1;
constexpr off_t kChangeNumberOffset = 16;
constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::string system_path(const std::string& path) {
    try {
        return win32::SystemPath(path);
    } catch (const std::exception&) {
        return {};
    }
}

// The user's private folder of lock files, made on first use.
std::string private_lock_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime ? std::string(runtime) + "/ztpro-locks"
                                             : "/tmp/ztpro-locks-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat info;
    // A folder another user made is not ours to trust.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return {};
    return folder;
}

std::uint64_t name_hash(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c == '\\' ? '/' : c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

const char* tag_prefix(int kind) {
    switch (kind) {
        case kLockCustom:
            return "C.tag-";
        case kLockUserDic:
            return "W.tag-";
        case kLockTemplateDic:
        case kLockPriorityDic:
            return "T.tag-";
        default:
            return nullptr;
    }
}

std::vector<std::unique_ptr<XprocLockRecord>>& lock_table() {
    static std::vector<std::unique_ptr<XprocLockRecord>> table;
    return table;
}

XprocLockRecord* find_record(int kind, const std::string& path) {
    for (auto& record : lock_table())
        if (record->Kind() == kind && record->Path() == path) return record.get();
    return nullptr;
}

}  // namespace

std::string lock_file_path(int kind, const std::string& path, int mode) {
    if (mode == 1) {
        if (const char* prefix = tag_prefix(kind)) {
            const std::size_t slash = path.find_last_of("\\/");
            const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
            const std::size_t dot = path.find('.', start);
            return path.substr(0, start) + prefix +
                   path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        }
    }
    const std::string folder = private_lock_folder();
    if (folder.empty()) return {};
    char name[40];
    std::snprintf(name, sizeof name, "/%d-%016llx", kind,
                  static_cast<unsigned long long>(name_hash(path)));
    return folder + name;
}

XprocLockRecord::XprocLockRecord(int kind, std::string path, std::string lockFile)
    : kind_(kind), path_(std::move(path)), lockFile_(std::move(lockFile)) {}

XprocLockRecord::~XprocLockRecord() { close_file(); }

bool XprocLockRecord::open_file() {
    if (fd_ >= 0) return true;
    const std::string file = system_path(lockFile_);
    if (file.empty()) return false;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    return fd_ >= 0;
}

void XprocLockRecord::close_file() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    readers_ = 0;
    writer_ = false;
}

bool XprocLockRecord::try_range(short type, int start) {
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = 1;
    return fcntl(fd_, F_OFD_SETLK, &range) == 0;
}

bool XprocLockRecord::wait_range(short type, int start, int waitMilliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(waitMilliseconds < 0 ? engine_state().lockWaitMilliseconds
                                                       : waitMilliseconds);
    while (!try_range(type, start)) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

void XprocLockRecord::release_range(int start) { try_range(F_UNLCK, start); }

long XprocLockRecord::change_number() {
    if (!open_file()) return -1;
    char text[17] = {};
    const ssize_t got = pread(fd_, text, sizeof text - 1, kChangeNumberOffset);
    const long number = got > 0 ? std::strtol(text, nullptr, 10) : 0;
    return number > 0 ? number : 1;  // a new lock starts at 1
}

int XprocLockRecord::lock(bool write, long* version) { return lock(write, version, -1); }

int XprocLockRecord::lock(bool write, long* version, int waitMilliseconds) {
    if (!write && readers_ > 0) {
        ++readers_;
        if (version) *version = change_number();
        return 0;
    }
    if (writer_) return 1;  // one writer lock per record
    for (;;) {
        if (!open_file()) return 1;
        if (!wait_range(write ? F_WRLCK : F_RDLCK, kGateByte, waitMilliseconds)) {
            if (readers_ == 0) close_file();
            return 1;
        }
        // A stale tag file may have been deleted and made again meanwhile: the
        // lock must be on the file the name now names.
        struct stat held, named;
        if (fstat(fd_, &held) == 0 && stat(system_path(lockFile_).c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            break;
        close_file();
    }
    if (!wait_range(write ? F_WRLCK : F_RDLCK, kHolderByte, waitMilliseconds)) {
        release_range(kGateByte);
        return 1;
    }
    if (write) {
        writer_ = true;
    } else {
        release_range(kGateByte);  // let a writer queue behind the readers
        readers_ = 1;
    }
    if (version) *version = change_number();
    return 0;
}

int XprocLockRecord::unlock(bool write, long* version) {
    if (write) {
        if (!writer_) return 1;
        const long next = change_number() + 1;
        char text[17];
        const int length = std::snprintf(text, sizeof text, "%ld", next);
        std::string field(text, length);
        field.resize(16, '\0');
        if (pwrite(fd_, field.data(), field.size(), kChangeNumberOffset) !=
            static_cast<ssize_t>(field.size())) {
            // The lock is released all the same; readers then miss this change.
        }
        writer_ = false;
        release_range(kHolderByte);
        release_range(kGateByte);
        if (version) *version = next;
        return 0;
    }
    if (readers_ == 0) return 1;
    if (version) *version = change_number();
    if (--readers_ == 0) release_range(kHolderByte);
    return 0;
}

int xproc_lock_table_init() {
    lock_table().reserve(8);
    return 0;
}

void xproc_lock_table_free() { lock_table().clear(); }

int xproc_lock_register(int kind, const std::string& path, int* index) {
    auto& table = lock_table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i]->Kind() == kind && table[i]->Path() == path) {
            if (index) *index = static_cast<int>(i);
            return 0;
        }
    }
    const std::string file = lock_file_path(kind, path, 2);
    if (file.empty()) return 1;
    table.push_back(std::make_unique<XprocLockRecord>(kind, path, file));
    if (index) *index = static_cast<int>(table.size() - 1);
    return 0;
}

int xproc_lock_versioned(int kind, const std::string& path, int write, long* version) {
    int index = 0;
    if (xproc_lock_register(kind, path, &index) != 0) return 1;
    return lock_table()[index]->lock(write != 0, version);
}

int xproc_lock(int kind, const std::string& path, int write) {
    return xproc_lock_versioned(kind, path, write, nullptr);
}

int xproc_unlock_versioned(int kind, const std::string& path, int write, long* version) {
    XprocLockRecord* record = find_record(kind, path);
    return record ? record->unlock(write != 0, version) : 1;
}

int xproc_unlock(int kind, const std::string& path, int write) {
    return xproc_unlock_versioned(kind, path, write, nullptr);
}

long xproc_lock_version(int kind, const std::string& path) {
    XprocLockRecord* record = find_record(kind, path);
    return record ? record->change_number() : -1;
}

int xproc_lock_record_remove(int kind, const std::string& path) {
    auto& table = lock_table();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if ((*it)->Kind() == kind && (*it)->Path() == path) {
            table.erase(it);
            return 0;
        }
    }
    return 1;
}

namespace {
int temp_lock(int kind, const std::string& path, int write, int mode,
              std::unique_ptr<XprocLockRecord>& record) {
    record.reset();
    const std::string file = lock_file_path(kind, path, mode);
    if (file.empty()) return 1;
    auto taken = std::make_unique<XprocLockRecord>(kind, path, file);
    if (taken->lock(write != 0, nullptr) != 0) return 1;
    record = std::move(taken);
    return 0;
}
}  // namespace

int xproc_temp_lock(int kind, const std::string& path, int write,
                    std::unique_ptr<XprocLockRecord>& record) {
    return temp_lock(kind, path, write, 2, record);
}

int xproc_temp_unlock(std::unique_ptr<XprocLockRecord>& record, int write) {
    if (!record) return 1;
    const int result = record->unlock(write != 0, nullptr);
    record.reset();
    return result;
}

int file_lock_by_mode(int kind, const std::string& path, int write,
                      std::unique_ptr<XprocLockRecord>& record) {
    const int mode = engine_state().lockMode;
    if (mode == 0) return 0;
    if (temp_lock(kind, path, write, mode, record) != 0) {
        engine_error_set(kErrorLocked);
        return 1;
    }
    return 0;
}

int file_unlock_by_mode(int kind, const std::string& path, int write,
                        std::unique_ptr<XprocLockRecord>& record) {
    (void)kind;
    (void)path;
    if (engine_state().lockMode == 0) return 0;
    if (xproc_temp_unlock(record, write) != 0) {
        engine_error_set(kErrorLocked);
        return 1;
    }
    return 0;
}

int clear_lock_tag_files(const std::string& directory, const char* pattern) {
    std::error_code error;
    const std::string folder = system_path(directory);
    if (folder.empty()) return 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (wildcard_match(name.c_str(), pattern) != 0) continue;
        // Only a tag that no process holds goes; holders check that their
        // file still has its name.
        const int fd = ::open(entry.path().c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        whole.l_start = kGateByte;
        whole.l_len = 2;
        if (fcntl(fd, F_OFD_SETLK, &whole) == 0) ::unlink(entry.path().c_str());
        ::close(fd);
    }
    return 0;
}

}  // namespace je
