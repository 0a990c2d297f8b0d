/*
 * Lets code in one apartment use an interface pointer that belongs to another. ExportInterface,
 * run in the owner's apartment, gives back either the pointer itself or a proxy whose ProxyTarget
 * shares a Stub; proxy calls travel through ProxyTarget::Call to the owner thread.
 * ImportInterface, run by the receiver, turns a proxy back into the direct pointer when the object
 * is at home there. The Co functions keep the exported pointer in a process-wide table and put
 * just its number in the stream. That table and the proxy factories are shared by all threads,
 * each behind its own mutex.
 */
#include "platform/com/marshal.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/com/classfactory.h"
#include "platform/com/dispatch.h"
#include "platform/com/memstream.h"

namespace com {

// Holds the one reference that proxies have to a single-threaded object. Proxies share the stub,
// while the apartment's shutdown callback refers to it weakly. home_ never changes and is read
// without the lock; mutex_ guards object_.
class Stub {
  public:
    Stub(ApartmentPtr home, ComPtr<IUnknown> object)
        : home_(std::move(home)), object_(std::move(object)) {}

    const ApartmentPtr& Home() const { return home_; }

    // The target, valid while the owner thread runs a call; null once
    // disconnected.
    IUnknown* Object() const {
        std::lock_guard lock(mutex_);
        return object_.get();
    }

    // Drops the reference; only on the owner thread.
    void Disconnect() {
        // Declared outside the inner block so that the final Release runs after the mutex is
        // freed; a destructor that led back to this stub would otherwise deadlock.
        ComPtr<IUnknown> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped = std::move(object_);
        }
    }

  private:
    const ApartmentPtr home_;
    mutable std::mutex mutex_;
    ComPtr<IUnknown> object_;
};

namespace {

// Maps an interface to the function that builds its proxy. The lookup is by exact IID, so a
// derived interface needs an entry of its own.
class ProxyFactories {
  public:
    ProxyFactories();

    void Add(REFIID iid, ProxyFactory factory) {
        std::lock_guard lock(mutex_);
        // A second registration for the same IID replaces the first; proxies already built are not
        // affected.
        factories_[iid] = std::move(factory);
    }
    ProxyFactory find(REFIID iid) const {
        std::lock_guard lock(mutex_);
        auto found = factories_.find(iid);
        // Returns a copy, so the factory runs without the lock. An unknown IID gives an empty
        // function, which ExportInterface reports as E_NOINTERFACE.
        return found == factories_.end() ? ProxyFactory{} : found->second;
    }

  private:
    mutable std::mutex mutex_;
    std::unordered_map<IID, ProxyFactory> factories_;
};

ProxyFactories& RegisteredProxyFactories() {
    // Never deleted, so threads and static destructors still running at process exit can use it.
    static ProxyFactories* factories = new ProxyFactories;
    return *factories;
}

// Has no methods to forward; it serves as a handle whose QueryInterface reaches the target's other
// interfaces.
class UnknownProxy : public InterfaceProxy<IUnknown> {
  public:
    using InterfaceProxy::InterfaceProxy;
};

// Interface pointers inside VARIANTs cross with the call: arguments are
// exported from the caller's apartment and imported into the target's,
// results the other way.
bool HoldsInterface(const VARIANT& v) {
    // A null pointer needs no conversion, and ExportInterface would refuse it with E_INVALIDARG.
    return (v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) && v.punkVal != nullptr;
}

REFIID InterfaceOf(const VARIANT& v) { return v.vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown; }

// Replaces the pointer in a VARIANT that does not own it; `keep` owns the new one.
HRESULT ConvertBorrowed(VARIANT& v, bool exporting, std::vector<ComPtr<IUnknown>>& keep) {
    if (!HoldsInterface(v)) return S_OK;
    ComPtr<IUnknown> converted;
    HRESULT hr = exporting ? ExportInterface(v.punkVal, InterfaceOf(v), converted.put_void())
                           : ImportInterface(v.punkVal, InterfaceOf(v), converted.put_void());
    if (FAILED(hr)) return hr;
    // The VARIANT gets a bare pointer, so `keep` must outlive every use of it. The old pointer is
    // not released, because the caller still owns it.
    v.punkVal = converted.get();
    keep.push_back(std::move(converted));
    return S_OK;
}

// Replaces the pointer in a VARIANT that owns it.
HRESULT ConvertOwned(VARIANT* v, bool exporting) {
    if (!v || !HoldsInterface(*v)) return S_OK;
    ComPtr<IUnknown> original;
    // Takes over the VARIANT's reference, so the old pointer is released on return whether or not
    // the conversion works, and the slot is free to be overwritten.
    original.attach(v->punkVal);
    HRESULT hr = exporting ? ExportInterface(original.get(), InterfaceOf(*v),
                                             reinterpret_cast<void**>(&v->punkVal))
                           : ImportInterface(original.get(), InterfaceOf(*v),
                                             reinterpret_cast<void**>(&v->punkVal));
    // The failed conversion left no usable pointer, so the type is cleared too and a later
    // VariantClear has nothing to release.
    if (FAILED(hr)) v->vt = VT_EMPTY;
    return hr;
}

class DispatchProxy : public InterfaceProxy<IDispatch> {
  public:
    using InterfaceProxy::InterfaceProxy;

