/*
 * Turns a dictionary name into the text to show. The prefixes are stripped to ask the preferences
 * for the kind of the name, and the name service method paired with that kind then words it.
 * Fallback takes over when there is no service or no kind matches. Both routes read the current
 * language from UILanguageState, so the same name can give another text after a language change.
 */
#include "framework/dictionary_display_name.h"

#include <filesystem>

#include "framework/ansi_text.h"
#include "framework/common_prefs.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/bstr.h"

namespace {

constexpr std::u16string_view kFileURL = u"file:///";
constexpr std::u16string_view kBuiltIn = u"builtin://";

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The result is a view into text and must not outlive it.
std::u16string_view WithoutPrefix(std::u16string_view text, std::u16string_view prefix) {
    return StartsWith(text, prefix) ? text.substr(prefix.size()) : text;
}

std::u16string ByLanguage(std::u16string_view english, std::u16string_view japanese,
                          std::u16string_view spanish) {
    switch (UILanguageState::GetLanguage()) {
        case kUILanguageEnglish:
            return std::u16string(english);
        case kUILanguageJapanese:
            return std::u16string(japanese);
        default:
            return std::u16string(spanish);
    }
}

// Kinds are asked only for names with the built-in prefix, so a plain "user" comes back unchanged
// even if the preferences know it. A built-in name of none of the three kinds keeps its prefix.
std::u16string Fallback(const TranslationPreferencesRef& preferences, std::u16string_view name) {
    if (StartsWith(name, kFileURL)) return std::u16string(name.substr(kFileURL.size()));
    if (!StartsWith(name, kBuiltIn)) return std::u16string(name);
    const std::u16string_view rest = name.substr(kBuiltIn.size());
    if (preferences.IsSystemDictionaryName(rest))
        return std::filesystem::path(rest).stem().u16string();
    if (preferences.IsUserDictionaryName(rest))
        return ByLanguage(u"The User Dictionary", u"ユーザ辞書", u"El Diccionario de usuario");
    if (preferences.IsTMADictionaryName(rest))
        return ByLanguage(u"The TMA", u"事例文ファイル", u"El AMT");
    return std::u16string(name);
}

using KindQuestion = bool (TranslationPreferencesRef::*)(std::u16string_view) const;
using PrettyName = HRESULT (IDictionaryNameInfo::*)(BSTR, BSTR, BSTR*);

struct Kind {
    KindQuestion question;
    PrettyName prettyName;
};

// Searched from the top, and the first yes decides, so the order matters for a name that several
// kinds claim.
constexpr Kind kKinds[] = {
    {&TranslationPreferencesRef::IsSystemDictionaryName,
     &IDictionaryNameInfo::GetPrettySystemDictName},
    {&TranslationPreferencesRef::IsTechnicalDictionaryName,
     &IDictionaryNameInfo::GetPrettyTechDictName},
    {&TranslationPreferencesRef::IsUserDictionaryName, &IDictionaryNameInfo::GetPrettyUserDictName},
    {&TranslationPreferencesRef::IsTMADictionaryName, &IDictionaryNameInfo::GetPrettyUserTMAName},
    {&TranslationPreferencesRef::IsSEFDictionaryName, &IDictionaryNameInfo::GetPrettySEFDictName},
    {&TranslationPreferencesRef::IsPreEditDictionaryName,
     &IDictionaryNameInfo::GetPrettyPreDictName},
    {&TranslationPreferencesRef::IsPostEditDictionaryName,
     &IDictionaryNameInfo::GetPrettyPostDictName},
};

}  // namespace

std::u16string FormatDictionaryDisplayName(IUnknown* preferences, std::u16string_view name) {
    const TranslationPreferencesRef reference(preferences);
    const ComPtr<IDictionaryNameInfo> names =
        ComPtr<IUnknown>(preferences).As<IDictionaryNameInfo>();
    if (!names) return Fallback(reference, name);
    const std::u16string_view stripped = WithoutPrefix(WithoutPrefix(name, kBuiltIn), kFileURL);
    for (const Kind& kind : kKinds) {
        if (!(reference.*kind.question)(stripped)) continue;
        std::u16string language;
        AnsiStringToWString(language, UILanguageName(UILanguageState::GetLanguage()));
        BStr shown;
        // The service gets the name with its prefix, although the kind was asked without it. A
        // failure ends the search with an empty text; neither the later kinds nor Fallback are
        // tried.
        if (FAILED(
                ((*names).*kind.prettyName)(BStr(name).get(), BStr(language).get(), shown.put())))
            return {};
        return std::u16string(bstr_view(shown.get()));
    }
    return Fallback(reference, name);
}

std::string GetDictionaryDisplayName(IUnknown* preferences, std::string_view name) {
    std::u16string wide;
    std::string narrow;
    return WStringToAnsiString(
        narrow, FormatDictionaryDisplayName(preferences, AnsiStringToWString(wide, name)));
}
