// Finding a translation engine by language pair or engine name. The engine servers publish
// themselves below HKEY_LOCAL_MACHINE\Software\Zentrovia\ZTPro\TranslationEngines\<engine name>
// (values "SourceLanguage", "TranslationLanguage" and the engine's ProgID "TranslationEngine");
// the specification comes from the engine object itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

class TranslationEngineSpecRef {
  public:
    TranslationEngineSpecRef() = default;
    // Asks the object for ITranslationEngineSpecification; empty when it has none.
    explicit TranslationEngineSpecRef(IUnknown* specification);

    explicit operator bool() const { return spec_ != nullptr; }

    // Each throws HResultError with a failing HRESULT, and E_NOINTERFACE for an empty reference.
    std::u16string GetVersionIndependentFullName() const;
    // Narrow, in the ANSI code page.
    std::string GetSourceLanguage() const;
    std::string GetTargetLanguage() const;

  private:
    ITranslationEngineSpecification& Spec() const;

    ComPtr<ITranslationEngineSpecification> spec_;
};

// The first published engine (in registry order) whose name, or whose pair "<source> to
// <translation>", equals the name exactly; empty when none does. A published engine that cannot
// be created throws TranslationEngineCreationError_CannotBeStarted with the HRESULT.
TranslationEngineSpecRef LocateTranslationEngine(std::string_view pairOrEngineName);

struct PublishedEngine {
    std::string name;  // the engine's full name, as published
    std::string pair;  // "<source> to <translation>"; empty when a language is missing
};
// The published engines in registry order.
std::vector<PublishedEngine> PublishedEngines();