    HRESULT GetTypeInfoCount(UINT* count) override {
        // Capturing by reference works here because the caller waits until the call has run on the
        // owner thread.
        return Forward([&](IDispatch* target) { return target->GetTypeInfoCount(count); });
    }
    // Type information objects are taken to be free-threaded.
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return Forward([&](IDispatch* target) { return target->GetTypeInfo(index, lcid, info); });
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                          DISPID* ids) override {
        return Forward([&](IDispatch* target) {
            return target->GetIDsOfNames(riid, names, count, lcid, ids);
        });
    }
    HRESULT Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override {
        // Works on a copy of the arguments so that the caller's array keeps its own pointers.
        // `exported` holds the converted ones until the whole call is over.
        std::vector<VARIANT> args;
        std::vector<ComPtr<IUnknown>> exported;
        if (params && params->rgvarg) {
            args.assign(params->rgvarg, params->rgvarg + params->cArgs);
            for (auto& arg : args)
                if (HRESULT hr = ConvertBorrowed(arg, true, exported); FAILED(hr)) return hr;
        }
        HRESULT hr = Forward([&](IDispatch* target) {
            // Local to the forwarded call, so these references are dropped on the owner thread,
            // after Invoke has finished with them.
            std::vector<ComPtr<IUnknown>> imported;
            DISPPARAMS forwarded{};
            if (params) {
                forwarded = *params;
                for (auto& arg : args)
                    if (HRESULT hr = ConvertBorrowed(arg, false, imported); FAILED(hr)) return hr;
                if (params->rgvarg) forwarded.rgvarg = args.data();
            }
            HRESULT invoked =
                target->Invoke(member, riid, lcid, flags, params ? &forwarded : nullptr, result,
                               exception, argError);
            // Still on the owner thread, as ExportInterface requires; the matching import below
            // runs back on the caller's thread.
            if (SUCCEEDED(invoked)) ConvertOwned(result, true);
            return invoked;
        });
        if (SUCCEEDED(hr)) ConvertOwned(result, false);
        return hr;
    }
};

class ClassFactoryProxy : public InterfaceProxy<IClassFactory> {
  public:
    using InterfaceProxy::InterfaceProxy;

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // Refused before crossing: an outer object and its aggregate would have to share an
        // apartment.
        if (outer) return CLASS_E_NOAGGREGATION;
        return Forward([&](IClassFactory* target) {
            ComPtr<IUnknown> created;
            HRESULT hr = target->CreateInstance(nullptr, riid, created.put_void());
            if (FAILED(hr)) return hr;
            // The new object belongs to the owner's apartment, so it must be exported before the
            // call returns. The caller gets a proxy, or the object itself when it is
            // free-threaded.
            return ExportInterface(created.get(), riid, ppv);
        });
    }
    HRESULT LockServer(BOOL lock) override {
        return Forward([&](IClassFactory* target) { return target->LockServer(lock); });
    }
};

ProxyFactories::ProxyFactories() {
    // Writes the map without the lock, since no other thread can reach the table until its
    // constructor has finished.
    auto add = [this](REFIID iid, ProxyFactory factory) { factories_[iid] = std::move(factory); };
    add(IID_IUnknown, MakeProxyFactory<UnknownProxy>());
    add(IID_IDispatch, MakeProxyFactory<DispatchProxy>());
    add(IID_IClassFactory, MakeProxyFactory<ClassFactoryProxy>());
}

// Marshal data in a stream: a tag and the number of an entry of the table.
constexpr std::uint32_t marshalTag = 0x494D545A;  // "ZTMI"
// The 16 bytes written to a stream. They carry no pointer, so they mean something only to the
// process whose table holds the entry.
struct MarshalData {
    std::uint32_t tag;
    std::uint32_t reserved;
    std::uint64_t id;
};

struct MarshalEntry {
    ComPtr<IUnknown> exported;
    DWORD flags;
};

