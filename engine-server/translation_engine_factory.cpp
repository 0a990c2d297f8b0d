/*
 * Creates a new TranslationEngine for each successful request and turns LockServer calls into
 * module locks.
 */
#include "engine-server/translation_engine_factory.h"

#include <new>

#include "engine-server/server_module.h"
#include "engine-server/translation_engine.h"

HRESULT TranslationEngineFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid,
                                                 void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    // Exceptions must not cross the COM boundary, so they become result codes.
    try {
        ComPtr<TranslationEngine> engine = make_com<TranslationEngine>();
        // The local ComPtr gives up its reference on return, so an engine lacking the requested
        // interface is destroyed here.
        return engine->QueryInterface(riid, ppvObject);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT TranslationEngineFactory::LockServer(BOOL fLock) {
    if (fLock)
        ServerModule::Lock();
    else
        ServerModule::Unlock();
    return S_OK;
}
