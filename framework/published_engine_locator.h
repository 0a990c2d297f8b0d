// Our engine locator: lists the engines that the engine servers publish below
// HKEY_LOCAL_MACHINE\Software\Zentrovia\ZTPro\TranslationEngines\<engine name> (values
// "SourceLanguage", "TranslationLanguage" and the engine's ProgID "TranslationEngine"); each
// specification comes from a started engine. An engine is one version, so its name lists one
// specification.
#pragma once

#include "framework/engine_locator.h"
#include "platform/com/comobject.h"
#include "platform/com/no_dispatch_object.h"

// {8E2D4A61-3B7C-4F19-A0D5-6C1E9B72F834}
inline constexpr CLSID CLSID_PublishedEngineLocator{
    0x8E2D4A61, 0x3B7C, 0x4F19, {0xA0, 0xD5, 0x6C, 0x1E, 0x9B, 0x72, 0xF8, 0x34}};

class PublishedEngineLocator final : public NoDispatchObject<ITranslationEngineLocator> {
  public:
    // Pairs "<source> to <translation>" in publishing order, each once.
    HRESULT GetLanguagePairs(BYTE flag, VARIANT* pairs) override;
    HRESULT UnusedSlot1() override { return E_NOTIMPL; }
    HRESULT UnusedSlot2() override { return E_NOTIMPL; }
    HRESULT UnusedSlot3() override { return E_NOTIMPL; }
    HRESULT GetEngineNames(BSTR pair, BYTE flag, VARIANT* names) override;
    // The specifications of the engines that start; the others are left out.
    HRESULT GetEngineSpecs(BYTE flag, VARIANT* specifications) override;
    HRESULT UnusedSlot4() override { return E_NOTIMPL; }
    HRESULT GetEngineSpecsByName(BSTR engineName, VARIANT* specifications) override;
    // An engine that is published but does not start gives its failing HRESULT.
    HRESULT GetEngineSpec(BSTR engineName, IDispatch** specification) override;
};

// Registers the locator under its ProgID and serves it from this process while the object
// lives.
class EngineLocatorRegistration {
  public:
    EngineLocatorRegistration();
    ~EngineLocatorRegistration();
    EngineLocatorRegistration(const EngineLocatorRegistration&) = delete;
    EngineLocatorRegistration& operator=(const EngineLocatorRegistration&) = delete;

  private:
    DWORD cookie_ = 0;
};