// Keeps exported pointers alive between marshalling and unmarshalling. Numbers start at 1 and only
// grow, so a stale one finds nothing rather than a newer entry.
class MarshalTable {
  public:
    std::uint64_t Add(ComPtr<IUnknown> exported, DWORD flags) {
        std::lock_guard lock(mutex_);
        std::uint64_t id = nextId_++;
        entries_.emplace(id, MarshalEntry{std::move(exported), flags});
        return id;
    }
    // The exported pointer; NORMAL data is used up.
    ComPtr<IUnknown> Take(std::uint64_t id) {
        ComPtr<IUnknown> result;
        std::lock_guard lock(mutex_);
        auto found = entries_.find(id);
        if (found == entries_.end()) return result;
        // Copied before the erase, so the entry's reference is not the last one and no object is
        // destroyed under the lock.
        result = found->second.exported;
        if (found->second.flags == MSHLFLAGS_NORMAL) entries_.erase(found);
        return result;
    }
    bool Remove(std::uint64_t id) {
        // Declared before the lock and so destroyed after it: the Release, which may destroy a
        // proxy, happens with the mutex free.
        ComPtr<IUnknown> dropped;
        std::lock_guard lock(mutex_);
        auto found = entries_.find(id);
        if (found == entries_.end()) return false;
        dropped = std::move(found->second.exported);
        entries_.erase(found);
        return true;
    }

  private:
    std::mutex mutex_;
    std::unordered_map<std::uint64_t, MarshalEntry> entries_;
    std::uint64_t nextId_ = 1;
};

MarshalTable& MarshalledObjects() {
    static MarshalTable* table = new MarshalTable;
    return *table;
}

HRESULT ReadMarshalData(IStream* stream, std::uint64_t* id) {
    if (!stream) return E_INVALIDARG;
    MarshalData data{};
    ULONG read = 0;
    // Reads from the current position and moves it on, so data to be read again needs a seek back
    // first.
    HRESULT hr = stream->Read(&data, sizeof data, &read);
    if (FAILED(hr)) return hr;
    // A short read, say 12 of the 16 bytes, or a foreign tag is refused before the number is used.
    if (read != sizeof data || data.tag != marshalTag) return E_INVALIDARG;
    *id = data.id;
    return S_OK;
}

}  // namespace

void RegisterProxyFactory(REFIID iid, ProxyFactory factory) {
    RegisteredProxyFactories().Add(iid, std::move(factory));
}

// The answer to QueryInterface is the whole test; the pointer obtained is released at once. Null
// counts as not agile.
bool IsAgileObject(IUnknown* object) {
    ComPtr<IAgileObject> agile;
    return object && SUCCEEDED(object->QueryInterface(IID_IAgileObject, agile.put_void()));
}

HRESULT ExportInterface(IUnknown* object, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!object) return E_INVALIDARG;
    ComPtr<IUnknown> itf;
    HRESULT hr = object->QueryInterface(riid, itf.put_void());
    if (FAILED(hr)) return hr;
    ApartmentPtr apartment = CurrentApartment();
    // Proxies answer IAgileObject themselves, so exporting a proxy passes it on instead of
    // wrapping it in a second one.
    if (!apartment || !apartment->SingleThreaded() || IsAgileObject(object)) {
        *ppv = itf.detach();
        return S_OK;
    }
    ProxyFactory factory = RegisteredProxyFactories().find(riid);
    if (!factory) return E_NOINTERFACE;
    auto stub = std::make_shared<Stub>(apartment, std::move(itf));
    // With a strong reference here, the apartment's shutdown list would keep the stub alive. The
    // stub's address is the key that ~ProxyTarget later uses to cancel the callback.
    std::weak_ptr<Stub> weak = stub;
    if (!apartment->OnShutdown(stub.get(), [weak] {
            if (auto live = weak.lock()) live->Disconnect();
        }))
        return RPC_E_DISCONNECTED;
    // From here the proxy's ProxyTarget looks after the stub, and destroying the proxy starts the
    // clean-up.
    ComPtr<IUnknown> proxy = factory(ProxyTarget(std::move(stub)));
    return proxy->QueryInterface(riid, ppv);
}

HRESULT ImportInterface(IUnknown* exported, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!exported) return E_INVALIDARG;
    ComPtr<IApartmentProxy> proxy;
    // Only a proxy answers this IID; other pointers go straight to the plain query at the end.
    if (SUCCEEDED(exported->QueryInterface(IID_IApartmentProxy, proxy.put_void()))) {
        const ProxyTarget& target = proxy->Target();
        // At home the caller gets the object itself, so its calls skip the queue. Elsewhere, or
        // once the apartment has ended, it keeps working through the proxy.
        if (target.Home()->Alive() && target.Home()->IsCurrentThreadInside())
            return target.Unwrap(riid, ppv);
    }
    return exported->QueryInterface(riid, ppv);
}

ProxyTarget::~ProxyTarget() {
    // A moved-from target has no stub; only the final holder cleans up.
    if (!stub_) return;
    const ApartmentPtr& home = stub_->Home();
    // The last Release of a proxy may come on any thread, but the object must be let go on its
    // owner's, hence the post. The captured copy keeps the stub, and so its address as a key,
    // valid until the callback is cancelled.
    ApartmentPost(home, [stub = stub_] {
        stub->Home()->CancelOnShutdown(stub.get());
        stub->Disconnect();
    });
}

