// Kernel objects behind HANDLEs: one reference-counted base class for every
// object a handle names (events, semaphores, mutexes, threads, files,
// mappings), one process-wide table of live handles, and the wait machinery
// shared by everything a thread can wait on.
#pragma once

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/win32/types.h"

namespace win32 {

class KernelObject {
  public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;

  protected:
    // Called with KernelLock() held when the last reference goes, before the
    // object is deleted outside the lock: the moment to leave shared tables.
    virtual void LastReferenceDroppedLocked() {}

  private:
    friend class KernelObjectTable;
    long references_ = 0;  // guarded by KernelLock()
};

// The one lock that guards handle references and the state of every waitable
// object, so that a wait on several objects checks and takes them atomically.
std::mutex& KernelLock();

// Owns one reference to a kernel object of type T; empty when the handle was
// not a live object of that type.
template <class T>
class ObjectRef {
  public:
    ObjectRef() = default;
    explicit ObjectRef(T* object) : object_(object) {}
    ObjectRef(ObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ObjectRef& operator=(ObjectRef&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    ~ObjectRef() { reset(); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset();

  private:
    T* object_ = nullptr;
};

class KernelObjectTable {
  public:
    // Makes `object` live with one reference, which its first handle owns.
    static HANDLE insert(KernelObject* object);
    static HANDLE InsertLocked(KernelObject* object);
    static HANDLE HandleOf(KernelObject* object) { return static_cast<void*>(object); }
    // Adds a reference (a duplicated handle, or a thread that runs).
    static bool AddReference(HANDLE handle);
    static void AddReferenceLocked(KernelObject* object);
    // Drops a reference; the last one deletes the object. False when the
    // handle is not live.
    static bool release(HANDLE handle);
    static void release(KernelObject* object);
    // Caller holds KernelLock(); returns the object to delete (after
    // unlocking) when this was the last reference.
    static KernelObject* ReleaseLocked(KernelObject* object);
    static KernelObject* FindLocked(HANDLE handle);

    template <class T>
    static ObjectRef<T> reference(HANDLE handle) {
        std::lock_guard lock(KernelLock());
        T* object = dynamic_cast<T*>(FindLocked(handle));
        if (object) AddReferenceLocked(object);
        return ObjectRef<T>(object);
    }
};

template <class T>
void ObjectRef<T>::reset() {
    if (object_)
        KernelObjectTable::release(static_cast<KernelObject*>(std::exchange(object_, nullptr)));
}

// A thread blocked in a wait on one or more objects. Signalling an object
// hands it straight to the first registered waiter it satisfies, so an
// auto-reset event or a semaphore count goes to exactly one waiter.
struct Waiter;

class WaitableObject : public KernelObject {
  public:
    // Both called with KernelLock() held.
    virtual bool IsSignalledFor(DWORD threadId) const = 0;
    // Takes the signal (resets an auto-reset event, decrements a semaphore,
    // takes ownership of a mutex); true when a mutex was abandoned.
    virtual bool Acquire(DWORD threadId) = 0;

  protected:
    // Called with KernelLock() held after the object became signalled.
    void WakeWaiters();

  private:
    friend struct Waiter;
    friend DWORD WaitForObjects(const HANDLE* handles, DWORD count, bool waitAll,
                                DWORD milliseconds);
    std::vector<Waiter*> waiters_;
};

// WaitForMultipleObjects without the Win32 argument checks on count.
DWORD WaitForObjects(const HANDLE* handles, DWORD count, bool waitAll, DWORD milliseconds);

}  // namespace win32
