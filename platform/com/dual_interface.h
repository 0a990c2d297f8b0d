// The IDispatch part of one dual interface of an object that has several:
// calls through that interface's IDispatch ask the object's table with that
// interface's IID, so equal DISPIDs of different interfaces do not collide.
//
//   class Engine : public ComObject<DualInterface<Engine, IFirst>,
//                                   DualInterface<Engine, ISecond>> {
//   public:
//       static const DispatchTable<Engine>& DispatchTableOf(REFIID iid) {
//           return DescribedDispatchTableOf<Engine, IFirst, ISecond>(iid);
//       }
//   };
#pragma once

#include "platform/com/dispatch_table.h"

template <class Derived, class Interface>
class DualInterface : public Interface {
  public:
    HRESULT GetTypeInfoCount(UINT* pctinfo) override {
        if (!pctinfo) return E_INVALIDARG;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo) *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                          DISPID* rgDispId) override {
        return Derived::DispatchTableOf(Interface::iid)
            .get_ids_of_names(riid, rgszNames, cNames, rgDispId);
    }
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override {
        return Derived::DispatchTableOf(Interface::iid)
            .Invoke(static_cast<Derived&>(*this), dispIdMember, riid, wFlags, pDispParams,
                    pVarResult, pExcepInfo, puArgErr);
    }

  protected:
    ~DualInterface() = default;
};
