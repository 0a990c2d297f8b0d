/*
 * Carries the calls of IPersistStream between two processes. On the caller's side
 * PersistStreamFacet packs the arguments into VARIANTs and sends them under a method name; on the
 * object's side the stub registered under that name checks them, calls the real object and fills
 * the out arguments. Load and Save run there against a temporary memory stream, whose bytes travel
 * as one array. The names, argument order and types in the facet must therefore agree with those
 * in the stubs and the registration table.
 */
#include "framework/persist_stream_remoting.h"

#include <algorithm>
#include <mutex>

#include "platform/com/guid.h"
#include "platform/com/hresult_error.h"
#include "platform/com/memstream.h"
#include "platform/com/remote_object.h"
#include "platform/com/safearray.h"

// A stream is no automation object (Read and Write take raw memory), so it crosses as its
// bytes: Save's as what the object wrote into a stream of its own process, Load's as the bytes
// from the caller's position to the end; the caller's stream is then left where the object
// stopped reading, as a Load in the caller's process would leave it. These calls are the bus
// methods of the interface:
//   GetClassID(out VARIANT text), IsDirty(), Load(in bytes, out UI4 read),
//   Save(in I4 clearDirty, out VARIANT bytes), GetSizeMax(out UI8 size).

namespace {

using com::ArgDirection;

constexpr VARTYPE kBytes = VT_ARRAY | VT_UI1;

// The stream's bytes from its position to its end, as a byte array.
Variant ReadRest(IStream* stream) {
    // A seek by zero from the current position moves nothing and just reports where the stream
    // stands.
    ULARGE_INTEGER position{};
    check_hr(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position));
    STATSTG stat{};
    // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed here.
    check_hr(stream->Stat(&stat, STATFLAG_NONAME));
    // A position beyond the end counts as nothing left, since the unsigned subtraction would
    // otherwise wrap to a huge size.
    const ULONGLONG rest =
        stat.cbSize.QuadPart > position.QuadPart ? stat.cbSize.QuadPart - position.QuadPart : 0;
    // The limit is checked before anything is allocated and before the size is narrowed to ULONG.
    if (rest > com::kLongestPayload) throw HResultError(com::kMessageTooLarge);
    Variant bytes;
    bytes.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(rest));
    if (!bytes.parray) throw HResultError(E_OUTOFMEMORY);
    // The type is set once the array exists, so the Variant does not claim an array it failed to
    // get.
    bytes.vt = kBytes;
    void* data = nullptr;
    check_hr(SafeArrayAccessData(bytes.parray, &data));
    ULONG done = 0;
    HRESULT hr = S_OK;
    // Read may deliver fewer bytes than asked for, so it is repeated until the array is full.
    while (done < rest) {
        ULONG read = 0;
        hr = stream->Read(static_cast<BYTE*>(data) + done, static_cast<ULONG>(rest) - done, &read);
        if (FAILED(hr)) break;
        if (read == 0) {
            hr = STG_E_READFAULT;  // shorter than it said
            break;
        }
        done += read;
    }
    // The failure is thrown after the array is unlocked, because a locked array cannot be
    // destroyed.
    SafeArrayUnaccessData(bytes.parray);
    check_hr(hr);
    return bytes;
}

// Writes a byte array at the stream's position.
void WriteAll(IStream* stream, const VARIANT& bytes) {
    if (bytes.vt != kBytes || !bytes.parray) throw HResultError(DISP_E_TYPEMISMATCH);
    // The length comes from the first bound, which is the whole length for the one-dimensional
    // vectors that ReadRest builds.
    const ULONG size = bytes.parray->rgsabound[0].cElements;
    void* data = nullptr;
    check_hr(SafeArrayAccessData(bytes.parray, &data));
    ULONG done = 0;
    HRESULT hr = S_OK;
    while (done < size) {
        ULONG written = 0;
        hr = stream->Write(static_cast<const BYTE*>(data) + done, size - done, &written);
        if (FAILED(hr)) break;
        // A Write that succeeds without taking a byte would keep this loop running forever, so it
        // is turned into an error.
        if (written == 0) {
            hr = STG_E_WRITEFAULT;
            break;
        }
        done += written;
    }
    SafeArrayUnaccessData(bytes.parray);
    check_hr(hr);
}

