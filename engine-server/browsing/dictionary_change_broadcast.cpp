#include "engine-server/browsing/dictionary_change_broadcast.h"

#include <algorithm>

#include "framework/dictionary_browsing_interfaces.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/bstr.h"

ManagerWatchers::ManagerWatchers(IDispatch* style) : style_(style) {}

void ManagerWatchers::Add(IDispatch* watcher) {
    std::lock_guard guard(lock_);
    if (std::none_of(watchers_.begin(), watchers_.end(),
                     [watcher](const ComPtr<IDispatch>& w) { return w.get() == watcher; }))
        watchers_.emplace_back(watcher);
}

void ManagerWatchers::Remove(IDispatch* watcher) {
    ComPtr<IDispatch> removed;  // released after the lock
    std::lock_guard guard(lock_);
    auto found = std::find_if(watchers_.begin(), watchers_.end(),
                              [watcher](const ComPtr<IDispatch>& w) { return w.get() == watcher; });
    if (found == watchers_.end()) return;
    removed = std::move(*found);
    watchers_.erase(found);
}

void ManagerWatchers::Clear() {
    std::vector<ComPtr<IDispatch>> released;
    {
        std::lock_guard guard(lock_);
        released.swap(watchers_);
    }
}

std::vector<ComPtr<IDispatch>> ManagerWatchers::Snapshot() const {
    std::lock_guard guard(lock_);
    return watchers_;
}

void ManagerWatchers::Notify(const std::u16string& dictionaryName, IDispatch* oldEntry,
                             IDispatch* newEntry) const {
    try {
        const std::vector<std::u16string> list =
            TranslationPreferencesRef(style_.get()).GetDictionaryList();
        if (std::find(list.begin(), list.end(), dictionaryName) == list.end()) return;
    } catch (...) {
        return;
    }
    const BStr name(dictionaryName);
    for (const ComPtr<IDispatch>& watcher : Snapshot()) {
        try {
            ComPtr<IDictionaryChangeWatcher> changeWatcher;
            if (FAILED(watcher->QueryInterface(IID_IDictionaryChangeWatcher,
                                               changeWatcher.put_void())))
                continue;
            changeWatcher->DictionaryChangeEvent(name.get(), oldEntry, newEntry);
        } catch (...) {
            // a failing watcher does not keep the others from hearing
        }
    }
}

// Never destroyed: a manager a client still holds at process exit may leave
// the list after static objects are gone.
std::mutex& LiveManagers::Lock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<std::shared_ptr<ManagerWatchers>>& LiveManagers::List() {
    static auto* list = new std::vector<std::shared_ptr<ManagerWatchers>>;
    return *list;
}

void LiveManagers::Add(const std::shared_ptr<ManagerWatchers>& manager) {
    std::lock_guard guard(Lock());
    List().push_back(manager);
}

void LiveManagers::Remove(const std::shared_ptr<ManagerWatchers>& manager) {
    std::lock_guard guard(Lock());
    auto& list = List();
    auto found = std::find(list.begin(), list.end(), manager);
    if (found != list.end()) list.erase(found);
}

void LiveManagers::NotifyAllManagers(const std::u16string& dictionaryName, IDispatch* oldEntry,
                                     IDispatch* newEntry) {
    std::vector<std::shared_ptr<ManagerWatchers>> snapshot;
    {
        std::lock_guard guard(Lock());
        snapshot = List();
    }
    for (const auto& manager : snapshot) manager->Notify(dictionaryName, oldEntry, newEntry);
}
