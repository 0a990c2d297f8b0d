/*
 * Implements events, semaphores, mutexes and threads as reference-counted objects in
 * KernelObjectTable. A create call builds an object, or finds one by name, and returns its handle;
 * later calls look the handle up, check the object's type and change its state. Waits go to
 * win32::WaitForObjects, for which each class supplies IsSignalledFor and Acquire, and state
 * changes that can satisfy a wait call WakeWaiters. KernelLock() guards the name map, the set of
 * owned mutexes and the object state, so object methods expect the caller to hold it. Critical
 * sections and interlocked operations do not use that lock.
 */
#include "platform/win32/sync.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <unordered_set>

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/kernel_object.h"
#include "platform/win32/last_error.h"

using win32::KernelLock;
using win32::KernelObject;
using win32::KernelObjectTable;
using win32::WaitableObject;

namespace {

// Thread ids are never reused within a process, so a stale owner id cannot
// match a later thread.
std::atomic<DWORD> nextThreadId{1};
// 0 means no id yet. CreateThread's threads get theirs before their start routine runs, other
// threads on their first GetCurrentThreadId call.
thread_local DWORD currentThreadId = 0;

// Events, semaphores and mutexes share one namespace of names.
class NamedObject : public WaitableObject {
  public:
    std::u16string name;

  protected:
    void LastReferenceDroppedLocked() override;
};

std::map<std::u16string, NamedObject*>& NamedObjects() {
    // The map is not deleted, so threads that end during process exit can still use it. Its
    // pointers hold no reference, which is why an object must remove its own entry when its last
    // reference goes.
    static auto* names = new std::map<std::u16string, NamedObject*>;  // guarded by KernelLock()
    return *names;
}

void NamedObject::LastReferenceDroppedLocked() {
    if (!name.empty()) NamedObjects().erase(name);
}

// A manual-reset event stays signalled until it is reset; an auto-reset event is cleared by the
// wait that acquires it.
class EventObject final : public NamedObject {
  public:
    EventObject(bool manualReset, bool signalled)
        : manualReset_(manualReset), signalled_(signalled) {}

    bool IsSignalledFor(DWORD) const override { return signalled_; }
    bool Acquire(DWORD) override {
        if (!manualReset_) signalled_ = false;
        return false;
    }
    void Set() {
        signalled_ = true;
        WakeWaiters();
    }
    void reset() { signalled_ = false; }
    // The event is signalled only for the length of the WakeWaiters call and ends up unsignalled
    // whatever it was before, so a wait that begins later does not see the pulse.
    void Pulse() {
        Set();
        signalled_ = false;
    }

  private:
    const bool manualReset_;
    bool signalled_;
};

class SemaphoreObject final : public NamedObject {
  public:
    SemaphoreObject(LONG count, LONG maximum) : count_(count), maximum_(maximum) {}

    bool IsSignalledFor(DWORD) const override { return count_ > 0; }
    bool Acquire(DWORD) override {
        // Needs a count above 0, which IsSignalledFor reports; otherwise the count would turn
        // negative.
        --count_;
        return false;
    }
    bool release(LONG releaseCount, LONG* previousCount) {
        // Comparing with the room left avoids overflow in count_ + releaseCount. With a maximum of
        // 5 and a count of 3, releasing 3 is refused because only 2 fit, and the count stays 3.
        if (releaseCount <= 0 || releaseCount > maximum_ - count_) return false;
        if (previousCount) *previousCount = count_;
        count_ += releaseCount;
        WakeWaiters();
        return true;
    }

