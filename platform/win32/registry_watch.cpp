#include "platform/win32/registry_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/win32/registry.h"
#include "platform/win32/sync.h"

namespace zt::registry {

namespace {

using Clock = std::chrono::steady_clock;

// inotify may report a WAL write before the commit is visible to readers, so
// after each file event the watcher looks again at short intervals for a while.
constexpr int kHotPollMs = 10;
constexpr auto kHotPeriod = std::chrono::milliseconds(250);
constexpr int kIdlePollMs = 1000;
constexpr int kNoInotifyPollMs = 50;

bool matches(const Registration& registration, const Change& change) {
    if (change.key == registration.key)
        return (change.kind & kChangeKeyDeleted) != 0 || (change.kind & registration.filter) != 0;
    if (!registration.subtree || (change.kind & registration.filter) == 0) return false;
    return change.ancestry.find("/" + std::to_string(registration.key) + "/") != std::string::npos;
}

}  // namespace

// This process's own reading connection to one hive, so that data_version
// also moves for writes made through the process's writing connection.
struct ChangeWatcher::HiveFollower {
    explicit HiveFollower(const std::string& path) : db(path, false) {}

    // New change rows after since, or nullopt when rows were already trimmed
    // away and the watcher must assume anything changed.
    std::optional<std::vector<Change>> ChangesAfter(std::int64_t since) {
        std::int64_t version = 0;
        {
            Query query = db.Prepare("PRAGMA data_version");
            if (query->Step()) version = query->Integer(0);
        }
        if (version == dataVersion && since >= seen) return std::vector<Change>{};
        dataVersion = version;
        Transaction transaction(db, Transaction::Kind::Read);
        std::vector<Change> changes;
        Query query =
            db.Prepare("SELECT seq, key, ancestry, kind FROM changes WHERE seq>?1 ORDER BY seq");
        query->Bind(1, since);
        while (query->Step())
            changes.push_back(
                {query->Integer(0), query->Integer(1), query->Text(2), query->Integer(3)});
        if (!changes.empty()) {
            seen = std::max(seen, changes.back().sequence);
            if (changes.front().sequence != since + 1) return std::nullopt;
        }
        return changes;
    }

    Database db;
    std::int64_t dataVersion = -1;
    std::int64_t seen = 0;
};

ChangeWatcher::ChangeWatcher() {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wakeup_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

ChangeWatcher::~ChangeWatcher() {
    thread_.request_stop();
    Wake();
    if (thread_.joinable()) thread_.join();
    if (inotify_ >= 0) close(inotify_);
    if (wakeup_ >= 0) close(wakeup_);
}

void ChangeWatcher::Wake() {
    if (wakeup_ < 0) return;
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(wakeup_, &one, sizeof one);
}

void ChangeWatcher::Add(Registration registration) {
    {
        std::lock_guard lock(mutex_);
        WatchFolder(registration.hivePath);
        auto same = std::find_if(registrations_.begin(), registrations_.end(), [&](auto& r) {
            return r.handle == registration.handle && r.event == registration.event &&
                   registration.handle != 0;
        });
        if (same != registrations_.end()) {
            // Still armed since the first call: a change in between must not be lost.
            registration.since = std::min(registration.since, same->since);
            *same = std::move(registration);
        } else
            registrations_.push_back(std::move(registration));
    }
    Wake();
}

void ChangeWatcher::CloseHandle(std::uint64_t handle) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [handle](const Registration& r) {
        if (r.handle != handle) return false;
        SetEvent(r.event);
        return true;
    });
}

void ChangeWatcher::WatchFolder(const std::string& hivePath) {
    if (inotify_ < 0) return;
    std::string folder = std::filesystem::path(hivePath).parent_path().string();
    if (folderWatches_.count(folder)) return;
    int watch =
        inotify_add_watch(inotify_, folder.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    if (watch >= 0) folderWatches_[folder] = watch;
}

void ChangeWatcher::Run(std::stop_token stop) {
    Clock::time_point hotUntil{};
    while (!stop.stop_requested()) {
        int timeout = inotify_ < 0 ? kNoInotifyPollMs : kIdlePollMs;
        if (Clock::now() < hotUntil) timeout = kHotPollMs;
        pollfd fds[2] = {{wakeup_, POLLIN, 0}, {inotify_, POLLIN, 0}};
        int ready = poll(fds, inotify_ < 0 ? 1 : 2, timeout);
        if (stop.stop_requested()) break;
        if (ready > 0) {
            char buffer[4096];
            if (fds[0].revents & POLLIN)
                while (read(wakeup_, buffer, sizeof(std::uint64_t)) > 0) {
                }
            if (inotify_ >= 0 && (fds[1].revents & POLLIN)) {
                while (read(inotify_, buffer, sizeof buffer) > 0) {
                }
                hotUntil = Clock::now() + kHotPeriod;
            }
        }
        Scan();
    }
}

void ChangeWatcher::Scan() {
    std::vector<std::pair<std::string, std::int64_t>> hives;
    {
        std::lock_guard lock(mutex_);
        std::map<std::string, std::int64_t> oldest;
        for (const auto& r : registrations_) {
            auto [it, inserted] = oldest.emplace(r.hivePath, r.since);
            if (!inserted) it->second = std::min(it->second, r.since);
        }
        hives.assign(oldest.begin(), oldest.end());
        std::erase_if(followers_, [&](auto& entry) { return !oldest.count(entry.first); });
    }
    for (const auto& hive : hives) {
        // Plain names: lambdas below cannot capture structured bindings before C++20 in clang 14.
        const std::string& path = hive.first;
        const std::int64_t since = hive.second;
        std::optional<std::vector<Change>> changes;
        bool everything = false;
        try {
            std::unique_ptr<HiveFollower>& follower = followers_[path];
            if (!follower) follower = std::make_unique<HiveFollower>(path);
            changes = follower->ChangesAfter(since);
            everything = !changes.has_value();
        } catch (const std::exception&) {
            // The hive is gone or unreadable: wake its watchers rather than lose a change.
            followers_.erase(path);
            everything = true;
        }
        if (!everything && changes->empty()) continue;
        std::lock_guard lock(mutex_);
        std::erase_if(registrations_, [&](Registration& r) {
            if (r.hivePath != path) return false;
            bool fired = everything;
            for (std::size_t i = 0; !fired && i < changes->size(); ++i)
                fired = (*changes)[i].sequence > r.since && matches(r, (*changes)[i]);
            if (fired) {
                SetEvent(r.event);
                return true;
            }
            if (!everything) r.since = std::max(r.since, changes->back().sequence);
            return false;
        });
    }
}

}  // namespace zt::registry
