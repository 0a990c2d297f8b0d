// The engine locator: the outside component that lists the installed translation engines, its
// interface, and the holder through which programs call it. A holder is made for each lookup and
// released after it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/engine_spec_ref.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

inline constexpr IID IID_ITranslationEngineLocator = EngineFamilyIID(0x7E);
inline constexpr char16_t kEngineLocatorProgID[] = u"ZPTranslationEngineLocator.Locator";

// Every caller passes the one-byte flag as true. String lists and object lists are VARIANTs as
// framework/variant_lists.h reads them.
struct ITranslationEngineLocator : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_ITranslationEngineLocator;

    virtual HRESULT GetLanguagePairs(BYTE flag, VARIANT* pairs) = 0;
    // Three slots the programs never call.
    virtual HRESULT UnusedSlot1() = 0;
    virtual HRESULT UnusedSlot2() = 0;
    virtual HRESULT UnusedSlot3() = 0;
    virtual HRESULT GetEngineNames(BSTR pair, BYTE flag, VARIANT* names) = 0;
    virtual HRESULT GetEngineSpecs(BYTE flag, VARIANT* specifications) = 0;
    // A slot the programs never call.
    virtual HRESULT UnusedSlot4() = 0;
    virtual HRESULT GetEngineSpecsByName(BSTR engineName, VARIANT* specifications) = 0;
    // Null when the engine is not installed.
    virtual HRESULT GetEngineSpec(BSTR engineName, IDispatch** specification) = 0;

  protected:
    ~ITranslationEngineLocator() = default;
};

class TranslationEngineLocator {
  public:
    // Creates the locator by its ProgID; TranslationEngineLocatorCreationError when that fails.
    TranslationEngineLocator();

    // Names are narrow (ANSI code page). Failed HRESULTs are thrown as HResultError; an empty
    // list or a missing specification is no error.
    std::vector<std::string> GetLanguagePairs() const;
    std::vector<std::string> GetEngineNames(std::string_view pair) const;
    std::vector<TranslationEngineSpecRef> GetEngineSpecs() const;
    std::vector<TranslationEngineSpecRef> GetEngineSpecsByName(std::string_view engineName) const;
    TranslationEngineSpecRef GetEngineSpec(std::string_view engineName) const;

  private:
    ITranslationEngineLocator& Locator() const;

    ComPtr<IDispatch> object_;
    ComPtr<ITranslationEngineLocator> locator_;
};
