#include "platform/win32/registry.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/win32/errors.h"
#include "platform/win32/registry_hive.h"
#include "platform/win32/registry_names.h"
#include "platform/win32/registry_watch.h"

using namespace zt::registry;

namespace {

constexpr REGSAM kGenericRead = 0x80000000;
constexpr REGSAM kGenericWrite = 0x40000000;
constexpr REGSAM kGenericExecute = 0x20000000;
constexpr REGSAM kGenericAll = 0x10000000;
constexpr REGSAM kMaximumAllowed = 0x02000000;

// What a handle may do; there are no access lists, so every request is granted.
REGSAM GrantedAccess(REGSAM desired) {
    REGSAM granted = desired & KEY_ALL_ACCESS;
    if (desired & (kGenericRead | kGenericExecute)) granted |= KEY_READ;
    if (desired & kGenericWrite) granted |= KEY_WRITE;
    if (desired & (kGenericAll | kMaximumAllowed)) granted |= KEY_ALL_ACCESS;
    return granted;
}

struct OpenKey {
    std::shared_ptr<Hive> hive;
    KeyId key = 0;
    REGSAM access = 0;
    std::uint64_t handle = 0;  // 0 for a predefined key
    bool predefined = false;
};

std::string HiveFolder() {
    if (const char* home = std::getenv("ZTPRO_HOME"); home != nullptr && *home != '\0') return home;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0')
        return std::string(config) + "/ztpro";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::string(home) + "/.config/ztpro";
    throw RegistryError(ERROR_PATH_NOT_FOUND, "no folder for the registry: HOME is not set");
}

// Open hives, open key handles and the change watcher of this process.
class Registry {
  public:
    static Registry& Instance() {
        // Never destroyed: keys may still be closed by other objects' destructors at exit.
        static Registry* registry = new Registry;
        return *registry;
    }

    OpenKey Resolve(HKEY key) {
        if (key == HKEY_CURRENT_USER) return Predefined(OpenHive("HKCU.db"), Hive::Root());
        if (key == HKEY_LOCAL_MACHINE) return Predefined(OpenHive("HKLM.db"), Hive::Root());
        if (key == HKEY_CLASSES_ROOT) {
            auto machine = OpenHive("HKLM.db");
            return Predefined(
                machine, machine->CreateKey(Hive::Root(), {u"Software", u"Classes"}, {}).first);
        }
        std::lock_guard lock(mutex_);
        auto found = handles_.find(reinterpret_cast<std::uint64_t>(key));
        if (found == handles_.end()) throw RegistryError(ERROR_INVALID_HANDLE, "bad key handle");
        return found->second;
    }

    HKEY Add(OpenKey open) {
        std::lock_guard lock(mutex_);
        open.handle = nextHandle_;
        open.predefined = false;
        nextHandle_ += 8;
        handles_.emplace(open.handle, std::move(open));
        return reinterpret_cast<HKEY>(nextHandle_ - 8);
    }

    LONG Close(HKEY key) {
        if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT)
            return ERROR_SUCCESS;
        auto handle = reinterpret_cast<std::uint64_t>(key);
        {
            std::lock_guard lock(mutex_);
            if (handles_.erase(handle) == 0) return ERROR_INVALID_HANDLE;
        }
        std::lock_guard lock(watcherMutex_);
        if (watcher_) watcher_->CloseHandle(handle);
        return ERROR_SUCCESS;
    }

    LONG Arm(Registration registration) {
        std::lock_guard lock(watcherMutex_);
        if (watcherStopped_) return ERROR_CANCELLED;
        if (!watcher_) {
            watcher_ = std::make_unique<ChangeWatcher>();
            watcherProcess_ = getpid();
            std::atexit([] { Registry::Instance().StopWatcher(); });
        }
        watcher_->Add(std::move(registration));
        return ERROR_SUCCESS;
    }

    void StopWatcher() {
        std::lock_guard lock(watcherMutex_);
        // A child forked after the watcher started has no watcher thread to join.
        if (watcherProcess_ != getpid())
            (void)watcher_.release();
        else
            watcher_.reset();
        watcherStopped_ = true;
    }

  private:
    static OpenKey Predefined(std::shared_ptr<Hive> hive, KeyId key) {
        return OpenKey{std::move(hive), key, KEY_ALL_ACCESS, 0, true};
    }

    std::shared_ptr<Hive> OpenHive(const char* file) {
        std::string folder = HiveFolder();
        std::string path = folder + "/" + file;
        std::lock_guard lock(mutex_);
        auto& slot = hives_[path];
        if (!slot) {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            if (error) throw RegistryError(ERROR_PATH_NOT_FOUND, "cannot create " + folder);
            slot = std::make_shared<Hive>(path);
        }
        return slot;
    }

    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Hive>> hives_;
    std::unordered_map<std::uint64_t, OpenKey> handles_;
    std::uint64_t nextHandle_ = 0x1000;

