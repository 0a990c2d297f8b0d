// The class object of TranslationEngine: one serves every client.
#pragma once

#include "platform/com/classfactory.h"
#include "platform/com/comobject.h"

class TranslationEngineFactory final : public ComObject<IClassFactory> {
  public:
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
    // Locks count as living objects: the server runs while one is held.
    HRESULT LockServer(BOOL fLock) override;
};
