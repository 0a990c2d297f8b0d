// Objects across processes over the session bus.
//
// An interface pointer that leaves the process becomes an entry of the
// process's export table, counted per peer that holds it, and reaches the
// peer as an object reference (the bus name of its process, its number).
// The peer makes a proxy: an identity object that answers QueryInterface
// and one facet per interface, each forwarding its calls over the bus. A
// reference that comes back to the process that owns it is the object
// itself again. When a peer leaves the bus, the references it held are
// released; when the owner leaves, calls through its proxies fail with
// RPC_E_DISCONNECTED.
//
// Calls arrive in the apartment of the object: an object exported from a
// single-threaded apartment runs its calls on that thread (through its
// queue), any other on a worker thread of the multithreaded apartment.
//
// IUnknown, IDispatch and IClassFactory cross by themselves; any other
// interface crosses once its description is registered (remote_interface.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/classfactory.h"
#include "platform/com/dispatch.h"
#include "platform/com/marshal.h"
#include "platform/com/moniker.h"
#include "platform/com/wire_value.h"

namespace com {

// One reference on an object of another process; released when dropped.
class RemoteReference {
  public:
    RemoteReference(std::string owner, std::uint64_t id) : owner_(std::move(owner)), id_(id) {}
    RemoteReference(const RemoteReference&) = delete;
    RemoteReference& operator=(const RemoteReference&) = delete;
    ~RemoteReference();

    const std::string& Owner() const { return owner_; }
    std::uint64_t Id() const { return id_; }
    std::string Path() const;

  private:
    std::string owner_;
    std::uint64_t id_;
};
using RemoteReferencePtr = std::shared_ptr<RemoteReference>;

// {6B1E2C40-7A35-4F0B-9E12-5C8D3A0F7E21}: answered by every proxy of an
// object in another process.
inline constexpr IID IID_IRemoteProxy{
    0x6B1E2C40, 0x7A35, 0x4F0B, {0x9E, 0x12, 0x5C, 0x8D, 0x3A, 0x0F, 0x7E, 0x21}};

struct IRemoteProxy : IUnknown {
    static constexpr const IID& iid = IID_IRemoteProxy;
    virtual const RemoteReferencePtr& Reference() const = 0;

  protected:
    ~IRemoteProxy() = default;
};

// Object references in messages ("(st)"), for the peer that receives the
// message or that sent it. A null pointer crosses as a null reference.
void WriteObjectReference(sd_bus_message* message, IUnknown* object, REFIID iid,
                          const std::string& peer);
ComPtr<IUnknown> ReadObjectReference(sd_bus_message* message, REFIID iid, const std::string& peer);

// The calls of proxies. RemoteCall passes the arguments of a method of a
// described interface; by-reference arguments receive the callee's values.
HRESULT RemoteQueryInterface(const RemoteReference& target, REFIID iid);
HRESULT RemoteGetIDsOfNames(const RemoteReference& target, REFIID iid, LPOLESTR* names, UINT count,
                            LCID lcid, DISPID* ids);
HRESULT RemoteInvoke(const RemoteReference& target, REFIID iid, DISPID member, WORD flags,
                     LCID lcid, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                     UINT* argError);
HRESULT RemoteCall(const RemoteReference& target, REFIID iid, const char* member,
                   const VARIANT* args, const ArgDirection* directions, std::size_t count);

// The class object of the process that holds the bus name (a local
// server), for riid. RPC_E_DISCONNECTED when no process holds it,
// CO_E_OBJNOTREG when its holder has no class object to give now.
HRESULT RemoteGetClassObject(const std::string& busName, REFCLSID clsid, REFIID riid, void** ppv);

// The object the process holding the bus name registered in its running
// object table under the display name. MK_E_UNAVAILABLE when it has none,
// RPC_E_DISCONNECTED when no process holds the name.
HRESULT RemoteGetRunningObject(const std::string& busName, std::u16string_view displayName,
                               IUnknown** object);

// The names under which the other processes of the session registered
// running objects (each process asked once); nothing when there is no bus.
std::vector<MonikerDescription> RemoteRunningObjectNames();

// A facet of a proxy: one interface of the remote object. IUnknown and
// interfaces it does not implement are asked of the proxy's identity.
template <class Interface>
class RemoteFacet : public ComObject<Interface, IAgileObject> {
  public:
    RemoteFacet(ComPtr<IUnknown> identity, RemoteReferencePtr target)
        : identity_(std::move(identity)), target_(std::move(target)) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (!IsEqualIID(riid, IID_IUnknown)) {
            HRESULT hr = ComObject<Interface, IAgileObject>::QueryInterface(riid, ppv);
            if (hr != E_NOINTERFACE) return hr;
        }
        return identity_->QueryInterface(riid, ppv);
    }