  private:
    LONG count_;
    const LONG maximum_;
};

class MutexObject;
// Mutexes some thread owns, so that its end can abandon them.
std::unordered_set<MutexObject*>& OwnedMutexes() {
    static auto* owned = new std::unordered_set<MutexObject*>;  // guarded by KernelLock()
    return *owned;
}

void AbandonMutexesLocked(DWORD threadId);

// Abandons what a thread still owns when it ends without releasing it.
struct ThreadEndWatch {
    // Stays 0 until the thread first becomes owner of a mutex; AbandonMutexesLocked ignores 0, so
    // other threads have nothing to abandon.
    DWORD threadId = 0;
    ~ThreadEndWatch() {
        std::lock_guard lock(KernelLock());
        AbandonMutexesLocked(threadId);
    }
};
thread_local ThreadEndWatch threadEndWatch;

// A recursive mutex with an owner thread. It counts as signalled for its owner as well as when
// free, so a nested wait by the owner succeeds instead of deadlocking.
class MutexObject final : public NamedObject {
  public:
    bool IsSignalledFor(DWORD threadId) const override { return owner_ == 0 || owner_ == threadId; }
    bool Acquire(DWORD threadId) override {
        if (owner_ == 0) {
            owner_ = threadId;
            OwnedMutexes().insert(this);
            // Sets the calling thread's own watch, so Acquire must run on the thread that becomes
            // the owner. Using the thread_local here also ensures that its destructor runs when
            // this thread ends.
            threadEndWatch.threadId = threadId;
        }
        ++recursion_;
        // Returns true just once after an abandonment, to the first thread that acquires the mutex
        // afterwards.
        return std::exchange(abandoned_, false);
    }
    bool release(DWORD threadId) {
        // Thread ids start at 1, so releasing a free mutex, whose owner is 0, is refused as well.
        if (owner_ != threadId) return false;
        // Each Acquire needs its own release: after two, the first release leaves recursion_ at 1
        // and the mutex owned.
        if (--recursion_ == 0) Free();
        return true;
    }
    void AbandonIfOwnedBy(DWORD threadId) {
        if (owner_ != threadId) return;
        // Set before Free wakes the waiters, so that the next owner learns of it. Free drops the
        // nested holds too, whatever their depth.
        abandoned_ = true;
        Free();
    }

  protected:
    void LastReferenceDroppedLocked() override {
        // Without this, the end of a thread would walk over a pointer to a destroyed mutex.
        OwnedMutexes().erase(this);
        NamedObject::LastReferenceDroppedLocked();
    }

  private:
    void Free() {
        owner_ = 0;
        recursion_ = 0;
        OwnedMutexes().erase(this);
        WakeWaiters();
    }

    DWORD owner_ = 0;
    DWORD recursion_ = 0;
    bool abandoned_ = false;
};

void AbandonMutexesLocked(DWORD threadId) {
    if (threadId == 0) return;
    // Works on a copy because Free erases from the set, which would invalidate the iterator of a
    // loop over it. The copy holds the mutexes of other threads too; AbandonIfOwnedBy passes over
    // those.
    std::vector<MutexObject*> owned(OwnedMutexes().begin(), OwnedMutexes().end());
    for (MutexObject* mutex : owned) mutex->AbandonIfOwnedBy(threadId);
}

// Becomes signalled when the thread ends and stays so, because Acquire changes nothing; any number
// of waits can succeed on it.
class ThreadObject final : public WaitableObject {
  public:
    ThreadObject(DWORD id, bool suspended) : id(id), suspendCount_(suspended ? 1 : 0) {}

    const DWORD id;

    bool IsSignalledFor(DWORD) const override { return ended_; }
    bool Acquire(DWORD) override { return false; }

    void WaitUntilResumed(std::unique_lock<std::mutex>& lock) {
        // The wait gives up KernelLock() while the thread is suspended; otherwise ResumeThread
        // could not get in to lower the count.
        resumed_.wait(lock, [&] { return suspendCount_ == 0; });
    }
    DWORD Resume() {
        // Reports the count before the call: 1 for a thread created suspended, 0 for one already
        // running, which is left alone.
        DWORD previous = suspendCount_;
        if (suspendCount_ > 0 && --suspendCount_ == 0) resumed_.notify_one();
        return previous;
    }
    void end(DWORD exitCode) {
        exitCode_ = exitCode;
        ended_ = true;
        WakeWaiters();
    }
    DWORD ExitCode() const { return ended_ ? exitCode_ : STILL_ACTIVE; }

