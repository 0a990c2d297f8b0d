#include "platform/win32/kernel_object.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_set>

#include "platform/win32/errors.h"
#include "platform/win32/last_error.h"
#include "platform/win32/sync.h"

namespace win32 {

namespace {

// Never destroyed: threads may still close handles while statics are torn down.
struct Kernel {
    std::mutex lock;
    std::unordered_set<const void*> live;
};

Kernel& kernel() {
    static Kernel* instance = new Kernel;
    return *instance;
}

}  // namespace

std::mutex& KernelLock() { return kernel().lock; }

HANDLE KernelObjectTable::insert(KernelObject* object) {
    std::lock_guard lock(KernelLock());
    return InsertLocked(object);
}

HANDLE KernelObjectTable::InsertLocked(KernelObject* object) {
    object->references_ = 1;
    kernel().live.insert(HandleOf(object));
    return HandleOf(object);
}

KernelObject* KernelObjectTable::FindLocked(HANDLE handle) {
    if (!handle || !kernel().live.contains(handle)) return nullptr;
    return static_cast<KernelObject*>(handle);
}

void KernelObjectTable::AddReferenceLocked(KernelObject* object) { ++object->references_; }

bool KernelObjectTable::AddReference(HANDLE handle) {
    std::lock_guard lock(KernelLock());
    KernelObject* object = FindLocked(handle);
    if (object) AddReferenceLocked(object);
    return object != nullptr;
}

KernelObject* KernelObjectTable::ReleaseLocked(KernelObject* object) {
    if (--object->references_ > 0) return nullptr;
    kernel().live.erase(HandleOf(object));
    object->LastReferenceDroppedLocked();
    return object;
}

bool KernelObjectTable::release(HANDLE handle) {
    KernelObject* doomed = nullptr;
    {
        std::lock_guard lock(KernelLock());
        KernelObject* object = FindLocked(handle);
        if (!object) return false;
        doomed = ReleaseLocked(object);
    }
    // Destructors close descriptors and unmap memory: not under the lock.
    delete doomed;
    return true;
}

void KernelObjectTable::release(KernelObject* object) { release(HandleOf(object)); }

struct Waiter {
    std::vector<WaitableObject*> objects;
    bool waitAll = false;
    DWORD threadId = 0;
    std::optional<DWORD> result;
    std::condition_variable woken;

    // Takes what the wait needs if it is available now; KernelLock() held.
    bool TrySatisfy() {
        if (waitAll) {
            if (!std::all_of(objects.begin(), objects.end(),
                             [&](auto* o) { return o->IsSignalledFor(threadId); }))
                return false;
            bool abandoned = false;
            for (auto* o : objects) abandoned |= o->Acquire(threadId);
            result = abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
            return true;
        }
        for (DWORD i = 0; i < objects.size(); ++i) {
            if (objects[i]->IsSignalledFor(threadId)) {
                result = (objects[i]->Acquire(threadId) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
                return true;
            }
        }
        return false;
    }
};

void WaitableObject::WakeWaiters() {
    // A satisfied waiter stays registered until it runs again; skip it.
    for (Waiter* waiter : waiters_) {
        if (!waiter->result && waiter->TrySatisfy()) waiter->woken.notify_one();
    }
}

DWORD WaitForObjects(const HANDLE* handles, DWORD count, bool waitAll, DWORD milliseconds) {
    std::vector<ObjectRef<WaitableObject>> refs;
    refs.reserve(count);
    Waiter waiter;
    waiter.waitAll = waitAll;
    waiter.threadId = GetCurrentThreadId();
    for (DWORD i = 0; i < count; ++i) {
        refs.push_back(KernelObjectTable::reference<WaitableObject>(handles[i]));
        if (!refs.back()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        waiter.objects.push_back(refs.back().get());
    }
    if (waitAll) {
        auto sorted = waiter.objects;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
    }

    // Declared after refs: the lock is released before the references.
    std::unique_lock lock(KernelLock());
    if (waiter.TrySatisfy()) return *waiter.result;
    if (milliseconds == 0) return WAIT_TIMEOUT;

    for (auto* o : waiter.objects) o->waiters_.push_back(&waiter);
    if (milliseconds == INFINITE) {
        waiter.woken.wait(lock, [&] { return waiter.result.has_value(); });
    } else {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        waiter.woken.wait_until(lock, deadline, [&] { return waiter.result.has_value(); });
    }
    for (auto* o : waiter.objects) std::erase(o->waiters_, &waiter);
    return waiter.result.value_or(WAIT_TIMEOUT);
}

}  // namespace win32