// TRUE makes the stream free its memory with its last release, so the ComPtr is all that has to be
// kept.
ComPtr<IStream> NewMemoryStream() {
    ComPtr<IStream> memory;
    check_hr(CreateStreamOnHGlobal(nullptr, TRUE, memory.put()));
    return memory;
}

void Rewind(IStream* stream) { check_hr(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr)); }

// The result owns nothing: it points at a variable of the caller, which must outlive the call and
// be of the given type.
VARIANT ByReference(VARTYPE type, void* where) {
    VARIANT reference{};
    reference.vt = VT_BYREF | type;
    reference.byref = where;
    return reference;
}

// The caller's side.
class PersistStreamFacet final : public com::RemoteFacet<IPersistStream> {
  public:
    using FacetInterface = IPersistStream;
    using RemoteFacet::RemoteFacet;

    // A CLSID is no automation type, so it crosses as text in a VARIANT and is parsed back here.
    HRESULT GetClassID(CLSID* classID) override {
        if (!classID) return E_POINTER;
        Variant text;
        VARIANT args[] = {ByReference(VT_VARIANT, &text)};
        const ArgDirection directions[] = {ArgDirection::Out};
        const HRESULT hr = Call("GetClassID", args, directions, 1);
        if (FAILED(hr)) return hr;
        if (text.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
        return CLSIDFromString(text.bstrVal, classID);
    }
    // The HRESULT is itself the answer, S_OK for changed and S_FALSE for unchanged, so it must be
    // passed on as it is.
    HRESULT IsDirty() override { return Call("IsDirty", nullptr, nullptr, 0); }
    HRESULT Load(IStream* stream) override {
        if (!stream) return E_POINTER;
        try {
            ULARGE_INTEGER start{};
            // The start has to be noted first, because ReadRest leaves the stream at its end.
            check_hr(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &start));
            const Variant bytes = ReadRest(stream);
            ULONG read = 0;
            // The array entry is a plain copy that shares the SAFEARRAY; the bytes variable stays
            // its owner and outlives the call.
            VARIANT args[] = {bytes, ByReference(VT_UI4, &read)};
            const ArgDirection directions[] = {ArgDirection::In, ArgDirection::Out};
            const HRESULT hr = Call("Load", args, directions, 2);
            LARGE_INTEGER after{};
            // The count from the other process is capped at the number of bytes sent. With a start
            // of 100, 40 bytes sent and 25 read, the stream ends up at 125; if the call fails
            // before the count is set, it goes back to 100.
            after.QuadPart = static_cast<LONGLONG>(
                start.QuadPart + std::min<ULONGLONG>(read, bytes.parray->rgsabound[0].cElements));
            check_hr(stream->Seek(after, STREAM_SEEK_SET, nullptr));
            return hr;
        } catch (const HResultError& error) {
            return error.Hr();
        }
    }
    HRESULT Save(IStream* stream, BOOL clearDirty) override {
        if (!stream) return E_POINTER;
        try {
            Variant bytes;
            VARIANT clear{};
            clear.vt = VT_I4;
            clear.lVal = clearDirty;
            VARIANT args[] = {clear, ByReference(VT_VARIANT, &bytes)};
            const ArgDirection directions[] = {ArgDirection::In, ArgDirection::Out};
            const HRESULT hr = Call("Save", args, directions, 2);
            if (FAILED(hr)) return hr;
            // The caller's stream is written after the remote Save has succeeded, so a failed one
            // leaves it untouched.
            WriteAll(stream, bytes);
            return hr;
        } catch (const HResultError& error) {
            return error.Hr();
        }
    }
    HRESULT GetSizeMax(ULARGE_INTEGER* size) override {
        if (!size) return E_POINTER;
        ULONGLONG value = 0;
        VARIANT args[] = {ByReference(VT_UI8, &value)};
        const ArgDirection directions[] = {ArgDirection::Out};
        const HRESULT hr = Call("GetSizeMax", args, directions, 1);
        // On failure the caller's variable keeps its value.
        if (SUCCEEDED(hr)) size->QuadPart = value;
        return hr;
    }