  private:
    DWORD suspendCount_;
    std::condition_variable resumed_;
    bool ended_ = false;
    DWORD exitCode_ = 0;
};

// Object names live in one UTF-16 namespace, as on Windows.
std::u16string NameKey(LPCSTR name) { return name ? AnsiToWide(name) : std::u16string(); }
// A null name and an empty one both give an empty key, which means an unnamed object.
std::u16string NameKey(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

// Opens the object of that name if it exists (ERROR_ALREADY_EXISTS), else
// makes one with `make`; another kind of object under the name fails.
template <class T, class Make>
HANDLE CreateNamed(const std::u16string& name, Make make) {
    // Held from the lookup to the insertion, so two threads creating the same name cannot both
    // make an object.
    std::lock_guard lock(KernelLock());
    if (!name.empty()) {
        auto found = NamedObjects().find(name);
        if (found != NamedObjects().end()) {
            auto* existing = dynamic_cast<T*>(found->second);
            if (!existing) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            // The opener gets the same handle value as the creator, with a reference of its own,
            // so each of them must call CloseHandle once. `make` is not run, so the requested
            // initial state has no effect on an existing object.
            KernelObjectTable::AddReferenceLocked(existing);
            SetLastError(ERROR_ALREADY_EXISTS);
            return KernelObjectTable::HandleOf(existing);
        }
    }
    T* object = make();
    object->name = name;
    if (!name.empty()) NamedObjects().emplace(name, object);
    // Clears any earlier error, so that the caller can tell a new object from an opened one by
    // GetLastError.
    SetLastError(ERROR_SUCCESS);
    return KernelObjectTable::InsertLocked(object);
}

// Runs `action` on the object under KernelLock(). An unknown handle or one of another type gives
// ERROR_INVALID_HANDLE; an action that returns false gives `failure`. The event functions pass 0
// for it because their actions end in `true`.
template <class T, class Action>
BOOL WithObject(HANDLE handle, Action action, DWORD failure) {
    std::lock_guard lock(KernelLock());
    auto* object = dynamic_cast<T*>(KernelObjectTable::FindLocked(handle));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!action(*object)) {
        SetLastError(failure);
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateEvent(BOOL manualReset, BOOL initialState, const std::u16string& name) {
    return CreateNamed<EventObject>(name,
                                    [&] { return new EventObject(manualReset, initialState); });
}

HANDLE CreateSemaphore(LONG initialCount, LONG maximumCount, const std::u16string& name) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateNamed<SemaphoreObject>(
        name, [&] { return new SemaphoreObject(initialCount, maximumCount); });
}

HANDLE CreateMutex(BOOL initialOwner, const std::u16string& name) {
    DWORD self = GetCurrentThreadId();
    return CreateNamed<MutexObject>(name, [&] {
        auto* mutex = new MutexObject;
        // Applies to a new mutex only. A caller that opened an existing one does not own it, even
        // with initialOwner set, and has to wait for it.
        if (initialOwner) mutex->Acquire(self);
        return mutex;
    });
}

}  // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    return CreateEvent(manualReset, initialState, NameKey(name));
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
    return CreateEvent(manualReset, initialState, NameKey(name));
}

BOOL SetEvent(HANDLE event) {
    return WithObject<EventObject>(
        event, [](EventObject& e) { return e.Set(), true; }, 0);
}

BOOL ResetEvent(HANDLE event) {
    return WithObject<EventObject>(
        event, [](EventObject& e) { return e.reset(), true; }, 0);
}

BOOL PulseEvent(HANDLE event) {
    return WithObject<EventObject>(
        event, [](EventObject& e) { return e.Pulse(), true; }, 0);
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR name) {
    return CreateSemaphore(initialCount, maximumCount, NameKey(name));
}

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name) {
    return CreateSemaphore(initialCount, maximumCount, NameKey(name));
}

// A count of zero or less fails with the same error as one that exceeds the maximum, and
// previousCount is then left unwritten.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount) {
    return WithObject<SemaphoreObject>(
        semaphore, [&](SemaphoreObject& s) { return s.release(releaseCount, previousCount); },
        ERROR_TOO_MANY_POSTS);
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
    return CreateMutex(initialOwner, NameKey(name));
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
    return CreateMutex(initialOwner, NameKey(name));
}

