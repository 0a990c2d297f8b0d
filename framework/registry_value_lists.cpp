#include "framework/registry_value_lists.h"

#include <algorithm>

#include "framework/memory_stream.h"
#include "framework/registry_prefs.h"
#include "platform/com/comptr.h"

namespace {

constexpr REGSAM kFullAccess = KEY_ALL_ACCESS;

HKEY OpenOrCreate(HKEY root, const std::string& subkey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey.c_str(), 0, kFullAccess, &key) == ERROR_SUCCESS) return key;
    if (RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kFullAccess,
                        nullptr, &key, nullptr) == ERROR_SUCCESS)
        return key;
    return nullptr;
}

}  // namespace

std::vector<std::string> ListRegistryValueNames(HKEY root, const std::string& subkey) {
    try {
        HKEY key = OpenOrCreate(root, subkey);
        if (!key) return {};
        RegistryInterfaceOnKey values(key);
        std::vector<std::string> names = values.GetValueNames();
        auto unnamed = std::find(names.begin(), names.end(), std::string());
        if (unnamed != names.end()) names.erase(unnamed);
        names.insert(names.begin(), std::string());
        return names;
    } catch (...) {
        return {};
    }
}

void LoadPersistStreamFromRegistry(IUnknown* object, HKEY root, const std::string& subkey,
                                   const std::string& valueName) {
    try {
        if (!object) return;
        HKEY key = OpenOrCreate(root, subkey);
        if (!key) return;
        RegistryInterfaceOnKey values(key);
        std::vector<BYTE> bytes;
        if (!values.ReadBinary(valueName.c_str(), bytes)) return;
        ComPtr<IPersistStream> persist = ComPtr<IUnknown>(object).As<IPersistStream>();
        if (!persist) return;
        ComPtr<MemoryStream> stream = make_com<MemoryStream>(std::move(bytes));
        persist->Load(stream.get());
    } catch (...) {
        // A style that cannot be read keeps what it held.
    }
}

void SavePersistStreamToRegistry(IUnknown* object, HKEY root, const std::string& subkey,
                                 const std::string& valueName) {
    ComPtr<IPersistStream> persist = ComPtr<IUnknown>(object).As<IPersistStream>();
    if (!persist) throw E_NOINTERFACE;
    ComPtr<MemoryStream> stream = make_com<MemoryStream>();
    HRESULT hr = persist->Save(stream.get(), FALSE);
    if (FAILED(hr)) throw hr;
    HKEY key = OpenOrCreate(root, subkey);
    if (!key) throw E_ACCESSDENIED;
    RegistryInterfaceOnKey values(key);
    const std::vector<BYTE>& bytes = stream->Bytes();
    values.WriteBinary(valueName.c_str(), static_cast<DWORD>(bytes.size()), bytes.data());
}

void DeleteRegistryValueIfPresent(HKEY root, const std::string& subkey,
                                  const std::string& valueName) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey.c_str(), 0, kFullAccess, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, valueName.c_str());
    RegCloseKey(key);
}
