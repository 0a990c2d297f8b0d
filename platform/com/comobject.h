// ComObject: reference counting and QueryInterface for objects implementing
// one or more interfaces.
//
//   class Dictionary : public ComObject<IDictionary, ISupportErrorInfo> { ... };
//   ComPtr<Dictionary> d = make_com<Dictionary>(args...);
//
// QueryInterface answers IUnknown, each listed interface, and the interfaces
// each one derives from when it names them as `using base_interface = X;`
// (IStream -> ISequentialStream). An object starts with one reference, owned
// by whoever created it; the last Release deletes it.
#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

#include "platform/com/comptr.h"
#include "platform/com/unknown.h"

template <class First, class... Rest>
class ComObject : public First, public Rest... {
  public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (!ppvObject) return E_POINTER;
        *ppvObject = find_interface(riid);
        if (!*ppvObject) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
        ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }

  protected:
    virtual ~ComObject() = default;

    // The interface pointer for riid without a new reference, or null.
    void* find_interface(REFIID riid) {
        void* found = match<First>(riid);
        ((found = found ? found : match<Rest>(riid)), ...);
        if (!found && IsEqualIID(riid, IID_IUnknown))
            found = static_cast<IUnknown*>(static_cast<First*>(this));
        return found;
    }

  private:
    template <class Interface, class Current = Interface>
    void* match(REFIID riid) {
        if constexpr (std::is_same_v<Current, IUnknown>) {
            return nullptr;
        } else {
            if (IsEqualIID(riid, iid_of<Current>()))
                return static_cast<Current*>(static_cast<Interface*>(this));
            if constexpr (requires { typename Current::base_interface; })
                return match<Interface, typename Current::base_interface>(riid);
            return nullptr;
        }
    }

    std::atomic<ULONG> refs_{1};
};

// Creates a COM object and hands its first reference to a ComPtr.
template <class T, class... Args>
ComPtr<T> make_com(Args&&... args) {
    ComPtr<T> object;
    object.attach(new T(std::forward<Args>(args)...));
    return object;
}
