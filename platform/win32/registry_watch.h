// Delivers registry change notifications of every process to the events of
// this process's registrations. A worker thread follows each watched hive's
// change rows: it wakes on inotify events for the hive's folder and, as a
// fallback, polls SQLite's data_version.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/registry_hive.h"
#include "platform/win32/types.h"

namespace zt::registry {

struct Registration {
    std::uint64_t handle = 0;  // the key handle it was armed on; 0 for predefined keys
    std::string hivePath;
    KeyId key = 0;
    bool subtree = false;
    DWORD filter = 0;
    HANDLE event = nullptr;
    std::int64_t since = 0;  // changes after this sequence number count
};

class ChangeWatcher {
  public:
    ChangeWatcher();
    ChangeWatcher(const ChangeWatcher&) = delete;
    ChangeWatcher& operator=(const ChangeWatcher&) = delete;
    ~ChangeWatcher();

    // Arms a one-shot notification. Arming the same event on the same handle
    // again updates the pending registration instead of adding one.
    void Add(Registration registration);
    // The handle is being closed: its pending events are signalled and dropped.
    void CloseHandle(std::uint64_t handle);

  private:
    struct HiveFollower;

    void Run(std::stop_token stop);
    void WatchFolder(const std::string& hivePath);
    void Scan();
    void Wake();

    std::mutex mutex_;
    std::vector<Registration> registrations_;
    std::map<std::string, std::unique_ptr<HiveFollower>> followers_;  // by hive path
    int inotify_ = -1;
    int wakeup_ = -1;
    std::map<std::string, int> folderWatches_;
    std::jthread thread_;
};

}  // namespace zt::registry
