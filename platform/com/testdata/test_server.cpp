// A small in-process server for the activation tests. Its registry and COM
// calls resolve to the test program that loads it.
#include <dlfcn.h>

#include <atomic>
#include <string>

#include "platform/com/classfactory.h"
#include "platform/com/test_objects.h"
#include "platform/win32/registry.h"

namespace {

// Counts living ServerThing objects plus outstanding LockServer(TRUE) calls. Factories are not
// counted.
std::atomic<long> moduleLocks{0};

const char16_t classKey[] = u"CLSID\\{5B0C8F0E-1D2A-4C3B-9E4F-60718293A4B5}";
const char16_t clsidText[] = u"{5B0C8F0E-1D2A-4C3B-9E4F-60718293A4B5}";
const char16_t progId[] = u"ZtTest.ServerThing.1";
// Names no class itself: its CurVer key leads to the versioned ProgID, whose CLSID key leads to
// the class.
const char16_t independentProgId[] = u"ZtTest.ServerThing";

class ServerThing : public ComObject<ITestThing> {
  public:
    ServerThing() { ++moduleLocks; }
    ~ServerThing() override { --moduleLocks; }
    int Value() override { return 42; }
};

class ServerThingFactory : public ComObject<IClassFactory> {
  public:
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // The temporary pointer holds the first reference until the statement ends, and
        // QueryInterface adds the caller's. If the interface is missing, the object is destroyed
        // here and the count drops back.
        return make_com<ServerThing>()->QueryInterface(riid, ppv);
    }
    HRESULT LockServer(BOOL lock) override {
        lock ? ++moduleLocks : --moduleLocks;
        return S_OK;
    }
};

bool SetString(const std::u16string& subKey, const char16_t* value) {
    RegKey key;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS)
        return false;
    std::u16string text = value;
    // A null value name writes the key's default value. The size is in bytes and includes the
    // terminator: "ab" is 3 units, 6 bytes.
    return RegSetValueExW(
               key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
               static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
}

std::u16string OwnPath() {
    Dl_info info{};
    // Looks up the shared object that contains this function's address, which yields the path of
    // this library and not that of the program that loaded it.
    dladdr(reinterpret_cast<void*>(&OwnPath), &info);
    std::string path = info.dli_fname ? info.dli_fname : "";
    return std::u16string(path.begin(), path.end());  // the build path is ASCII
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID, REFIID riid,
                                                                 void** ppv) {
    return make_com<ServerThingFactory>()->QueryInterface(riid, ppv);
}

__attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return moduleLocks == 0 ? S_OK : S_FALSE;
}

__attribute__((visibility("default"))) HRESULT DllRegisterServer() {
    std::u16string base = classKey;
    // Stops at the first failure; keys written up to then stay in place.
    bool ok = SetString(base + u"\\InprocServer32", OwnPath().c_str()) &&
              SetString(base + u"\\ProgID", progId) &&
              SetString(std::u16string(progId) + u"\\CLSID", clsidText) &&
              SetString(std::u16string(independentProgId) + u"\\CurVer", progId);
    return ok ? S_OK : SELFREG_E_CLASS;
}

__attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
    std::u16string base = classKey;
    // Subkeys come before their parents because RegDeleteKeyW refuses a key that still has
    // subkeys. Results are ignored, so a partly registered or absent server unregisters without an
    // error.
    for (std::u16string key :
         {base + u"\\InprocServer32", base + u"\\ProgID", base, std::u16string(progId) + u"\\CLSID",
          std::u16string(progId), std::u16string(independentProgId) + u"\\CurVer",
          std::u16string(independentProgId)})
        RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str());
    return S_OK;
}
}
