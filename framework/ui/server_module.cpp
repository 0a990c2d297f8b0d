/*
 * Writes and removes the registry entries of a program's COM classes and puts their class objects
 * up for clients while the program runs. Both registry passes walk the object map through one
 * helper that remembers the first error, so a pass reports a single HRESULT at its end.
 * Registration stores a cookie in each entry it succeeds for, and revocation later hands those
 * cookies back to COM.
 */
#include "framework/ui/server_module.h"

#include "platform/com/activation.h"
#include "platform/com/guid.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace {

// Creates each key with its default value; the first failure is kept.
class RegistryEntries {
  public:
    // After a failure the later calls do nothing, so callers can queue keys without checking each
    // one. An existing key is opened rather than refused, so registering twice just rewrites the
    // values.
    void Key(const std::u16string& path, std::u16string_view text) {
        if (result_ != ERROR_SUCCESS) return;
        RegKey key;
        result_ = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.put(), nullptr);
        if (result_ != ERROR_SUCCESS) return;
        const std::u16string data(text);
        // The size is in bytes and includes the terminating null: a text of 26 characters gives
        // (26 + 1) * 2 = 54.
        result_ =
            RegSetValueExW(key.get(), u"", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                           static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
    }
    // A missing key is no failure.
    void Remove(const std::u16string& path) {
        if (result_ != ERROR_SUCCESS) return;
        const LONG removed = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
        if (removed != ERROR_FILE_NOT_FOUND) result_ = removed;
    }
    // ERROR_SUCCESS becomes S_OK; error 5, for example, becomes 0x80070005.
    HRESULT Result() const { return HRESULT_FROM_WIN32(result_); }

  private:
    LONG result_ = ERROR_SUCCESS;
};

std::u16string ClassKey(const CLSID& clsid) { return u"CLSID\\" + guid_to_u16string(clsid); }

}  // namespace

ServerModule::~ServerModule() {
    // An exception leaving a destructor would end the program.
    try {
        RevokeServerClassObjects();
    } catch (...) {
    }
}

HRESULT ServerModule::RegisterServer(std::u16string_view programPath) {
    RegistryEntries registry;
    for (const ServerObjectEntry& entry : objectMap_) {
        const std::u16string classKey = ClassKey(entry.clsid);
        registry.Key(classKey, entry.progId);
        registry.Key(classKey + u"\\LocalServer32", programPath);
        registry.Key(classKey + u"\\ProgID", entry.progId);
        registry.Key(entry.progId, entry.progId);
        registry.Key(entry.progId + u"\\CLSID", guid_to_u16string(entry.clsid));
    }
    return registry.Result();
}

HRESULT ServerModule::UnregisterServer() {
    RegistryEntries registry;
    for (const ServerObjectEntry& entry : objectMap_) {
        registry.Remove(entry.progId);
        // The whole tree goes, LocalServer32 and ProgID with it.
        registry.Remove(ClassKey(entry.clsid));
    }
    return registry.Result();
}

bool ServerModule::RegisterServerClassObjects() {
    for (ServerObjectEntry& entry : objectMap_) {
        if (!entry.createClassObject) continue;
        // COM keeps its own reference to a registered class object, so this pointer may go at the
        // end of the pass.
        ComPtr<IUnknown> classObject = entry.createClassObject();
        if (!classObject ||
            FAILED(CoRegisterClassObject(entry.clsid, classObject.get(), CLSCTX_LOCAL_SERVER,
                                         REGCLS_MULTIPLEUSE, &entry.cookie)))
            break;
    }
    registered_ = true;
    return true;
}

void ServerModule::RevokeServerClassObjects() {
    // A second call returns here, so a program may revoke while shutting down and leave the
    // destructor nothing to do.
    if (revoked_ || !registered_) return;
    for (ServerObjectEntry& entry : objectMap_) {
        if (entry.cookie == 0 || FAILED(CoRevokeClassObject(entry.cookie))) break;
        entry.cookie = 0;
    }
    revoked_ = true;
    registered_ = false;
}
