#include "framework/registry_key_watcher.h"

#include <future>
#include <system_error>
#include <thread>

#include "platform/com/hresult_error.h"
#include "platform/win32/errors.h"
#include "platform/win32/unique_handle.h"

namespace {

// Re-armed at least this often, so a lost notification is not lost for long.
constexpr DWORD kRearmInterval = 2500;
constexpr auto kArmTimeLimit = std::chrono::seconds(10);

}  // namespace

struct RegistryKeyWatcher::WatchRecord {
    Notifier* notifier = nullptr;
    RegKey watchedKey;
    bool watchSubKeys = false;
    DWORD notifyFilter = 0;
    std::thread thread;
    win32::UniqueHandle changeEvent;
    win32::UniqueHandle stopEvent;
    // Kept once the first notification is armed.
    std::promise<void> armed;
};

RegistryKeyWatcher::RegistryKeyWatcher(Notifier* notifier, HKEY rootKey, const char* subKey,
                                       bool watchSubKeys, DWORD notifyFilter) {
    Start(notifier, rootKey, subKey, watchSubKeys, notifyFilter);
}

RegistryKeyWatcher& RegistryKeyWatcher::operator=(const RegistryKeyWatcher& other) {
    if (this == &other) return *this;
    Stop();
    if (other.watch_) {
        Start(other.watch_->notifier, other.watch_->watchedKey.get(), nullptr,
              other.watch_->watchSubKeys, other.watch_->notifyFilter);
    }
    return *this;
}

RegistryKeyWatcher::RegistryKeyWatcher() = default;

RegistryKeyWatcher::~RegistryKeyWatcher() { Stop(); }

void RegistryKeyWatcher::Start(Notifier* notifier, HKEY key, const char* subKey, bool watchSubKeys,
                               DWORD notifyFilter) {
    auto record = std::make_unique<WatchRecord>();
    record->notifier = notifier;
    record->watchSubKeys = watchSubKeys;
    record->notifyFilter = notifyFilter;
    record->changeEvent.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    record->stopEvent.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!record->changeEvent || !record->stopEvent) throw HResultError(E_FAIL);
    if (RegOpenKeyExA(key, subKey, 0, KEY_READ, record->watchedKey.put()) != ERROR_SUCCESS) {
        throw HResultError(E_FAIL);
    }
    std::future<void> armed = record->armed.get_future();
    try {
        WatchRecord& running = *record;
        record->thread = std::thread([&running] { WatchThread(running); });
    } catch (const std::system_error&) {
        throw HResultError(E_FAIL);
    }
    watch_ = std::move(record);
    // Changes made once the watcher exists are reported.
    armed.wait_for(kArmTimeLimit);
}

void RegistryKeyWatcher::Stop() {
    if (!watch_) return;
    SetEvent(watch_->stopEvent.get());
    watch_->thread.join();
    watch_.reset();
}

void RegistryKeyWatcher::WatchThread(WatchRecord& record) {
    const HANDLE events[] = {record.changeEvent.get(), record.stopEvent.get()};
    bool first = true;
    for (;;) {
        // A failure leaves only the periodic wake-up; nothing to report it to.
        RegNotifyChangeKeyValue(record.watchedKey.get(), record.watchSubKeys ? TRUE : FALSE,
                                record.notifyFilter, record.changeEvent.get(), TRUE);
        if (first) {
            record.armed.set_value();
            first = false;
        }
        const DWORD woken = WaitForMultipleObjects(2, events, FALSE, kRearmInterval);
        if (woken == WAIT_OBJECT_0) {
            record.notifier->KeyChanged();
            ResetEvent(record.changeEvent.get());
        } else if (woken == WAIT_TIMEOUT) {
            ResetEvent(record.changeEvent.get());
        } else {
            return;
        }
    }
}
