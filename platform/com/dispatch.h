// IDispatch: late-bound calls by name and DISPID, and IEnumVARIANT.
#pragma once

#include "platform/com/variant.h"

// {00020400-0000-0000-C000-000000000046}
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00020404-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumVARIANT{0x00020404, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
// Names an argument, not a member: a property put passes its new value as a named argument with
// this DISPID.
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_NEWENUM = -4;
constexpr DISPID DISPID_EVALUATE = -5;
constexpr DISPID DISPID_CONSTRUCTOR = -6;
constexpr DISPID DISPID_DESTRUCTOR = -7;
constexpr DISPID DISPID_COLLECT = -8;

// These are bits, and a caller may combine them in Invoke's wFlags: 0x1 | 0x2 = 0x3 asks for a
// method or a property get.
constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

struct DISPPARAMS {
    VARIANTARG* rgvarg;  // arguments in reverse order; named ones first
    DISPID* rgdispidNamedArgs;
    // Counts the named arguments too. Setting item(5) = x gives cArgs 2 and cNamedArgs 1, with x
    // in rgvarg[0] and 5 in rgvarg[1].
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    // The three strings pass to the caller of Invoke, who frees them.
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

struct ITypeInfo;

struct IDispatch : IUnknown {
    using base_interface = IUnknown;
    static constexpr const IID& iid = IID_IDispatch;

    // The order of the virtual methods is the binary interface: callers reach them by vtable slot,
    // so they must not be moved or added to.
    virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
    virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                  DISPID* rgDispId) = 0;
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                           DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                           UINT* puArgErr) = 0;

  protected:
    // Protected, so nobody can delete an object through the interface; its lifetime ends through
    // Release.
    ~IDispatch() = default;
};
using LPDISPATCH = IDispatch*;

// The enumerator behind a collection's _NewEnum (DISPID_NEWENUM).
struct IEnumVARIANT : IUnknown {
    using base_interface = IUnknown;
    static constexpr const IID& iid = IID_IEnumVARIANT;

    virtual HRESULT Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT** ppEnum) = 0;

  protected:
    ~IEnumVARIANT() = default;
};
