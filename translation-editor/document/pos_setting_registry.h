// The engine's part-of-speech setting registry as the document uses it: the names a user may
// set, and the engine's adjustment of a sentence's settings.
#pragma once

#include <string>
#include <vector>

#include "framework/document-model/native_newlines.h"
#include "framework/translation_engine_interfaces.h"

// A VARIANT holding a one-dimensional SAFEARRAY copy of the strings. Throws HResultError.
void MakeBstrSafeArrayVariant(const std::vector<std::u16string>& strings, VARIANT* out);

class POSSettingRegistryRef {
  public:
    // Throws HResultError(E_NOINTERFACE) without the interface.
    explicit POSSettingRegistryRef(IUnknown* engine);
    // The names in the engine's order; E_INVALIDARG when the answer is no array of strings.
    std::vector<std::u16string> GetSettablePOSNames() const;
    IPOSSettingRegistry* Get() const { return registry_.get(); }

  private:
    ComPtr<IPOSSettingRegistry> registry_;
};

// The settings as the engine makes them consistent with the sentence; E_NOINTERFACE without a
// registry, E_INVALIDARG when the three answered arrays differ in length.
std::vector<POSSettingEntry> AdjustPOSesWithEngine(IPOSSettingRegistry* registry,
                                                   const std::u16string& text,
                                                   const std::vector<POSSettingEntry>& settings);
