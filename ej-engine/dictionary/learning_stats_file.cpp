/*
 * Keeps learned weights in memory from the first attach of a path until its last share is
 * released. Attach looks the path up in a process-wide list and either adds a share to the object
 * found or builds one, which takes a lock file and reads the weights. Lookups and changes then
 * touch only the map, and Save writes it back whole. The list lock is taken before an object's own
 * lock, so code holding the latter must not attach or release.
 */
#include "ej-engine/dictionary/learning_stats_file.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "framework/file_helpers.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/system_error.h"

namespace ej {

namespace {

void LogLearningError(const std::filesystem::path& path, const char* what) {
    std::fprintf(stderr, "ztpro: learning file %s: %s\n", path.c_str(), what);
}

// Paths compare without regard to the case of ASCII letters.
std::string CaseFolded(const std::filesystem::path& path) {
    // Bytes outside A to Z stay as they are, so "W.XML" gives "w.xml". The result is only a list
    // key; the file is opened under the spelling first attached.
    std::string folded = path.string();
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

}  // namespace

LearningStatsFile::LearningStatsFile(std::filesystem::path path,
                                     const LearningKeyConverter& convertOlderKey)
    : path_(std::move(path)) {
    // The lock sits on a file of its own because Save replaces the data file, and a lock on the
    // old file would not cover its replacement.
    std::filesystem::path lockPath = path_;
    lockPath += ".lock";
    lock_.reset(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock_) ThrowFileErrorFromErrno(lockPath.c_str());
    // The lock belongs to this one open of the lock file, so even a second object for the path in
    // the same process would be refused here.
    if (flock(lock_.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) throw FileAccessDenied(path_.c_str());
        ThrowFileErrorFromErrno(lockPath.c_str());
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        if (std::filesystem::exists(path_)) readFailed_ = !SetAside("cannot be read");
        return;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    try {
        ParseLearningFile(bytes, weights_, convertOlderKey);
    } catch (const LearningDataError&) {
        // Entries parsed before the failure are still in the map and would otherwise be saved as
        // if they were complete.
        weights_.clear();
        in.close();
        readFailed_ = !SetAside("is damaged");
    }
}

bool LearningStatsFile::SetAside(const char* what) {
    // The first free name of "<file>.unreadable", "<file>.unreadable-2" ...
    for (int attempt = 1; attempt < 100; ++attempt) {
        std::filesystem::path aside = path_;
        aside += attempt == 1 ? ".unreadable" : ".unreadable-" + std::to_string(attempt);
        std::error_code error;
        if (std::filesystem::exists(aside, error) || error) continue;
        std::filesystem::rename(path_, aside, error);
        // A failed rename ends the search, and the file stays under its own name.
        if (error) break;
        setAside_ = aside;
        LogLearningError(path_, (std::string(what) + "; it was moved to " + aside.string() +
                                 " and a new one is started")
                                    .c_str());
        return true;
    }
    LogLearningError(path_, (std::string(what) + "; it is kept and no weights are used").c_str());
    return false;
}

std::filesystem::path LearningStatsFile::TakeSetAsideFile() {
    std::lock_guard lock(fileLock_);
    return std::exchange(setAside_, {});
}

bool LearningStatsFile::GetWeight(const LearningKey& key, float& weight) const {
    std::lock_guard lock(fileLock_);
    auto found = weights_.find(key);
    if (found == weights_.end()) return false;
    weight = found->second;
    return true;
}

void LearningStatsFile::SetWeight(const LearningKey& key, float weight) {
    std::lock_guard lock(fileLock_);
    weights_[key] = weight;
}

void LearningStatsFile::ResetWeight(const LearningKey& key) {
    std::lock_guard lock(fileLock_);
    weights_.erase(key);
}

void LearningStatsFile::ResetAll() {
    std::lock_guard lock(fileLock_);
    weights_.clear();
}

LearningWeights LearningStatsFile::Weights() const {
    std::lock_guard lock(fileLock_);
    return weights_;
}

void LearningStatsFile::Save() {
    std::lock_guard lock(fileLock_);
    // Replacing the file here would destroy the unreadable contents that SetAside could not move.
    if (readFailed_) throw CorruptFile(path_.c_str());
    try {
        win32::AtomicFileWriter writer(path_);
        writer.Write(EncodeLearningFile(weights_));
        writer.Commit();
    } catch (const win32::FileSystemError& error) {
        const int number = error.code().value();
        if (number == ENOSPC) throw FileNoSpaceError(path_.c_str());
        throw FileWriteError(path_.c_str(), number);
    }
}

namespace {

// The learning files attached in this process, by case-folded path.
struct OpenLearningFile {
    std::string key;
    std::unique_ptr<LearningStatsFile> file;
    int shares = 0;
};

// Never destroyed: the last holder of a dictionary may release it while the
// process exits, on a lookup thread that outlives static destruction.
std::mutex& ListLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<OpenLearningFile>& OpenFiles() {
    static auto* files = new std::vector<OpenLearningFile>;
    return *files;
}

}  // namespace

LearningFileShare LearningFileShare::Attach(const std::filesystem::path& path,
                                            const LearningKeyConverter& convertOlderKey) {
    const std::string key = CaseFolded(path);
    // Held while the file is read too, so two threads attaching one path cannot both build an
    // object and collide at the lock file.
    std::lock_guard lock(ListLock());
    for (OpenLearningFile& open : OpenFiles()) {
        if (open.key == key) {
            ++open.shares;
            return LearningFileShare(open.file.get());
        }
    }
    auto file = std::make_unique<LearningStatsFile>(path, convertOlderKey);
    // Growing the vector moves its entries but not the objects they own, so pointers in existing
    // shares stay valid.
    OpenFiles().push_back({key, std::move(file), 1});
    return LearningFileShare(OpenFiles().back().file.get());
}

LearningFileShare& LearningFileShare::operator=(LearningFileShare&& other) noexcept {
    if (this != &other) {
        Release();
        file_ = std::exchange(other.file_, nullptr);
    }
    return *this;
}

void LearningFileShare::Release() {
    // Clearing the member first makes a second Release, such as the destructor's after an explicit
    // call, do nothing.
    LearningStatsFile* file = std::exchange(file_, nullptr);
    if (!file) return;
    // The last share saves and closes under the list lock, so that a new
    // attach of the path waits for the saved file.
    std::lock_guard lock(ListLock());
    auto& files = OpenFiles();
    for (auto open = files.begin(); open != files.end(); ++open) {
        // The count drops only for the matching entry: with two shares the first release takes it
        // from 2 to 1, the second reaches 0 and saves.
        if (open->file.get() != file || --open->shares > 0) continue;
        if (!file->ReadFailed()) {
            // Release also runs in the destructor and in a noexcept move, where an escaping
            // exception would end the process.
            try {
                file->Save();
            } catch (const FileException&) {
                LogLearningError(file->Path(), "could not be saved; the weights learned are lost");
            }
        }
        // Erasing destroys the object and closes its lock descriptor, so a later attach can take
        // the lock again.
        files.erase(open);
        return;
    }
}

}  // namespace ej