  protected:
    const RemoteReference& Target() const { return *target_; }

  private:
    ComPtr<IUnknown> identity_;
    RemoteReferencePtr target_;
};

// A facet of a dual interface: its IDispatch calls go to the same
// interface of the remote object.
template <class Interface>
class RemoteDispatchFacet : public RemoteFacet<Interface> {
  public:
    using RemoteFacet<Interface>::RemoteFacet;

    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count) return E_INVALIDARG;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return RemoteGetIDsOfNames(this->Target(), iid_of<Interface>(), names, count, lcid, ids);
    }
    HRESULT Invoke(DISPID member, REFIID, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override {
        return RemoteInvoke(this->Target(), iid_of<Interface>(), member, flags, lcid, params,
                            result, exception, argError);
    }
};

// Makes a facet class's object; the class names its interface as
// FacetInterface.
template <class Facet>
ComPtr<IUnknown> MakeRemoteFacet(ComPtr<IUnknown> identity, RemoteReferencePtr target) {
    ComPtr<IUnknown> facet;
    make_com<Facet>(std::move(identity), std::move(target))
        ->QueryInterface(iid_of<typename Facet::FacetInterface>(), facet.put_void());
    return facet;
}

// What a description registers for one interface: how to make its facet,
// and per method the stub that unpacks the arguments and calls the object.
using RemoteFacetFactory = ComPtr<IUnknown> (*)(ComPtr<IUnknown> identity,
                                                RemoteReferencePtr target);
using RemoteStub = HRESULT (*)(IUnknown* object, VARIANT* args, std::size_t count);
struct RemoteMethod {
    const char* name;
    RemoteStub stub;
};
// `dispatch` says the interface derives from IDispatch (its Invoke reaches
// the interface's own members).
void RegisterRemoteInterface(REFIID iid, RemoteFacetFactory facet, bool dispatch,
                             std::vector<RemoteMethod> methods);

// The calls other processes make on this process's tree start being
// served; throws BusError when there is no session bus.
void StartServingRemoteCalls();

// How long a call to another process may take before it fails with
// RPC_E_TIMEOUT. The default fits the longest synchronous request of the
// suite (long documents go through StartTranslation, whose calls return at
// once); a thread sets its own for the calls it makes while the object
// lives. A call that runs out of time is cancelled in the callee.
class RemoteCallTimeout {
  public:
    static constexpr std::chrono::milliseconds kDefault = std::chrono::minutes(5);

    explicit RemoteCallTimeout(std::chrono::milliseconds timeout);
    ~RemoteCallTimeout();
    RemoteCallTimeout(const RemoteCallTimeout&) = delete;
    RemoteCallTimeout& operator=(const RemoteCallTimeout&) = delete;

    // What calls of this thread get now.
    static std::chrono::milliseconds Current();

  private:
    std::chrono::milliseconds previous_;
};

}  // namespace com

// For a method running a call from another process: RPC_E_CALL_CANCELED once
// the caller gave up waiting or left the bus (the method should then stop
// and return), RPC_S_CALLPENDING while it waits, E_NOINTERFACE on a thread
// that runs no such call.
HRESULT CoTestCancel();