  private:
    HRESULT Call(const char* name, const VARIANT* args, const ArgDirection* directions,
                 std::size_t count) {
        return com::RemoteCall(Target(), IID_IPersistStream, name, args, directions, count);
    }
};

// The object's side: `object` is its IPersistStream.
IPersistStream* Persist(IUnknown* object) { return reinterpret_cast<IPersistStream*>(object); }

// The count is compared first, which keeps the index below inside the array. Types must match
// exactly, by-reference bit included; nothing is converted.
HRESULT CheckArgs(const VARIANT* args, std::size_t count, std::initializer_list<VARTYPE> expected) {
    if (count != expected.size()) return DISP_E_BADPARAMCOUNT;
    std::size_t i = 0;
    for (VARTYPE type : expected)
        if (args[i++].vt != type) return DISP_E_TYPEMISMATCH;
    return S_OK;
}

HRESULT GetClassIDStub(IUnknown* object, VARIANT* args, std::size_t count) {
    if (const HRESULT hr = CheckArgs(args, count, {VT_BYREF | VT_VARIANT}); FAILED(hr)) return hr;
    CLSID classID{};
    const HRESULT hr = Persist(object)->GetClassID(&classID);
    if (FAILED(hr)) return hr;
    *static_cast<Variant*>(args[0].pvarVal) = Variant(guid_to_u16string(classID));
    return hr;
}

HRESULT IsDirtyStub(IUnknown* object, VARIANT*, std::size_t count) {
    if (count != 0) return DISP_E_BADPARAMCOUNT;
    return Persist(object)->IsDirty();
}

HRESULT LoadStub(IUnknown* object, VARIANT* args, std::size_t count) {
    if (const HRESULT hr = CheckArgs(args, count, {kBytes, VT_BYREF | VT_UI4}); FAILED(hr))
        return hr;
    const ComPtr<IStream> memory = NewMemoryStream();
    WriteAll(memory.get(), args[0]);
    // Writing left the position at the end, where the object would find nothing to read.
    Rewind(memory.get());
    const HRESULT hr = Persist(object)->Load(memory.get());
    ULARGE_INTEGER read{};
    // The memory stream began at zero, so its position is the number of bytes the object read. It
    // is reported even when Load failed, which lets the caller's stream stop at the same place.
    check_hr(memory->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &read));
    *static_cast<ULONG*>(args[1].byref) = static_cast<ULONG>(read.QuadPart);
    return hr;
}

HRESULT SaveStub(IUnknown* object, VARIANT* args, std::size_t count) {
    if (const HRESULT hr = CheckArgs(args, count, {VT_I4, VT_BYREF | VT_VARIANT}); FAILED(hr))
        return hr;
    const ComPtr<IStream> memory = NewMemoryStream();
    const HRESULT hr = Persist(object)->Save(memory.get(), args[0].lVal);
    if (FAILED(hr)) return hr;
    // ReadRest starts at the current position, so without this step the saved bytes would come
    // back as an empty array.
    Rewind(memory.get());
    *static_cast<Variant*>(args[1].pvarVal) = ReadRest(memory.get());
    return hr;
}

HRESULT GetSizeMaxStub(IUnknown* object, VARIANT* args, std::size_t count) {
    if (const HRESULT hr = CheckArgs(args, count, {VT_BYREF | VT_UI8}); FAILED(hr)) return hr;
    ULARGE_INTEGER size{};
    const HRESULT hr = Persist(object)->GetSizeMax(&size);
    if (SUCCEEDED(hr)) *static_cast<ULONGLONG*>(args[0].byref) = size.QuadPart;
    return hr;
}

}  // namespace

void RegisterPersistStreamRemoting() {
    // Repeated calls, also from several threads, register the interface once.
    static std::once_flag registered;
    std::call_once(registered, [] {
        com::RegisterRemoteInterface(IID_IPersistStream, &com::MakeRemoteFacet<PersistStreamFacet>,
                                     false,
                                     {{"GetClassID", &GetClassIDStub},
                                      {"IsDirty", &IsDirtyStub},
                                      {"Load", &LoadStub},
                                      {"Save", &SaveStub},
                                      {"GetSizeMax", &GetSizeMaxStub}});
    });
}
