// Watches one registry key on a thread of its own and tells a notifier each
// time the key (or, if asked, anything below it) changes, in any process.
#pragma once

#include <memory>

#include "platform/win32/registry.h"

class RegistryKeyWatcher {
  public:
    class Notifier {
      public:
        virtual ~Notifier() = default;
        // Called on the watch thread: do only thread-safe work here, and never
        // wait for the thread that owns the watcher.
        virtual void KeyChanged() = 0;
    };

    // Watches nothing.
    RegistryKeyWatcher();
    // Throws HResultError(E_FAIL) when the key cannot be opened or the thread
    // cannot be started. The notifier must outlive the watch.
    RegistryKeyWatcher(Notifier* notifier, HKEY rootKey, const char* subKey, bool watchSubKeys,
                       DWORD notifyFilter);
    // Stops this watch, then watches what the other one watches (nothing when
    // it watches nothing) with a handle of its own.
    RegistryKeyWatcher& operator=(const RegistryKeyWatcher& other);
    RegistryKeyWatcher(const RegistryKeyWatcher&) = delete;
    // Waits for a notification in progress to end.
    ~RegistryKeyWatcher();

    bool IsWatching() const { return watch_ != nullptr; }

  private:
    struct WatchRecord;

    void Start(Notifier* notifier, HKEY key, const char* subKey, bool watchSubKeys,
               DWORD notifyFilter);
    void Stop();
    static void WatchThread(WatchRecord& record);

    std::unique_ptr<WatchRecord> watch_;
};
