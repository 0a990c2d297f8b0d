// Objects whose interfaces derive from IDispatch but are called through their interface
// tables only (sinks, sources, test fakes): every automation call answers E_NOTIMPL.
//
//   class FakeSink final : public NoDispatchObject<ITranslationSink> { ... };
#pragma once

#include "platform/com/comobject.h"
#include "platform/com/dispatch.h"

template <class... Interfaces>
class NoDispatchObject : public ComObject<Interfaces...> {
  public:
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
};