    std::mutex watcherMutex_;
    std::unique_ptr<ChangeWatcher> watcher_;
    pid_t watcherProcess_ = 0;
    bool watcherStopped_ = false;
};

// Runs a registry operation, turning its exceptions into Win32 codes.
template <class Operation>
LONG guarded(Operation&& operation) {
    try {
        return operation();
    } catch (const RegistryError& error) {
        return error.Code();
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    } catch (const std::exception&) {
        return ERROR_GEN_FAILURE;
    }
}

LONG RequireAccess(const OpenKey& open, REGSAM needed) {
    return (open.access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

std::u16string wide(LPCWSTR text) { return text != nullptr ? std::u16string(text) : u""; }

// Hands value data to a caller's type/data/size triple as RegQueryValueEx does.
LONG DeliverData(DWORD type, const Bytes& data, LPDWORD typeOut, LPBYTE buffer, LPDWORD size) {
    if (typeOut != nullptr) *typeOut = type;
    if (size == nullptr) return ERROR_SUCCESS;
    DWORD available = *size;
    *size = static_cast<DWORD>(data.size());
    if (buffer == nullptr) return ERROR_SUCCESS;
    if (available < data.size()) return ERROR_MORE_DATA;
    if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
    return ERROR_SUCCESS;
}

// Copies a name with its NUL into a buffer of *length units; on success
// *length becomes the name's length without the NUL.
LONG DeliverName(const std::u16string& name, LPWSTR buffer, LPDWORD length) {
    if (*length <= name.size()) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
    buffer[name.size()] = u'\0';
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

void DeliverTime(std::int64_t ticks, PFILETIME time) {
    if (time == nullptr) return;
    time->dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
    time->dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
}

}  // namespace

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR keyClass, DWORD options,
                     REGSAM desired, const LPSECURITY_ATTRIBUTES, PHKEY result,
                     LPDWORD disposition) {
    if (result == nullptr || subKey == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    // Every key is stored; volatile keys and links are not supported.
    if (options & (REG_OPTION_VOLATILE | REG_OPTION_CREATE_LINK | REG_OPTION_BACKUP_RESTORE))
        return ERROR_NOT_SUPPORTED;
    std::vector<std::u16string> path;
    if (LONG error = SplitKeyPath(subKey, path); error != ERROR_SUCCESS) return error;
    auto& registry = Registry::Instance();
    return guarded([&] {
        OpenKey parent = registry.Resolve(key);
        KeyId id;
        bool created = false;
        if (RequireAccess(parent, KEY_CREATE_SUB_KEY) == ERROR_SUCCESS) {
            std::tie(id, created) = parent.hive->CreateKey(parent.key, path, wide(keyClass));
        } else {
            auto existing = parent.hive->FindKey(parent.key, path);
            if (!existing) return ERROR_ACCESS_DENIED;
            id = *existing;
        }
        *result = registry.Add(OpenKey{parent.hive, id, GrantedAccess(desired)});
        if (disposition != nullptr)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM desired, PHKEY result) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::vector<std::u16string> path;
    if (LONG error = SplitKeyPath(wide(subKey), path); error != ERROR_SUCCESS) return error;
    auto& registry = Registry::Instance();
    return guarded([&] {
        OpenKey parent = registry.Resolve(key);
        auto found = parent.hive->FindKey(parent.key, path);
        if (!found) return ERROR_FILE_NOT_FOUND;
        *result = registry.Add(OpenKey{parent.hive, *found, GrantedAccess(desired)});
        return ERROR_SUCCESS;
    });
}

LONG RegCloseKey(HKEY key) {
    return guarded([&] { return Registry::Instance().Close(key); });
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr))
        return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        OpenKey open = Registry::Instance().Resolve(key);
        if (LONG error = RequireAccess(open, KEY_QUERY_VALUE); error != ERROR_SUCCESS) return error;
        auto value = open.hive->QueryValue(open.key, wide(valueName));
        if (!value) return ERROR_FILE_NOT_FOUND;
        return DeliverData(value->type, value->data, type, data, dataSize);
    });
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data,
                    DWORD dataSize) {
    if (data == nullptr && dataSize != 0) return ERROR_NOACCESS;
    std::u16string name = wide(valueName);
    if (name.size() > kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        OpenKey open = Registry::Instance().Resolve(key);
        if (LONG error = RequireAccess(open, KEY_SET_VALUE); error != ERROR_SUCCESS) return error;
        open.hive->SetValue(open.key, name, type,
                            data != nullptr ? Bytes(data, data + dataSize) : Bytes{});
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    return guarded([&] {
        OpenKey open = Registry::Instance().Resolve(key);
        if (LONG error = RequireAccess(open, KEY_SET_VALUE); error != ERROR_SUCCESS) return error;
        return open.hive->DeleteValue(open.key, wide(valueName)) ? ERROR_SUCCESS
                                                                 : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
    std::vector<std::u16string> path;
    if (LONG error = SplitKeyPath(subKey, path); error != ERROR_SUCCESS) return error;
    return guarded([&] {
        OpenKey open = Registry::Instance().Resolve(key);
        if (open.predefined && path.empty()) return ERROR_ACCESS_DENIED;
        return open.hive->DeleteKey(open.key, path);
    });
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                   LPWSTR keyClass, LPDWORD classLength, PFILETIME lastWriteTime) {
    if (name == nullptr || nameLength == nullptr || reserved != nullptr ||
        (keyClass != nullptr && classLength == nullptr))
        return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        OpenKey open = Registry::Instance().Resolve(key);
        if (LONG error = RequireAccess(open, KEY_ENUMERATE_SUB_KEYS); error != ERROR_SUCCESS)
            return error;
        auto subkey = open.hive->SubkeyAt(open.key, index);
        if (!subkey) return ERROR_NO_MORE_ITEMS;
        if (LONG error = DeliverName(subkey->name, name, nameLength); error != ERROR_SUCCESS)
            return error;
        if (keyClass != nullptr) {
            if (LONG error = DeliverName(subkey->keyClass, keyClass, classLength);
                error != ERROR_SUCCESS)
                return error;
        }
        DeliverTime(subkey->lastWrite, lastWriteTime);
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength,
                   LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    if (valueName == nullptr || valueNameLength == nullptr || reserved != nullptr ||
        (data != nullptr && dataSize == nullptr))
        return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        OpenKey open = Registry::Instance().Resolve(key);
        if (LONG error = RequireAccess(open, KEY_QUERY_VALUE); error != ERROR_SUCCESS) return error;
        auto value = open.hive->ValueAt(open.key, index);
        if (!value) return ERROR_NO_MORE_ITEMS;
        if (LONG error = DeliverName(value->name, valueName, valueNameLength);
            error != ERROR_SUCCESS)
            return error;
        return DeliverData(value->type, value->data, type, data, dataSize);
    });
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                      LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                      LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                      LPDWORD securityDescriptorSize, PFILETIME lastWriteTime) {
    if (reserved != nullptr || (keyClass != nullptr && classLength == nullptr))
        return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        OpenKey open = Registry::Instance().Resolve(key);
        if (LONG error = RequireAccess(open, KEY_QUERY_VALUE); error != ERROR_SUCCESS) return error;
        KeyInfo info = open.hive->Info(open.key);
        if (keyClass != nullptr) {
            if (LONG error = DeliverName(info.keyClass, keyClass, classLength);
                error != ERROR_SUCCESS) {
                *classLength = static_cast<DWORD>(info.keyClass.size());
                return error;
            }
        } else if (classLength != nullptr) {
            *classLength = static_cast<DWORD>(info.keyClass.size());
        }
        if (subKeys != nullptr) *subKeys = info.subKeys;
        if (maxSubKeyLength != nullptr) *maxSubKeyLength = info.maxSubKeyLength;
        if (maxClassLength != nullptr) *maxClassLength = info.maxClassLength;
        if (values != nullptr) *values = info.values;
        if (maxValueNameLength != nullptr) *maxValueNameLength = info.maxValueNameLength;
        if (maxValueLength != nullptr) *maxValueLength = info.maxValueLength;
        if (securityDescriptorSize != nullptr) *securityDescriptorSize = 0;
        DeliverTime(info.lastWrite, lastWriteTime);
        return ERROR_SUCCESS;
    });
}

LONG RegNotifyChangeKeyValue(HKEY key, BOOL watchSubtree, DWORD notifyFilter, HANDLE event,
                             BOOL asynchronous) {
    constexpr DWORD kFilters = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_ATTRIBUTES |
                               REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_SECURITY;
    if ((notifyFilter & kFilters) == 0 || (notifyFilter & ~(kFilters | REG_NOTIFY_THREAD_AGNOSTIC)))
        return ERROR_INVALID_PARAMETER;
    // A synchronous wait would block with no time-out; callers use an event.
    if (!asynchronous) return ERROR_NOT_SUPPORTED;
    if (event == nullptr) return ERROR_INVALID_PARAMETER;
    auto& registry = Registry::Instance();
    return guarded([&] {
        OpenKey open = registry.Resolve(key);
        if (LONG error = RequireAccess(open, KEY_NOTIFY); error != ERROR_SUCCESS) return error;
        Registration registration;
        registration.handle = open.handle;
        registration.hivePath = open.hive->Path();
        registration.key = open.key;
        registration.subtree = watchSubtree != FALSE;
        registration.filter = notifyFilter & kFilters;
        registration.event = event;
        registration.since = open.hive->WatchStart(open.key);
        return registry.Arm(std::move(registration));
    });
}
