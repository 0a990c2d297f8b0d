// A stand-in for the Japanese-to-English server's preference object in the
// tests: the shared preference object, with the engine's dictionary suffixes.
#pragma once

#include "Tarnic/Utils/ascii_case.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/bstr.h"
#include "platform/com/comobject.h"
#include "platform/com/no_dispatch_object.h"

namespace je_testing {

// Wraps another preference object and passes almost every call straight to it, so values, tags and
// change counts live in the inner object. Just three questions are answered here: whether a name
// is a system, technical or user dictionary, decided by how the name ends. The other name tests
// and the suffix list still come from the inner object. A clone is wrapped again, so copies answer
// those three questions in the same way.
class JEPreferences final : public NoDispatchObject<ITranslationPreferences2> {
  public:
    // Nearly every method calls through inner_ without a test, so the pointer given here must not
    // be null.
    explicit JEPreferences(ComPtr<ITranslationPreferences2> inner) : inner_(std::move(inner)) {}

    HRESULT get_Preference(BSTR n, BSTR* v) override { return inner_->get_Preference(n, v); }
    HRESULT put_Preference(BSTR n, BSTR v) override { return inner_->put_Preference(n, v); }
    HRESULT ClearPreference(BSTR n) override { return inner_->ClearPreference(n); }
    HRESULT ClearAllPreferences() override { return inner_->ClearAllPreferences(); }
    HRESULT get_PreferenceTags(VARIANT* t) override { return inner_->get_PreferenceTags(t); }
    HRESULT get_ChangeCount(UINT* c) override { return inner_->get_ChangeCount(c); }
    HRESULT IncrementChangeCount() override { return inner_->IncrementChangeCount(); }
    HRESULT Clone(IDispatch** copy) override {
        ComPtr<IDispatch> inner;
        // The inner object makes the copy, and *copy is written only once that has succeeded.
        // detach then hands the caller the new wrapper's reference.
        HRESULT hr = inner_->Clone(inner.put());
        if (FAILED(hr)) return hr;
        *copy = make_com<JEPreferences>(inner.As<ITranslationPreferences2>()).detach();
        return S_OK;
    }
    HRESULT MergeInPreferences(IDispatch* from) override {
        return inner_->MergeInPreferences(from);
    }
    HRESULT Validate(IDispatch* e) override { return inner_->Validate(e); }
    HRESULT ValidateDictionary(BSTR n, IDispatch* e) override {
        return inner_->ValidateDictionary(n, e);
    }
    HRESULT get_DictionarySuffixes(VARIANT* s) override {
        return inner_->get_DictionarySuffixes(s);
    }
    HRESULT IsSystemDictionaryName(BSTR n, LONG* v) override { return Suffix(n, u".SDJE", v); }
    HRESULT IsTechnicalDictionaryName(BSTR n, LONG* v) override { return Suffix(n, u".ZPTJE", v); }
    HRESULT IsUserDictionaryName(BSTR n, LONG* v) override { return Suffix(n, u".ZPUJE", v); }
    HRESULT IsTMADictionaryName(BSTR n, LONG* v) override {
        return inner_->IsTMADictionaryName(n, v);
    }
    HRESULT IsSEFDictionaryName(BSTR n, LONG* v) override {
        return inner_->IsSEFDictionaryName(n, v);
    }
    HRESULT IsPreEditDictionaryName(BSTR n, LONG* v) override {
        return inner_->IsPreEditDictionaryName(n, v);
    }
    HRESULT IsPostEditDictionaryName(BSTR n, LONG* v) override {
        return inner_->IsPostEditDictionaryName(n, v);
    }

  private:
    // The length is tested first because the subtraction is unsigned and would wrap for a name
    // shorter than the suffix. "main.sdje" has 9 characters and ".SDJE" has 5, so the last part
    // starts at 4 and matches whatever its ASCII case. The result is 1 or 0, and a mismatch still
    // returns S_OK.
    static HRESULT Suffix(BSTR name, std::u16string_view suffix, LONG* valid) {
        const std::u16string_view text = bstr_view(name);
        *valid = text.size() >= suffix.size() &&
                 EqualIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
        return S_OK;
    }
    ComPtr<ITranslationPreferences2> inner_;
};

}  // namespace je_testing