const ApartmentPtr& ProxyTarget::Home() const { return stub_->Home(); }

HRESULT ProxyTarget::Call(const std::function<HRESULT(IUnknown*)>& call) const {
    return ApartmentCall(stub_->Home(), [&]() -> HRESULT {
        // Read on the owner thread rather than before the hand-over, because the stub may be
        // disconnected while the call waits in the queue.
        IUnknown* object = stub_->Object();
        if (!object) return RPC_E_DISCONNECTED;
        return call(object);
    });
}

HRESULT ProxyTarget::Query(REFIID riid, void** ppv) const {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // The export runs inside the call, in the object's own apartment. A single-threaded object
    // gets a separate stub and proxy for each query.
    return Call([&](IUnknown* object) { return ExportInterface(object, riid, ppv); });
}

HRESULT ProxyTarget::Unwrap(REFIID riid, void** ppv) const {
    // Nothing is posted, so the caller must already be in the home apartment; ImportInterface
    // checks that first.
    IUnknown* object = stub_->Object();
    if (!object) return RPC_E_DISCONNECTED;
    return object->QueryInterface(riid, ppv);
}

}  // namespace com

HRESULT CoMarshalInterface(IStream* stream, REFIID riid, IUnknown* object, DWORD destContext,
                           LPVOID, DWORD flags) {
    if (!stream || !object) return E_INVALIDARG;
    if (destContext == MSHCTX_DIFFERENTMACHINE) return CO_E_NOT_SUPPORTED;
    // The valid flags are 0 to 2; a value of 3 is refused.
    if (flags > MSHLFLAGS_TABLEWEAK) return E_INVALIDARG;
    if (!com::CurrentApartment()) return CO_E_NOTINITIALIZED;
    ComPtr<IUnknown> exported;
    HRESULT hr = com::ExportInterface(object, riid, exported.put_void());
    if (FAILED(hr)) return hr;
    auto& table = com::MarshalledObjects();
    // The entry comes before the write because its number is part of the data.
    com::MarshalData data{com::marshalTag, 0, table.Add(std::move(exported), flags)};
    ULONG written = 0;
    hr = stream->Write(&data, sizeof data, &written);
    if (FAILED(hr) || written != sizeof data) {
        // Without this the table would hold a reference whose number no stream carries.
        table.Remove(data.id);
        return FAILED(hr) ? hr : STG_E_MEDIUMFULL;
    }
    return S_OK;
}

HRESULT CoUnmarshalInterface(IStream* stream, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!com::CurrentApartment()) return CO_E_NOTINITIALIZED;
    std::uint64_t id = 0;
    HRESULT hr = com::ReadMarshalData(stream, &id);
    if (FAILED(hr)) return hr;
    // NORMAL data is used up here, even if the import below then fails; a second attempt gets
    // CO_E_OBJNOTCONNECTED.
    ComPtr<IUnknown> exported = com::MarshalledObjects().Take(id);
    if (!exported) return CO_E_OBJNOTCONNECTED;
    return com::ImportInterface(exported.get(), riid, ppv);
}

HRESULT CoReleaseMarshalData(IStream* stream) {
    std::uint64_t id = 0;
    HRESULT hr = com::ReadMarshalData(stream, &id);
    if (FAILED(hr)) return hr;
    // Also drops NORMAL data that was never unmarshalled; once that has been unmarshalled, its
    // entry is gone and this reports CO_E_OBJNOTCONNECTED.
    return com::MarshalledObjects().Remove(id) ? S_OK : CO_E_OBJNOTCONNECTED;
}

HRESULT CoMarshalInterThreadInterfaceInStream(REFIID riid, IUnknown* object, IStream** ppStm) {
    if (!ppStm) return E_INVALIDARG;
    *ppStm = nullptr;
    ComPtr<IStream> stream;
    HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
    if (FAILED(hr)) return hr;
    hr = CoMarshalInterface(stream.get(), riid, object, MSHCTX_INPROC, nullptr, MSHLFLAGS_NORMAL);
    if (FAILED(hr)) return hr;
    // Writing left the position at 16, so the stream is rewound for the receiver to read from the
    // start.
    LARGE_INTEGER start{};
    hr = stream->Seek(start, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr)) return hr;
    *ppStm = stream.detach();
    return S_OK;
}

HRESULT CoGetInterfaceAndReleaseStream(IStream* stream, REFIID riid, LPVOID* ppv) {
    if (!stream) return E_INVALIDARG;
    HRESULT hr = CoUnmarshalInterface(stream, riid, ppv);
    // The stream is released even when unmarshalling failed, so the caller must not use its
    // reference again.
    stream->Release();
    return hr;
}
