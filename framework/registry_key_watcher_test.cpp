#include "framework/registry_key_watcher.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/com/hresult_error.h"
#include "platform/win32/errors.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr char kWatched[] = "Software\\Zentrovia\\ZTPro\\CommonPreferences\\Fonts";
constexpr DWORD kFilter = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET;
constexpr auto kSafety = 10s;   // only a fault reaches it
constexpr auto kBrief = 300ms;  // a wait that must expire

class CountingNotifier : public RegistryKeyWatcher::Notifier {
  public:
    void KeyChanged() override {
        std::unique_lock lock(mutex_);
        ++count_;
        changed_.notify_all();
        released_.wait(lock, [this] { return !holding_; });
    }
    bool WaitFor(int count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return count_ >= count; });
    }
    int Count() {
        std::lock_guard lock(mutex_);
        return count_;
    }
    // While held, a notification stays in progress.
    void Hold(bool hold) {
        std::lock_guard lock(mutex_);
        holding_ = hold;
        released_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable released_;
    int count_ = 0;
    bool holding_ = false;
};

void SetDword(const char* path, const char* name, DWORD value) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              key.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value),
              ERROR_SUCCESS);
}

// Runs this test binary again as WatcherChild.Run, which writes one value.
int RunChildWriter(const std::string& job) {
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=WatcherChild.Run";
    std::string jobVariable = "ZT_WATCHER_CHILD=" + job;
    char* argv[] = {program.data(), filter.data(), nullptr};
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
    envp.push_back(jobVariable.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

TEST(WatcherChild, Run) {
    const char* job = std::getenv("ZT_WATCHER_CHILD");
    if (job == nullptr) GTEST_SKIP() << "runs only as a child of the watcher tests";
    SetDword(kWatched, job, 1);
}

class Watcher : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zt-watcher-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home_ = pattern;
        ::setenv("ZTPRO_HOME", home_.c_str(), 1);
        SetDword(kWatched, "Size", 10);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    RegistryKeyWatcher Watch(bool subKeys = true) {
        return RegistryKeyWatcher(&notifier_, HKEY_CURRENT_USER, kWatched, subKeys, kFilter);
    }

    std::string home_;
    CountingNotifier notifier_;
};

TEST_F(Watcher, SeesAnotherProcessWrite) {
    RegistryKeyWatcher watcher = Watch();
    EXPECT_FALSE(notifier_.WaitFor(1, kBrief));
    ASSERT_EQ(RunChildWriter("FromChild"), 0);
    EXPECT_TRUE(notifier_.WaitFor(1, kSafety));
}

TEST_F(Watcher, SeesChangesBelowTheKeyOnlyWhenAsked) {
    const std::string below = std::string(kWatched) + "\\Sub";
    {
        RegistryKeyWatcher watcher = Watch(true);
        SetDword(below.c_str(), "v", 1);
        EXPECT_TRUE(notifier_.WaitFor(1, kSafety));
    }
    RegistryKeyWatcher watcher = Watch(false);
    SetDword(below.c_str(), "v", 2);
    EXPECT_FALSE(notifier_.WaitFor(2, kBrief));
    SetDword(kWatched, "Size", 11);
    EXPECT_TRUE(notifier_.WaitFor(2, kSafety));
}

TEST_F(Watcher, ChangeDuringNotificationIsNotReportedByItself) {
    RegistryKeyWatcher watcher = Watch();
    notifier_.Hold(true);
    SetDword(kWatched, "Size", 11);
    ASSERT_TRUE(notifier_.WaitFor(1, kSafety));
    SetDword(kWatched, "Size", 12);  // while the notifier runs
    notifier_.Hold(false);
    EXPECT_FALSE(notifier_.WaitFor(2, kBrief));
    SetDword(kWatched, "Size", 13);
    EXPECT_TRUE(notifier_.WaitFor(2, kSafety));
}

TEST_F(Watcher, AssignmentSwitchesWatchingOnAndOff) {
    RegistryKeyWatcher owner;
    EXPECT_FALSE(owner.IsWatching());
    {
        RegistryKeyWatcher fresh = Watch();
        owner = fresh;  // a watch of its own, on a handle of its own
    }
    EXPECT_TRUE(owner.IsWatching());
    SetDword(kWatched, "Size", 11);
    EXPECT_TRUE(notifier_.WaitFor(1, kSafety));

    owner = RegistryKeyWatcher();
    EXPECT_FALSE(owner.IsWatching());
    SetDword(kWatched, "Size", 12);
    EXPECT_FALSE(notifier_.WaitFor(2, kBrief));
}

TEST_F(Watcher, MissingKeyThrowsEFail) {
    try {
        RegistryKeyWatcher watcher(&notifier_, HKEY_CURRENT_USER, "Software\\Missing", true,
                                   kFilter);
        FAIL() << "watching a missing key";
    } catch (const HResultError& error) {
        EXPECT_EQ(error.Hr(), E_FAIL);
    }
}

TEST_F(Watcher, StopsAfterTheKeyWasDeleted) {
    RegistryKeyWatcher watcher = Watch();
    RegKey parent;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zentrovia\\ZTPro\\CommonPreferences", 0,
                            KEY_ALL_ACCESS, parent.put()),
              ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(parent.get(), "Fonts"), ERROR_SUCCESS);
    watcher = RegistryKeyWatcher();  // returns: the thread waits on its stop event too
    EXPECT_FALSE(watcher.IsWatching());
}

}  // namespace
