// TranslationPreferencesRef: the holder through which programs and the engine
// read and write a translation style, with numbered lists and questions about
// a dictionary's kind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

class TranslationPreferencesRef {
  public:
    explicit TranslationPreferencesRef(IUnknown* object);

    IUnknown* Object() const { return object_.get(); }
    ITranslationPreferences2* Preferences() const { return preferences_.get(); }

    // Empty for a name that is not set. Throw E_NOINTERFACE without a
    // preferences interface, and the HRESULT of a failing call.
    std::u16string GetPreferenceOrEmpty(std::u16string_view name) const;
    void SetPreference(std::u16string_view name, std::u16string_view value) const;

    // Values under prefix0, prefix1 ... up to the first empty or unreadable one.
    std::vector<std::u16string> GetIndexedPreferenceList(std::u16string_view prefix) const;
    // Writes prefix0 .. prefix(n-1) and an empty end marker under prefix(n).
    void SetIndexedPreferenceList(std::u16string_view prefix,
                                  const std::vector<std::u16string>& list) const;
    std::vector<std::u16string> GetDictionaryList() const;
    void SetDictionaryList(const std::vector<std::u16string>& list) const;
    std::vector<std::u16string> GetUserDictionaryList() const;
    std::vector<std::u16string> GetTMADictionaryList() const;

    // False without a preferences interface; a failing call throws its HRESULT.
    bool IsSystemDictionaryName(std::u16string_view name) const;
    bool IsSystemDictionaryName(std::string_view ansiName) const;
    bool IsTechnicalDictionaryName(std::u16string_view name) const;
    bool IsUserDictionaryName(std::u16string_view name) const;
    bool IsTMADictionaryName(std::u16string_view name) const;
    bool IsTMADictionaryName(std::string_view ansiName) const;
    bool IsSEFDictionaryName(std::u16string_view name) const;
    bool IsPreEditDictionaryName(std::u16string_view name) const;
    bool IsPostEditDictionaryName(std::u16string_view name) const;

  private:
    using KindQuestion = HRESULT (ITranslationPreferences2::*)(BSTR, LONG*);
    bool Ask(KindQuestion question, std::u16string_view name) const;
    std::vector<std::u16string> DictionariesOfKind(KindQuestion question) const;

    ComPtr<IUnknown> object_;
    ComPtr<ITranslationPreferences2> preferences_;
};

// The same on a preferences object given as IUnknown, with ANSI names.
std::vector<std::string> GetDictionaryListFromPreferences(IUnknown* object);
std::vector<std::string> GetUserDictionaryListFromPreferences(IUnknown* object);
std::vector<std::string> GetTMADictionaryListFromPreferences(IUnknown* object);
bool IsSystemDictionaryNameInPreferences(IUnknown* object, std::string_view ansiName);
bool IsTMADictionaryNameInPreferences(IUnknown* object, std::string_view ansiName);
