// TranslationEngineSpecRef: the programs' handle on one engine specification object, which
// names an engine, its versions, its language pair and its companion programs, and starts it.
#pragma once

#include <string>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

class TranslationEngineSpecRef {
  public:
    TranslationEngineSpecRef() = default;
    // Keeps the object and asks it for ITranslationEngineSpecification (empty when it has none).
    explicit TranslationEngineSpecRef(IDispatch* specification);

    // True when the specification interface is there, so the getters can be called.
    explicit operator bool() const { return spec_ != nullptr; }
    // No object at all: the result of a failed lookup.
    bool IsEmpty() const { return !object_; }
    IDispatch* GetDispatch() const { return object_.get(); }

    // Each getter throws HResultError: E_NOINTERFACE without the specification interface, else
    // the failing HRESULT of the property. A property that gives no string reads as empty.
    // The plain forms are narrow (ANSI code page), the W forms wide.
    std::string GetFullName() const;
    std::u16string GetFullNameW() const;
    std::u16string GetVersionIndependentFullName() const;
    std::string GetMajorVersionName() const;
    std::u16string GetMajorVersionNameW() const;
    std::string GetDetailedVersionInfo() const;
    std::u16string GetDetailedVersionInfoW() const;
    std::string GetLanguagePair() const;
    std::u16string GetLanguagePairW() const;
    std::string GetSourceLanguage() const;
    std::u16string GetSourceLanguageW() const;
    std::string GetTargetLanguage() const;
    std::u16string GetTargetLanguageW() const;
    std::string GetPreferencesEditorProgID() const;
    std::string GetDictionaryBrowserProgID() const;
    std::string GetUserDictionaryEditorProgID() const;
    std::string GetTMAEditorProgID() const;
    std::string GetFuzzyMatchEditorProgID() const;
    // A new engine object for the caller; null when the specification gives none.
    ComPtr<IDispatch> GetRemoteTranslationEngine() const;

  private:
    using Property = HRESULT (ITranslationEngineSpecification::*)(BSTR*);
    std::u16string Wide(Property property) const;
    std::string Narrow(Property property) const;
    ITranslationEngineSpecification& Spec() const;

    ComPtr<IDispatch> object_;
    ComPtr<ITranslationEngineSpecification> spec_;
};

// The wide source or target language of the engine's own specification; E_NOINTERFACE without
// an engine.
std::u16string GetEngineSourceLanguage(ITranslationEngine3* engine);
std::u16string GetEngineTargetLanguage(ITranslationEngine3* engine);
