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
    // Called with kernelLock() held when the last reference goes, before the
    // object is deleted outside the lock: the moment to leave shared tables.
    virtual void lastReferenceDroppedLocked() {}

  private:
    friend class KernelObjectTable;
    long references_ = 0;  // guarded by kernelLock()
};

// The one lock that guards handle references and the state of every waitable
// object, so that a wait on several objects checks and takes them atomically.
std::mutex& kernelLock();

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
    static HANDLE insertLocked(KernelObject* object);
    static HANDLE handleOf(KernelObject* object) { return static_cast<void*>(object); }
    // Adds a reference (a duplicated handle, or a thread that runs).
    static bool addReference(HANDLE handle);
    static void addReferenceLocked(KernelObject* object);
    // Drops a reference; the last one deletes the object. False when the
    // handle is not live.
    static bool release(HANDLE handle);
    static void release(KernelObject* object);
    // Caller holds kernelLock(); returns the object to delete (after
    // unlocking) when this was the last reference.
    static KernelObject* releaseLocked(KernelObject* object);
    static KernelObject* findLocked(HANDLE handle);

    template <class T>
    static ObjectRef<T> reference(HANDLE handle) {
        std::lock_guard lock(kernelLock());
        T* object = dynamic_cast<T*>(findLocked(handle));
        if (object) addReferenceLocked(object);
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
    // Both called with kernelLock() held.
    virtual bool isSignalledFor(DWORD threadId) const = 0;
    // Takes the signal (resets an auto-reset event, decrements a semaphore,
    // takes ownership of a mutex); true when a mutex was abandoned.
    virtual bool acquire(DWORD threadId) = 0;

  protected:
    // Called with kernelLock() held after the object became signalled.
    void wakeWaiters();

  private:
    friend struct Waiter;
    friend DWORD waitForObjects(const HANDLE* handles, DWORD count, bool waitAll,
                                DWORD milliseconds);
    std::vector<Waiter*> waiters_;
};

// WaitForMultipleObjects without the Win32 argument checks on count.
DWORD waitForObjects(const HANDLE* handles, DWORD count, bool waitAll, DWORD milliseconds);

}  // namespace win32
