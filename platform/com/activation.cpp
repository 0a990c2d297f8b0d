#include "platform/com/activation.h"

#include <dlfcn.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/com/local_server.h"
#include "platform/com/marshal.h"
#include "platform/com/taskmem.h"
#include "platform/win32/codepage.h"
#include "platform/win32/registry.h"

namespace {

// A string value under HKEY_CLASSES_ROOT; nothing when the key or a string
// value is missing.
std::optional<std::u16string> ReadClassesString(const std::u16string& subKey,
                                                LPCWSTR valueName = nullptr) {
    RegKey key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    std::u16string text(size / sizeof(WCHAR) + 1, u'\0');
    if (RegQueryValueExW(key.get(), valueName, nullptr, &type,
                         reinterpret_cast<LPBYTE>(text.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    text.resize(std::min<std::size_t>(text.find(u'\0'), size / sizeof(WCHAR)));
    return text;
}

bool ClassKeyExists(const std::u16string& subKey) {
    RegKey key;
    return RegOpenKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ, key.put()) ==
           ERROR_SUCCESS;
}

std::u16string ClassKey(REFCLSID clsid) { return u"CLSID\\" + guid_to_u16string(clsid); }

// Class objects registered by this process.
class ClassTable {
  public:
    struct Registration {
        DWORD cookie;
        CLSID clsid;
        DWORD context;
        DWORD flags;
        ComPtr<IUnknown> exported;  // usable from any thread (see ExportInterface)
        com::ApartmentPtr home;
        bool waitingForResume;
        bool used = false;
        bool published = false;  // holds the class's name on the bus

        bool LocalServer() const { return (context & CLSCTX_LOCAL_SERVER) != 0; }
    };

    DWORD Add(std::shared_ptr<Registration> registration) {
        std::lock_guard lock(mutex_);
        registration->cookie = nextCookie_++;
        registrations_.push_back(std::move(registration));
        return registrations_.back()->cookie;
    }

    std::shared_ptr<Registration> find(DWORD cookie) {
        std::lock_guard lock(mutex_);
        for (auto& registration : registrations_)
            if (registration->cookie == cookie) return registration;
        return nullptr;
    }

    void Remove(DWORD cookie) {
        std::shared_ptr<Registration> removed;
        std::lock_guard lock(mutex_);
        for (auto it = registrations_.begin(); it != registrations_.end(); ++it) {
            if ((*it)->cookie == cookie) {
                removed = std::move(*it);
                registrations_.erase(it);
                return;
            }
        }
    }

    // The class object that serves the context, if one is available now.
    // *usedUp tells that it was a single-use one, which no one else gets.
    ComPtr<IUnknown> ClassObject(REFCLSID clsid, DWORD context, bool* usedUp = nullptr) {
        std::lock_guard lock(mutex_);
        if (suspended_) return nullptr;
        for (auto& registration : registrations_) {
            if (registration->clsid != clsid || registration->waitingForResume ||
                registration->used || !Serves(*registration, context))
                continue;
            if ((registration->flags & (REGCLS_MULTIPLEUSE | REGCLS_MULTI_SEPARATE)) == 0) {
                registration->used = true;  // single use
                if (usedUp) *usedUp = UnpublishLocked(*registration);
            }
            return registration->exported;
        }
        return nullptr;
    }

    // The classes whose names the bus should no longer give to this process.
    std::vector<CLSID> Suspend() {
        std::lock_guard lock(mutex_);
        suspended_ = true;
        std::vector<CLSID> withdrawn;
        for (auto& registration : registrations_)
            if (UnpublishLocked(*registration)) withdrawn.push_back(registration->clsid);
        return withdrawn;
    }

    // The classes to publish on the bus again.
    std::vector<CLSID> Resume() {
        std::lock_guard lock(mutex_);
        suspended_ = false;
        std::vector<CLSID> available;
        for (auto& registration : registrations_) {
            registration->waitingForResume = false;
            if (PublishLocked(*registration)) available.push_back(registration->clsid);
        }
        return available;
    }

    bool Suspended() {
        std::lock_guard lock(mutex_);
        return suspended_;
    }

    // Whether the registration should take its class's name now.
    bool Publish(Registration& registration) {
        std::lock_guard lock(mutex_);
        return !suspended_ && PublishLocked(registration);
    }
    // Whether the registration held its class's name.
    bool Unpublish(Registration& registration) {
        std::lock_guard lock(mutex_);
        return UnpublishLocked(registration);
    }

  private:
    static bool PublishLocked(Registration& registration) {
        if (!registration.LocalServer() || registration.published ||
            registration.waitingForResume || registration.used)
            return false;
        return registration.published = true;
    }
    static bool UnpublishLocked(Registration& registration) {
        return std::exchange(registration.published, false);
    }

    static bool Serves(const Registration& registration, DWORD context) {
        if (context & registration.context & (CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER))
            return true;
        // A multiple-use local server also serves its own process in-process.
        return (context & CLSCTX_INPROC_SERVER) && (registration.context & CLSCTX_LOCAL_SERVER) &&
               (registration.flags & REGCLS_MULTIPLEUSE);
    }

    std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
    DWORD nextCookie_ = 1;
    bool suspended_ = false;
};

ClassTable& RegisteredClasses() {
    static ClassTable* table = new ClassTable;
    return *table;
}

// In-process server libraries loaded so far.
class LibraryTable {
  public:
    HRESULT GetClassObject(const std::string& path, REFCLSID clsid, REFIID riid, LPVOID* ppv) {
        std::lock_guard lock(mutex_);
        auto found = libraries_.find(path);
        if (found == libraries_.end()) {
            Library library;
            HRESULT hr = Load(path, &library);
            if (FAILED(hr)) return hr;
            found = libraries_.emplace(path, library).first;
        }
        return found->second.getClassObject(clsid, riid, ppv);
    }

    void FreeUnused() {
        std::lock_guard lock(mutex_);
        for (auto it = libraries_.begin(); it != libraries_.end();) {
            if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
                dlclose(it->second.handle);
                it = libraries_.erase(it);
            } else {
                ++it;
            }
        }
    }

  private:
    struct Library {
        void* handle = nullptr;
        LPFNGETCLASSOBJECT getClassObject = nullptr;
        LPFNCANUNLOADNOW canUnloadNow = nullptr;
    };

    static HRESULT Load(const std::string& path, Library* library) {
        // Only absolute names: a bare name would be looked for along the
        // library search path.
        if (path.empty() || path.front() != '/') return CO_E_DLLNOTFOUND;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return CO_E_DLLNOTFOUND;
        auto get = reinterpret_cast<LPFNGETCLASSOBJECT>(dlsym(handle, "DllGetClassObject"));
        if (!get) {
            dlclose(handle);
            return CO_E_ERRORINDLL;
        }
        library->handle = handle;
        library->getClassObject = get;
        library->canUnloadNow =
            reinterpret_cast<LPFNCANUNLOADNOW>(dlsym(handle, "DllCanUnloadNow"));
        return S_OK;
    }

    // Recursive: a server may activate other classes while it makes its
    // class object.
    std::recursive_mutex mutex_;
    std::map<std::string, Library> libraries_;
};

LibraryTable& LoadedLibraries() {
    static LibraryTable* table = new LibraryTable;
    return *table;
}

std::atomic<ULONG> serverProcessReferences{0};

// Ends a registration; a local server's class leaves the bus with it.
void RevokeRegistration(DWORD cookie) {
    auto registration = RegisteredClasses().find(cookie);
    if (!registration) return;
    const bool published = RegisteredClasses().Unpublish(*registration);
    RegisteredClasses().Remove(cookie);
    if (published) com::WithdrawClassObject(registration->clsid);
}

bool ValidProgId(std::u16string_view progId) {
    return !progId.empty() && progId.find(u'\\') == std::u16string_view::npos;
}

}  // namespace

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD clsContext, COSERVERINFO*, REFIID riid,
                         LPVOID* ppv) {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (!com::CurrentApartment()) return CO_E_NOTINITIALIZED;

    if (clsContext & (CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER)) {
        if (ComPtr<IUnknown> registered = RegisteredClasses().ClassObject(rclsid, clsContext))
            return com::ImportInterface(registered.get(), riid, ppv);
    }
    const std::u16string key = ClassKey(rclsid);
    if (clsContext & CLSCTX_INPROC_SERVER) {
        if (auto path = ReadClassesString(key + u"\\InprocServer32"))
            return LoadedLibraries().GetClassObject(Utf16ToUtf8(*path), rclsid, riid, ppv);
    }
    if ((clsContext & CLSCTX_LOCAL_SERVER) && ClassKeyExists(key + u"\\LocalServer32")) {
        auto commandLine = ReadClassesString(key + u"\\LocalServer32");
        if (!commandLine) return CO_E_SERVER_EXEC_FAILURE;
        return com::GetLocalServerClassObject(rclsid, *commandLine, riid, ppv);
    }
    return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* outer, DWORD clsContext, REFIID riid,
                         LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // A local server that began to end after it gave out its class object
    // refuses, or is gone by now; the next activation starts a new one.
    constexpr int kAttempts = 3;
    HRESULT hr = S_OK;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        ComPtr<IClassFactory> factory;
        hr = CoGetClassObject(rclsid, clsContext, nullptr, IID_IClassFactory, factory.put_void());
        if (FAILED(hr)) return hr;
        hr = factory->CreateInstance(outer, riid, ppv);
        if (hr != CO_E_SERVER_STOPPING && hr != RPC_E_DISCONNECTED) break;
    }
    return hr;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
    if (!progId || !clsid) return E_INVALIDARG;
    *clsid = CLSID_NULL;
    std::u16string name = progId;
    // A version-independent ProgID may name its class only through CurVer;
    // a few hops at most, in case of a loop.
    for (int hop = 0; hop < 4 && ValidProgId(name); ++hop) {
        if (auto text = ReadClassesString(name + u"\\CLSID")) {
            auto parsed = guid_from_string(*text);
            if (!parsed) return CO_E_CLASSSTRING;
            *clsid = *parsed;
            return S_OK;
        }
        auto current = ReadClassesString(name + u"\\CurVer");
        if (!current || *current == name) break;
        name = *current;
    }
    return CO_E_CLASSSTRING;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
    if (!progId) return E_INVALIDARG;
    *progId = nullptr;
    auto text = ReadClassesString(ClassKey(clsid) + u"\\ProgID");
    if (!text || text->empty()) return REGDB_E_CLASSNOTREG;
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text->size() + 1) * sizeof(OLECHAR)));
    if (!copy) return E_OUTOFMEMORY;
    std::copy(text->begin(), text->end(), copy);
    copy[text->size()] = u'\0';
    *progId = copy;
    return S_OK;
}

