/*
 * Lists the value names of a key and moves COM objects in and out of binary registry values.
 * Loading copies the value into a global memory block, wraps that in a stream and lets the object
 * read it; saving runs the other way, from the object through a stream to the value. Both, like
 * the listing, open their key through OpenOrCreate and hand it to a RegistryInterfaceOnKey, which
 * owns it from then on. Listing and loading swallow failures, while saving throws them.
 */
#include "framework/registry_value_lists.h"

#include <algorithm>
#include <cstring>

#include "framework/hresult_throw.h"
#include "framework/registry_prefs.h"
#include "platform/com/comptr.h"
#include "platform/com/memstream.h"

namespace {

// Opening asks for full access even for reading, so a key that grants less counts as one that
// failed to open.
constexpr REGSAM kFullAccess = KEY_ALL_ACCESS;

// Frees a global memory block on scope exit.
class GlobalBlock {
  public:
    // Takes ownership of the handle; null is allowed and is not freed.
    explicit GlobalBlock(HGLOBAL handle) : handle_(handle) {}
    ~GlobalBlock() {
        if (handle_) GlobalFree(handle_);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL get() const { return handle_; }

  private:
    HGLOBAL handle_;
};

// Tries to open first and creates only when that fails. The caller owns the key returned; null
// means that both attempts failed.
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
        // The default value shows up under an empty name, at any position, and only when it is
        // set. Removing it and putting an empty name in front gives one such entry either way:
        // {"b", "", "c"} and {"b", "c"} both become {"", "b", "c"}.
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
        // Loading from a missing key creates it, and then returns since there is no value to read.
        HKEY key = OpenOrCreate(root, subkey);
        if (!key) return;
        RegistryInterfaceOnKey values(key);
        std::vector<BYTE> bytes;
        if (!values.ReadBinary(valueName.c_str(), bytes) || bytes.empty()) return;
        // CreateStreamOnHGlobal needs a movable block. Declared before the stream, the block is
        // destroyed after it.
        GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size()));
        if (!block.get()) return;
        std::memcpy(GlobalLock(block.get()), bytes.data(), bytes.size());
        GlobalUnlock(block.get());
        // The block outlives the stream, which must not free it.
        ComPtr<IStream> stream;
        if (FAILED(CreateStreamOnHGlobal(block.get(), FALSE, stream.put()))) return;
        ComPtr<IPersistStream> persist = ComPtr<IUnknown>(object).As<IPersistStream>();
        if (persist) persist->Load(stream.get());
    } catch (...) {
        // A style that cannot be read keeps what it held.
    }
}

void SavePersistStreamToRegistry(IUnknown* object, HKEY root, const std::string& subkey,
                                 const std::string& valueName) {
    ComPtr<IPersistStream> persist = ComPtr<IUnknown>(object).As<IPersistStream>();
    if (!persist) throw HResultError(E_NOINTERFACE);
    ComPtr<IStream> stream;
    ThrowIfFailed(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()));
    // FALSE leaves the object's dirty flag as it was. The whole stream is produced before the key
    // is opened, so an object that fails to save leaves the old value in place.
    ThrowIfFailed(persist->Save(stream.get(), FALSE));
    // The block grows ahead of the stream; trim it so that no bytes beyond
    // what the object wrote reach the value.
    ULARGE_INTEGER end{};
    ThrowIfFailed(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end));
    ThrowIfFailed(stream->SetSize(end));
    // The handle still belongs to the stream, which was created to free it on release; it is valid
    // only while the stream lives and must not be freed here.
    HGLOBAL block = nullptr;
    ThrowIfFailed(GetHGlobalFromStream(stream.get(), &block));

    HKEY key = OpenOrCreate(root, subkey);
    if (!key) throw HResultError(E_ACCESSDENIED);
    RegistryInterfaceOnKey values(key);
    const SIZE_T size = GlobalSize(block);
    // An object that wrote nothing gets an empty value, which the loader treats as nothing to
    // load.
    if (size == 0) {
        values.WriteBinary(valueName.c_str(), 0, nullptr);
        return;
    }
    const void* bytes = GlobalLock(block);
    if (!bytes) throw HResultError(E_OUTOFMEMORY);
    values.WriteBinary(valueName.c_str(), static_cast<DWORD>(size), bytes);
    GlobalUnlock(block);
}

void DeleteRegistryValueIfPresent(HKEY root, const std::string& subkey,
                                  const std::string& valueName) {
    HKEY key = nullptr;
    // Opens without creating, so deleting from a missing key does not bring that key into being.
    if (RegOpenKeyExA(root, subkey.c_str(), 0, kFullAccess, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, valueName.c_str());
    RegCloseKey(key);
}
