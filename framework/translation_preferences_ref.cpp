#include "framework/translation_preferences_ref.h"

#include "framework/hresult_throw.h"
#include "framework/preference_names.h"
#include "platform/win32/codepage.h"

namespace {

std::vector<std::string> ToAnsi(const std::vector<std::u16string>& list) {
    std::vector<std::string> result;
    result.reserve(list.size());
    for (const std::u16string& text : list) result.push_back(WideToAnsi(text));
    return result;
}

}  // namespace

TranslationPreferencesRef::TranslationPreferencesRef(IUnknown* object)
    : object_(object), preferences_(object_.As<ITranslationPreferences2>()) {}

std::u16string TranslationPreferencesRef::GetPreferenceOrEmpty(std::u16string_view name) const {
    if (!preferences_) throw HResultError(E_NOINTERFACE);
    BStr nameText(name), value;
    HRESULT hr = preferences_->get_Preference(nameText.get(), value.put());
    if (hr == E_INVALIDARG) return {};
    ThrowIfFailed(hr);
    return value.Str();
}

void TranslationPreferencesRef::SetPreference(std::u16string_view name,
                                              std::u16string_view value) const {
    if (!preferences_) throw HResultError(E_NOINTERFACE);
    BStr nameText(name), valueText(value);
    HRESULT hr = preferences_->put_Preference(nameText.get(), valueText.get());
    ThrowIfFailed(hr);
}

std::vector<std::u16string> TranslationPreferencesRef::GetIndexedPreferenceList(
    std::u16string_view prefix) const {
    std::vector<std::u16string> list;
    if (!preferences_) return list;
    try {
        for (std::size_t i = 0;; ++i) {
            std::u16string value = GetPreferenceOrEmpty(IndexedPreferenceName(prefix, i));
            if (value.empty()) break;
            list.push_back(std::move(value));
        }
    } catch (const HResultError&) {
        // An unreadable entry ends the list.
    }
    return list;
}

void TranslationPreferencesRef::SetIndexedPreferenceList(
    std::u16string_view prefix, const std::vector<std::u16string>& list) const {
    for (std::size_t i = 0; i < list.size(); ++i)
        SetPreference(IndexedPreferenceName(prefix, i), list[i]);
    SetPreference(IndexedPreferenceName(prefix, list.size()), u"");
}

std::vector<std::u16string> TranslationPreferencesRef::GetDictionaryList() const {
    return GetIndexedPreferenceList(kDictionaryListPrefix);
}

void TranslationPreferencesRef::SetDictionaryList(const std::vector<std::u16string>& list) const {
    SetIndexedPreferenceList(kDictionaryListPrefix, list);
}

std::vector<std::u16string> TranslationPreferencesRef::DictionariesOfKind(
    KindQuestion question) const {
    std::vector<std::u16string> result;
    for (std::u16string& name : GetDictionaryList())
        if (Ask(question, name)) result.push_back(std::move(name));
    return result;
}

std::vector<std::u16string> TranslationPreferencesRef::GetUserDictionaryList() const {
    return DictionariesOfKind(&ITranslationPreferences2::IsUserDictionaryName);
}

std::vector<std::u16string> TranslationPreferencesRef::GetTMADictionaryList() const {
    return DictionariesOfKind(&ITranslationPreferences2::IsTMADictionaryName);
}

bool TranslationPreferencesRef::Ask(KindQuestion question, std::u16string_view name) const {
    if (!preferences_) return false;
    BStr nameText(name);
    LONG valid = 0;
    HRESULT hr = (preferences_.get()->*question)(nameText.get(), &valid);
    ThrowIfFailed(hr);
    return valid != 0;
}

bool TranslationPreferencesRef::IsSystemDictionaryName(std::u16string_view name) const {
    return Ask(&ITranslationPreferences2::IsSystemDictionaryName, name);
}
bool TranslationPreferencesRef::IsSystemDictionaryName(std::string_view ansiName) const {
    return IsSystemDictionaryName(std::u16string_view(AnsiToWide(ansiName)));
}
bool TranslationPreferencesRef::IsTechnicalDictionaryName(std::u16string_view name) const {
    return Ask(&ITranslationPreferences2::IsTechnicalDictionaryName, name);
}
bool TranslationPreferencesRef::IsUserDictionaryName(std::u16string_view name) const {
    return Ask(&ITranslationPreferences2::IsUserDictionaryName, name);
}
bool TranslationPreferencesRef::IsTMADictionaryName(std::u16string_view name) const {
    return Ask(&ITranslationPreferences2::IsTMADictionaryName, name);
}
bool TranslationPreferencesRef::IsTMADictionaryName(std::string_view ansiName) const {
    return IsTMADictionaryName(std::u16string_view(AnsiToWide(ansiName)));
}
bool TranslationPreferencesRef::IsSEFDictionaryName(std::u16string_view name) const {
    return Ask(&ITranslationPreferences2::IsSEFDictionaryName, name);
}
bool TranslationPreferencesRef::IsPreEditDictionaryName(std::u16string_view name) const {
    return Ask(&ITranslationPreferences2::IsPreEditDictionaryName, name);
}
bool TranslationPreferencesRef::IsPostEditDictionaryName(std::u16string_view name) const {
    return Ask(&ITranslationPreferences2::IsPostEditDictionaryName, name);
}

std::vector<std::string> GetDictionaryListFromPreferences(IUnknown* object) {
    return ToAnsi(TranslationPreferencesRef(object).GetDictionaryList());
}

std::vector<std::string> GetUserDictionaryListFromPreferences(IUnknown* object) {
    return ToAnsi(TranslationPreferencesRef(object).GetUserDictionaryList());
}

std::vector<std::string> GetTMADictionaryListFromPreferences(IUnknown* object) {
    return ToAnsi(TranslationPreferencesRef(object).GetTMADictionaryList());
}

bool IsSystemDictionaryNameInPreferences(IUnknown* object, std::string_view ansiName) {
    return TranslationPreferencesRef(object).IsSystemDictionaryName(ansiName);
}

bool IsTMADictionaryNameInPreferences(IUnknown* object, std::string_view ansiName) {
    return TranslationPreferencesRef(object).IsTMADictionaryName(ansiName);
}
