// The learning weights of one learning file, shared by every dictionary of
// the process that attaches the same path. The file is read when first
// attached and written, by replacing it, when the last share is released.
// A file that cannot be read is moved aside under a name that says so
// (".unreadable" added), and a fresh one is started in its place.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "ej-engine/dictionary/learning_data.h"
#include "platform/win32/unique_fd.h"

namespace ej {

class LearningStatsFile {
  public:
    // Reads the file (a missing file gives no weights). Throws
    // FileAccessDenied when another process holds it.
    LearningStatsFile(std::filesystem::path path, const LearningKeyConverter& convertOlderKey);
    LearningStatsFile(const LearningStatsFile&) = delete;
    LearningStatsFile& operator=(const LearningStatsFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // True when the file existed, could not be read, and could not be moved
    // aside either: it is kept as it is and never overwritten.
    bool ReadFailed() const { return readFailed_; }
    // Where an unreadable file was moved, once: later calls answer empty, so
    // that the move is reported once.
    std::filesystem::path TakeSetAsideFile();

    bool GetWeight(const LearningKey& key, float& weight) const;
    void SetWeight(const LearningKey& key, float weight);
    void ResetWeight(const LearningKey& key);
    void ResetAll();
    LearningWeights Weights() const;

    // Writes the weights by replacing the file. Throws FileException when the
    // file cannot be written, CorruptFile when it was not readable (it is
    // kept for the user).
    void Save();

  private:
    // Moves the unreadable file aside; false when it stays where it is.
    bool SetAside(const char* what);

    std::filesystem::path path_;
    std::filesystem::path setAside_;
    win32::UniqueFd lock_;  // held while the file is attached in this process
    mutable std::recursive_mutex fileLock_;
    LearningWeights weights_;
    bool readFailed_ = false;
};

// A share of an attached learning file. Releasing the last share of a path
// saves the file; failures are logged, since no caller remains to hear them.
class LearningFileShare {
  public:
    LearningFileShare() = default;
    // Attaches the path, compared without regard to case; the converter is
    // used only when the file is read for the first time.
    static LearningFileShare Attach(const std::filesystem::path& path,
                                    const LearningKeyConverter& convertOlderKey = {});
    LearningFileShare(LearningFileShare&& other) noexcept
        : file_(std::exchange(other.file_, nullptr)) {}
    LearningFileShare& operator=(LearningFileShare&& other) noexcept;
    ~LearningFileShare() { Release(); }

    LearningStatsFile* operator->() const { return file_; }
    LearningStatsFile* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    void Release();

  private:
    explicit LearningFileShare(LearningStatsFile* file) : file_(file) {}
    LearningStatsFile* file_ = nullptr;
};

}  // namespace ej
