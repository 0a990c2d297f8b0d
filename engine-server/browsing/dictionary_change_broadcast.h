// The change broadcast: every living browsing manager registers its style and
// its change watchers here, and a change to a dictionary's entries is told to
// the watchers of every manager whose style lists that dictionary.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/comptr.h"
#include "platform/com/unknown.h"

struct IDispatch;

// The watchers of one manager, in registration order, compared by pointer.
class ManagerWatchers {
  public:
    explicit ManagerWatchers(IDispatch* style);

    // Adding a registered pointer again changes nothing; removing drops the
    // first equal entry; a pointer never added is ignored.
    void Add(IDispatch* watcher);
    void Remove(IDispatch* watcher);
    void Clear();

    // Tells each watcher when the manager's style lists the dictionary
    // (exact, case-sensitive); a watcher that fails is skipped.
    void Notify(const std::u16string& dictionaryName, IDispatch* oldEntry,
                IDispatch* newEntry) const;

  private:
    std::vector<ComPtr<IDispatch>> Snapshot() const;

    ComPtr<IDispatch> style_;
    mutable std::mutex lock_;
    std::vector<ComPtr<IDispatch>> watchers_;
};

// The process's list of living managers, in order of creation.
class LiveManagers {
  public:
    static void Add(const std::shared_ptr<ManagerWatchers>& manager);
    static void Remove(const std::shared_ptr<ManagerWatchers>& manager);
    // The list is copied under its lock and the watchers are called after it
    // is released, so a watcher may call back into the service (or create or
    // release managers) without waiting on the broadcast.
    static void NotifyAllManagers(const std::u16string& dictionaryName, IDispatch* oldEntry,
                                  IDispatch* newEntry);

  private:
    static std::mutex& Lock();
    static std::vector<std::shared_ptr<ManagerWatchers>>& List();
};
