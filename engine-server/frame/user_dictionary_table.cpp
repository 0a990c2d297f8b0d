/*
 * Gives the process one shared object per open user dictionary. OpenUserDictionaryFile turns its
 * open kind into a mode and asks a short-lived UDFileEJROT, which forwards to the single static
 * table; the table gets new file objects from CreateObject. Failed results come back from
 * OpenUserDictionaryFile as exceptions.
 */
#include "engine-server/frame/user_dictionary_table.h"

#include "engine-server/frame/user_dictionary_file.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

namespace {

constexpr DWORD kAllClassContexts = 23;

}  // namespace

// An exception must not leave a COM call, so it becomes a result code; on success the caller owns
// the one reference.
HRESULT UDFileEJROT::MyFileROTImplementation::CreateObject(REFCLSID, DWORD, IUnknown** object) {
    if (!object) return E_POINTER;
    try {
        *object = static_cast<IUDFile*>(make_com<UDFile>().detach());
        return S_OK;
    } catch (...) {
        *object = nullptr;
        return E_OUTOFMEMORY;
    }
}

UDFileEJROT::MyFileROTImplementation& UDFileEJROT::Table() {
    // Never destroyed: a file object released during static destruction (by
    // another static that still holds it) revokes itself from the table.
    static auto* table = new MyFileROTImplementation;
    return *table;
}

HRESULT UDFileEJROT::GetFileObject(BSTR fileName, LONG openMode, IUnknown** object) {
    const std::u16string name(bstr_view(fileName));
    return Table().GetObject(GUID_NULL, kAllClassContexts, name.c_str(),
                             static_cast<DWORD>(openMode), IID_IUnknown,
                             reinterpret_cast<void**>(object));
}

ComPtr<IDispatch> OpenUserDictionaryFile(std::u16string_view fileName, int openKind) {
    LONG mode = openKind;
    // The two kinds overlap STGM values: 1 would mean STGM_WRITE if passed on. So 0 becomes
    // STGM_CREATE and 1 becomes 0, while other kinds go through unchanged.
    if (openKind == kCreateNewUserDictionary) mode = STGM_CREATE;
    if (openKind == kOpenExistingUserDictionary) mode = 0;
    ComPtr<UDFileEJROT> table = make_com<UDFileEJROT>();
    BStr name(fileName);
    ComPtr<IUnknown> object;
    HRESULT hr = table->GetFileObject(name.get(), mode, object.put());
    if (FAILED(hr)) throw HResultError(hr);
    return object.As<IDispatch>();
}
