// Handing interface pointers between apartments of the process.
//
// A free-threaded object (one that answers IAgileObject, or one handed over
// from the multithreaded apartment) crosses as the same pointer. An object
// of a single-threaded apartment crosses as a proxy: each call is posted to
// the owner thread's queue and the caller waits, so the call runs on the
// owner thread when its message loop or a pumping wait lets it in.
//
// A proxy must know the signatures of the interface it forwards, so each
// interface that crosses apartments registers a small proxy class:
//
//   class FooProxy : public InterfaceProxy<IFoo> {
//     public:
//       using InterfaceProxy::InterfaceProxy;
//       HRESULT Bar(int x, int* out) override {
//           return Forward([&](IFoo* target) { return target->Bar(x, out); });
//       }
//   };
//   RegisterInterfaceProxy<IFoo, FooProxy>();
//
// IUnknown, IDispatch and IClassFactory proxies are built in. Interface
// pointers in arguments must be passed through ExportInterface/
// ImportInterface by the proxy (the built-in ones do so for VARIANT
// arguments and results). An object of a single-threaded apartment whose
// interface has no proxy cannot be marshalled: E_NOINTERFACE.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/com/apartment.h"
#include "platform/com/comobject.h"
#include "platform/com/objidl.h"

// {94EA2B94-E9CC-49E0-C0FF-EE64CA8F5B90}: the marker of a free-threaded object.
inline constexpr IID IID_IAgileObject{
    0x94EA2B94, 0xE9CC, 0x49E0, {0xC0, 0xFF, 0xEE, 0x64, 0xCA, 0x8F, 0x5B, 0x90}};

struct IAgileObject : IUnknown {
    static constexpr const IID& iid = IID_IAgileObject;

  protected:
    ~IAgileObject() = default;
};

// Destination contexts and marshal flags.
constexpr DWORD MSHCTX_LOCAL = 0;
constexpr DWORD MSHCTX_NOSHAREDMEM = 1;
constexpr DWORD MSHCTX_DIFFERENTMACHINE = 2;
constexpr DWORD MSHCTX_INPROC = 3;
constexpr DWORD MSHLFLAGS_NORMAL = 0;
constexpr DWORD MSHLFLAGS_TABLESTRONG = 1;
constexpr DWORD MSHLFLAGS_TABLEWEAK = 2;

// Writes a reference to the object into the stream. Only in-process
// contexts; NORMAL data is unmarshalled once, TABLESTRONG/TABLEWEAK data
// until CoReleaseMarshalData.
HRESULT CoMarshalInterface(IStream* stream, REFIID riid, IUnknown* object, DWORD destContext,
                           LPVOID destContextData, DWORD flags);
HRESULT CoUnmarshalInterface(IStream* stream, REFIID riid, LPVOID* ppv);
HRESULT CoReleaseMarshalData(IStream* stream);
// The pair for handing an interface to another thread of the process.
HRESULT CoMarshalInterThreadInterfaceInStream(REFIID riid, IUnknown* object, IStream** ppStm);
HRESULT CoGetInterfaceAndReleaseStream(IStream* stream, REFIID riid, LPVOID* ppv);

namespace com {

// True when the object says it may be called from any thread.
bool IsAgileObject(IUnknown* object);

// Called in the object's own apartment: a pointer for riid that any thread
// may use: the object itself when it is free-threaded or lives in the MTA,
// else a proxy into the calling thread's apartment. E_NOINTERFACE when the
// object lacks riid or riid has no proxy.
HRESULT ExportInterface(IUnknown* object, REFIID riid, void** ppv);
template <class T>
ComPtr<T> ExportInterface(IUnknown* object) {
    ComPtr<T> result;
    ExportInterface(object, iid_of<T>(), result.put_void());
    return result;
}
// Called where a pointer from ExportInterface is used: riid of it, or of
// the object behind a proxy when that object lives in the calling
// thread's own apartment.
HRESULT ImportInterface(IUnknown* exported, REFIID riid, void** ppv);

// An object of a single-threaded apartment as its proxies reach it. Its
// reference is dropped on the owner thread: when the last proxy goes, or
// when the apartment ends (later calls get RPC_E_DISCONNECTED).
class Stub;

// What a proxy forwards to.
class ProxyTarget {
  public:
    explicit ProxyTarget(std::shared_ptr<Stub> stub) : stub_(std::move(stub)) {}
    ProxyTarget(ProxyTarget&&) noexcept = default;
    ProxyTarget(const ProxyTarget&) = delete;
    ProxyTarget& operator=(const ProxyTarget&) = delete;
    ~ProxyTarget();

    const ApartmentPtr& Home() const;
    // Runs call(target) on the owner thread.
    HRESULT Call(const std::function<HRESULT(IUnknown*)>& call) const;
    // riid of the target, as a proxy (or the object when it is free-threaded).
    HRESULT Query(REFIID riid, void** ppv) const;
    // The target itself, for riid, when the calling thread is in its apartment.
    HRESULT Unwrap(REFIID riid, void** ppv) const;

  private:
    std::shared_ptr<Stub> stub_;
};

// {3C1F7B0E-5E4A-4A8B-9D61-2F7A0C9E4B11}: answered by every proxy.
inline constexpr IID IID_IApartmentProxy{
    0x3C1F7B0E, 0x5E4A, 0x4A8B, {0x9D, 0x61, 0x2F, 0x7A, 0x0C, 0x9E, 0x4B, 0x11}};

struct IApartmentProxy : IUnknown {
    static constexpr const IID& iid = IID_IApartmentProxy;
    virtual const ProxyTarget& Target() const = 0;

  protected:
    ~IApartmentProxy() = default;
};

template <class Interface>
using ProxyBase = std::conditional_t<std::is_same_v<Interface, IUnknown>,
                                     ComObject<IApartmentProxy, IAgileObject>,
                                     ComObject<Interface, IApartmentProxy, IAgileObject>>;

// The base of a hand-written proxy for one interface. Proxies are
// free-threaded; QueryInterface for other interfaces asks the target and
// gives further proxies; a proxy answers IUnknown with itself.
template <class Interface>
class InterfaceProxy : public ProxyBase<Interface> {
  public:
    explicit InterfaceProxy(ProxyTarget target) : target_(std::move(target)) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        HRESULT hr = ProxyBase<Interface>::QueryInterface(riid, ppv);
        if (hr != E_NOINTERFACE) return hr;
        return target_.Query(riid, ppv);
    }
    const ProxyTarget& Target() const override { return target_; }

  protected:
    // Runs f(target) on the owner thread; f returns an HRESULT.
    template <class F>
    HRESULT Forward(F&& f) const {
        return target_.Call([&](IUnknown* object) { return f(static_cast<Interface*>(object)); });
    }

    ProxyTarget target_;
};

using ProxyFactory = std::function<ComPtr<IUnknown>(ProxyTarget)>;
void RegisterProxyFactory(REFIID iid, ProxyFactory factory);

template <class Proxy>
ProxyFactory MakeProxyFactory() {
    return [](ProxyTarget target) {
        ComPtr<IUnknown> proxy;
        make_com<Proxy>(std::move(target))->QueryInterface(IID_IUnknown, proxy.put_void());
        return proxy;
    };
}

template <class Interface, class Proxy>
void RegisterInterfaceProxy() {
    RegisterProxyFactory(iid_of<Interface>(), MakeProxyFactory<Proxy>());
}

}  // namespace com
