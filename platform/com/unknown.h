// IUnknown: the root of every interface of the system.
#pragma once

#include "platform/com/guid.h"
#include "platform/win32/errors.h"

#define STDMETHODCALLTYPE
#define STDMETHOD(name) virtual HRESULT name
#define STDMETHOD_(type, name) virtual type name

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    ~IUnknown() = default;
};

// Lets templates find the IID of an interface: each interface declares
// `static constexpr const IID& iid = IID_Xxx;`.
template <class T>
inline const IID& iid_of() {
    return T::iid;
}
template <>
inline const IID& iid_of<IUnknown>() {
    return IID_IUnknown;
}
