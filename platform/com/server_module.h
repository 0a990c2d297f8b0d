// What a COM server needs besides its classes: the module lock count that
// decides when the server may end, and a class factory for a class.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <new>
#include <utility>

#include "platform/com/classfactory.h"
#include "platform/com/comobject.h"
#include "platform/com/hresult_error.h"

// Counts the objects and LockServer locks a server has handed out. The
// Unlock that brings the count to zero runs the callback, on the thread
// that made it (a server program posts WM_QUIT to its main thread there).
class ModuleLock {
  public:
    using Callback = std::function<void()>;

    explicit ModuleLock(Callback onLastUnlock = {}) : onLastUnlock_(std::move(onLastUnlock)) {}
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;

    void SetLastUnlockCallback(Callback onLastUnlock) {
        std::lock_guard lock(mutex_);
        onLastUnlock_ = std::move(onLastUnlock);
    }

    LONG Lock() { return ++count_; }
    LONG Unlock() {
        LONG left = --count_;
        if (left == 0) {
            Callback callback;
            {
                std::lock_guard lock(mutex_);
                callback = onLastUnlock_;
            }
            if (callback) callback();
        }
        return left;
    }
    LONG GetLockCount() const { return count_.load(); }

  private:
    std::atomic<LONG> count_{0};
    std::mutex mutex_;
    Callback onLastUnlock_;
};

// A member of a server's COM object: holds the module lock while the object lives.
class ModuleLockHolder {
  public:
    explicit ModuleLockHolder(ModuleLock& lock) : lock_(lock) { lock_.Lock(); }
    ~ModuleLockHolder() { lock_.Unlock(); }
    ModuleLockHolder(const ModuleLockHolder&) = delete;
    ModuleLockHolder& operator=(const ModuleLockHolder&) = delete;

  private:
    ModuleLock& lock_;
};

// Runs the calling thread's message loop until a WM_QUIT finds no object
// or lock left. A client that slipped in while the server was ending (its
// object made between the last release and the suspension of the class
// objects) keeps the server: the class objects resume and it serves on.
void ServeUntilLastRelease(const ModuleLock& lock);

// The class object of a class T made by make_com<T>(). No aggregation;
// LockServer counts in the module lock.
template <class T>
class ClassFactory : public ComObject<IClassFactory> {
  public:
    explicit ClassFactory(ModuleLock* moduleLock = nullptr) : moduleLock_(moduleLock) {}

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        try {
            ComPtr<T> object = make_com<T>();
            return object->QueryInterface(riid, ppv);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (const HResultError& error) {
            return error.Hr();
        }
    }

    HRESULT LockServer(BOOL lock) override {
        if (moduleLock_) lock ? moduleLock_->Lock() : moduleLock_->Unlock();
        return S_OK;
    }

  private:
    ModuleLock* moduleLock_;
};
