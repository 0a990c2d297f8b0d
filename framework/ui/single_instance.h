// One running instance per program and user: a lock file in the user's
// runtime folder, taken without waiting, and a local socket beside it through
// which a second start hands its command line to the first.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/unique_fd.h"

class QLocalServer;

// $XDG_RUNTIME_DIR, else a folder of the user's own in the temporary folder;
// throws std::runtime_error when no such folder can be had safely.
std::filesystem::path UserRuntimeFolder();

class SingleInstanceLock {
  public:
    // Tries to take the program's lock; holds it while the object lives.
    explicit SingleInstanceLock(const std::string& programName);
    bool Acquired() const { return acquired_; }
    const std::filesystem::path& SocketPath() const { return socketPath_; }

  private:
    win32::UniqueFd fd_;
    bool acquired_ = false;
    std::filesystem::path socketPath_;
};

// The first instance's side: accepts hand-overs from the same user only.
class InstanceHandOverServer : public QObject {
    Q_OBJECT
  public:
    using Receiver = std::function<void(const std::vector<std::string>& arguments)>;
    InstanceHandOverServer(const std::filesystem::path& socketPath, Receiver receiver);
    ~InstanceHandOverServer() override;
    bool Listening() const;

  private:
    void Accept();

    std::unique_ptr<QLocalServer> server_;
    Receiver receiver_;
};

// The second start's side: false when the first instance cannot be reached
// within the time-out.
bool HandOverToRunningInstance(const std::filesystem::path& socketPath,
                               const std::vector<std::string>& arguments, int timeoutMs = 3000);

// The hand-over message: a count and length-prefixed arguments, all 32-bit
// little-endian. Decoding refuses anything malformed or larger than the limit.
std::string EncodeHandOver(const std::vector<std::string>& arguments);
bool DecodeHandOver(const std::string& bytes, std::vector<std::string>& arguments);
constexpr std::size_t kHandOverLimit = 1 << 20;