HRESULT CoRegisterClassObject(REFCLSID rclsid, IUnknown* object, DWORD clsContext, DWORD flags,
                              LPDWORD cookie) {
    if (!object || !cookie) return E_INVALIDARG;
    *cookie = 0;
    com::ApartmentPtr home = com::CurrentApartment();
    if (!home) return CO_E_NOTINITIALIZED;
    auto registration = std::make_shared<ClassTable::Registration>();
    registration->clsid = rclsid;
    registration->context = clsContext;
    registration->flags = flags;
    registration->home = home;
    registration->waitingForResume = (flags & REGCLS_SUSPENDED) != 0;
    HRESULT hr = com::ExportInterface(object, IID_IUnknown, registration->exported.put_void());
    if (FAILED(hr)) return hr;
    DWORD added = RegisteredClasses().Add(registration);
    // The registration ends with its apartment.
    if (!home->OnShutdown(registration.get(), [added] { RevokeRegistration(added); })) {
        RegisteredClasses().Remove(added);
        return CO_E_NOTINITIALIZED;
    }
    if (RegisteredClasses().Publish(*registration)) com::PublishClassObject(rclsid);
    *cookie = added;
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    auto registration = RegisteredClasses().find(cookie);
    if (!registration) return CO_E_OBJNOTREG;
    if (registration->home != com::CurrentApartment()) return RPC_E_WRONG_THREAD;
    registration->home->CancelOnShutdown(registration.get());
    RevokeRegistration(cookie);
    return S_OK;
}