BOOL ReleaseMutex(HANDLE mutex) {
    DWORD self = GetCurrentThreadId();
    return WithObject<MutexObject>(
        mutex, [&](MutexObject& m) { return m.release(self); }, ERROR_NOT_OWNER);
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* thread = new ThreadObject(nextThreadId++, (creationFlags & CREATE_SUSPENDED) != 0);
    HANDLE handle = KernelObjectTable::insert(thread);
    // The running thread holds its own reference, so its handle may be
    // closed at any time.
    KernelObjectTable::AddReference(handle);
    try {
        std::thread([thread, start, parameter] {
            // Set before `start` runs, so GetCurrentThreadId inside it gives the id that
            // CreateThread reports.
            currentThreadId = thread->id;
            {
                std::unique_lock lock(KernelLock());
                thread->WaitUntilResumed(lock);
            }
            DWORD exitCode = start(parameter);
            {
                std::lock_guard lock(KernelLock());
                // Done in the same locked step as end(), so whoever sees the thread as ended finds
                // its mutexes already abandoned. threadEndWatch does this for threads not started
                // here.
                AbandonMutexesLocked(thread->id);
                thread->end(exitCode);
            }
            // Drops the thread's own reference, possibly the last one, so `thread` must not be
            // used afterwards.
            KernelObjectTable::release(thread);
        }).detach();
    } catch (const std::system_error&) {
        // No thread started, so both references are dropped here: the caller's and the one meant
        // for the thread.
        KernelObjectTable::release(handle);
        KernelObjectTable::release(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The thread may have ended by now; the reference behind `handle` keeps the object valid, as
    // the caller has not received the handle yet.
    if (threadId) *threadId = thread->id;
    return handle;
}

DWORD ResumeThread(HANDLE thread) {
    std::lock_guard lock(KernelLock());
    auto* object = dynamic_cast<ThreadObject*>(KernelObjectTable::FindLocked(thread));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        // Failure is -1 because 0 is a valid previous count.
        return static_cast<DWORD>(-1);
    }
    return object->Resume();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    return WithObject<ThreadObject>(
        thread,
        [&](ThreadObject& t) {
            if (exitCode) *exitCode = t.ExitCode();
            return exitCode != nullptr;
        },
        ERROR_INVALID_PARAMETER);
}

DWORD GetCurrentThreadId() {
    if (currentThreadId == 0) currentThreadId = nextThreadId++;
    return currentThreadId;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
    } else if (milliseconds == INFINITE) {
        // pause() returns after a signal handler has run, so it is called again.
        for (;;) pause();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

ULONGLONG GetTickCount64() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<ULONGLONG>(now.tv_sec) * 1000 +
           static_cast<ULONGLONG>(now.tv_nsec) / 1000000;
}

// Keeps the low 32 bits. Unsigned subtraction of two readings still gives the right interval
// across one wrap.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return win32::WaitForObjects(&handle, 1, false, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    return win32::WaitForObjects(handles, count, waitAll != FALSE, milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
    // Gives up one reference. The object lives on while duplicates, other opens of its name or its
    // running thread still hold it.
    if (!KernelObjectTable::release(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// The process handles, access and inherit arguments are ignored, and both handles belong to this
// process.
BOOL DuplicateHandle(HANDLE, HANDLE source, HANDLE, HANDLE* target, DWORD, BOOL, DWORD options) {
    if (!target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(KernelLock());
    KernelObject* object = KernelObjectTable::FindLocked(source);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A handle is the object itself: a duplicate is one more reference, and
    // closing the source at once leaves the count as it was.
    if (!(options & DUPLICATE_CLOSE_SOURCE)) KernelObjectTable::AddReferenceLocked(object);
    *target = source;
    return TRUE;
}

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    section->impl = new std::recursive_mutex;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    // Leaves impl null, so deleting the section twice does no harm. No thread may hold the section
    // at this point.
    delete static_cast<std::recursive_mutex*>(std::exchange(section->impl, nullptr));
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    static_cast<std::recursive_mutex*>(section->impl)->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    return static_cast<std::recursive_mutex*>(section->impl)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    static_cast<std::recursive_mutex*>(section->impl)->unlock();
}

LONG InterlockedIncrement(volatile LONG* value) {
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedDecrement(volatile LONG* value) {
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedExchange(volatile LONG* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

LONG InterlockedExchangeAdd(volatile LONG* target, LONG value) {
    // Returns the value before the addition, unlike the increment and decrement above: adding 5 to
    // 4 stores 9 and returns 4.
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}

LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand) {
    // On a mismatch the builtin writes the value it found into comparand; on a match comparand
    // already equals it. Either way the old value is returned: with 7 in the target and a
    // comparand of 3, nothing is stored and the result is 7.
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}
