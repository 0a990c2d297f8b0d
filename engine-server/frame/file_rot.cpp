/*
 * Gives callers one living object per file: a lookup goes by canonical path, and an object is
 * created and loaded only when none is found. GetObject searches and creates under one lock, and
 * Register and Revoke change the same table under it. Revoke also wakes the lookups that wait for
 * a dying object to let go of its file.
 */
#include "engine-server/frame/file_rot.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine-server/frame/engine_data_folders.h"

namespace {

// How long a lookup waits for an object on its way out to give its file back.
constexpr std::chrono::seconds kRevokeWait{10};

}  // namespace

std::u16string FileROTKey(std::u16string_view fileName) {
    const std::filesystem::path path = SystemPathOf(fileName);
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    // Each fallback asks less of the file system: first an absolute path tidied as text, then, if
    // even that fails, the name itself tidied as text.
    if (error) canonical = std::filesystem::absolute(path, error).lexically_normal();
    if (error) canonical = path.lexically_normal();
    return WidePathOf(canonical);
}

HRESULT FileROTImplementation::FindRegistered(Lock& lock, const std::u16string& key, REFIID riid,
                                              void** object) {
    // Set once before the loop, so wake-ups caused by other files do not lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + kRevokeWait;
    for (;;) {
        // Looked up afresh in each round, because the entry may have been revoked or replaced
        // while the wait had released the lock.
        auto found = entries_.find(key);
        if (found == entries_.end()) return S_FALSE;
        HRESULT hr = found->second.weak->Resolve(riid, object);
        if (hr != CO_E_OBJNOTCONNECTED) return hr;
        // Its object is going: wait until it has closed the file and revoked
        // the entry, or give up on it.
        if (revoked_.wait_until(lock, deadline) == std::cv_status::timeout) {
            // Erased by key, since found may have become invalid during the wait.
            entries_.erase(key);
            return S_FALSE;
        }
    }
}

HRESULT FileROTImplementation::GetObject(REFCLSID clsid, DWORD classContext, const WCHAR* fileName,
                                         DWORD openMode, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    try {
        Lock lock(lock_);
        const std::u16string key = FileROTKey(fileName ? std::u16string_view(fileName) : u"");
        HRESULT hr = FindRegistered(lock, key, riid, object);
        // S_FALSE alone means that no object is registered. Other answers, E_NOINTERFACE among
        // them, go to the caller without a second object being made.
        if (hr != S_FALSE) return hr;

        ComPtr<IUnknown> created;
        hr = CreateObject(clsid, classContext, created.put());
        if (FAILED(hr)) return hr;
        ComPtr<IPersistFile> persist = created.As<IPersistFile>();
        if (!persist) return E_NOINTERFACE;
        // The lock is still held here; being recursive, it lets the object call Register from this
        // thread while it loads.
        hr = persist->Load(key.c_str(), openMode);
        if (FAILED(hr)) return hr;
        return created->QueryInterface(riid, object);
    } catch (...) {
        return E_FAIL;
    }
}

bool FileROTImplementation::Register(std::u16string_view fileName, IUnknown* object) {
    if (!object) return false;
    ComPtr<IWeakReferenceSource> source = ComPtr<IUnknown>(object).As<IWeakReferenceSource>();
    ComPtr<IWeakReference> weak;
    if (!source || FAILED(source->GetWeakReference(weak.put()))) return false;
    const std::u16string key = FileROTKey(fileName);
    Lock lock(lock_);
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        ComPtr<IUnknown> living;
        if (SUCCEEDED(
                found->second.weak->Resolve(IID_IUnknown, reinterpret_cast<void**>(living.put()))))
            return false;
        entries_.erase(found);
    }
    entries_.emplace(key, Entry{std::move(weak), object});
    return true;
}

bool FileROTImplementation::Revoke(std::u16string_view fileName, IUnknown* object) {
    const std::u16string key = FileROTKey(fileName);
    Lock lock(lock_);
    auto found = entries_.find(key);
    if (found == entries_.end()) return false;
    // A different object may remove the entry only when the registered one no longer resolves.
    if (found->second.identity != object) {
        ComPtr<IUnknown> living;
        if (SUCCEEDED(
                found->second.weak->Resolve(IID_IUnknown, reinterpret_cast<void**>(living.put()))))
            return false;
    }
    entries_.erase(found);
    // Wakes all waiters, as they share one condition for different files and each must check its
    // own key.
    revoked_.notify_all();
    return true;
}