HRESULT CoSuspendClassObjects() {
    for (const CLSID& clsid : RegisteredClasses().Suspend()) com::WithdrawClassObject(clsid);
    return S_OK;
}

HRESULT CoResumeClassObjects() {
    for (const CLSID& clsid : RegisteredClasses().Resume()) com::PublishClassObject(clsid);
    return S_OK;
}

bool com::ClassObjectsSuspended() { return RegisteredClasses().Suspended(); }

ComPtr<IUnknown> com::ClassObjectForRemoteClient(REFCLSID clsid) {
    bool usedUp = false;
    ComPtr<IUnknown> classObject =
        RegisteredClasses().ClassObject(clsid, CLSCTX_LOCAL_SERVER, &usedUp);
    if (usedUp) com::WithdrawClassObject(clsid);
    return classObject;
}

ULONG CoAddRefServerProcess() { return ++serverProcessReferences; }

ULONG CoReleaseServerProcess() {
    ULONG current = serverProcessReferences.load();
    do {
        if (current == 0) return 0;
    } while (!serverProcessReferences.compare_exchange_weak(current, current - 1));
    if (current == 1) CoSuspendClassObjects();
    return current - 1;
}

void CoFreeUnusedLibraries() { LoadedLibraries().FreeUnused(); }

void CoFreeUnusedLibrariesEx(DWORD, DWORD) { CoFreeUnusedLibraries(); }
