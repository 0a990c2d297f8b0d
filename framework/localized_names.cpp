#include "framework/localized_names.h"

#include <array>

#include "framework/common_prefs.h"
#include "framework/error_texts.h"

namespace {

struct LanguageNames {
    std::string_view english;
    std::string_view japanese;  // UTF-8
    std::string_view spanish;   // UTF-8
};

constexpr std::array<LanguageNames, 9> kLanguages{{
    {"Chinese", "中国語", "chino"},
    {"English", "英語", "inglés"},
    {"French", "フランス語", "francés"},
    {"German", "ドイツ語", "alemán"},
    {"Italian", "イタリア語", "italiano"},
    {"Japanese", "日本語", "japonés"},
    {"Korean", "韓国語", "coreano"},
    {"Portuguese", "ポルトガル語", "portugués"},
    {"Spanish", "スペイン語", "español"},
}};

const LanguageNames* FindLanguage(std::string_view english) {
    for (const auto& language : kLanguages)
        if (language.english == english) return &language;
    return nullptr;
}

constexpr std::array<std::string_view, 5> kAppletsWithFullNames{
    "User Dictionary Editor", "Dictionary Browser", "Rirod Uvoza Veduru", "TMA Browser",
    "Vozaredav Idovurov Ivireda"};

}  // namespace

std::string LocalizeLanguagePairName(std::string_view pairName, int uiLanguage) {
    const TextLanguage language = TextLanguageOf(uiLanguage);
    if (language == TextLanguage::English) return std::string(pairName);
    constexpr std::string_view kTo = " to ";
    // Language names hold no blanks, so the only " to " splits the pair.
    const auto at = pairName.find(kTo);
    if (at == std::string_view::npos) return std::string(pairName);
    const LanguageNames* source = FindLanguage(pairName.substr(0, at));
    const LanguageNames* target = FindLanguage(pairName.substr(at + kTo.size()));
    if (source == nullptr || target == nullptr || source == target) return std::string(pairName);
    std::string utf8 =
        language == TextLanguage::Japanese
            ? std::string(source->japanese) + "から" + std::string(target->japanese) + "へ"
            : std::string(source->spanish) + " a " + std::string(target->spanish);
    return TableTextToNarrow(utf8, language);
}

std::string LocalizeLanguagePairName(std::string_view pairName) {
    return LocalizeLanguagePairName(pairName, UILanguageState::GetLanguage());
}

std::string LocalizedLanguageName(std::string_view language, int uiLanguage) {
    const TextLanguage text = TextLanguageOf(uiLanguage);
    const LanguageNames* names = FindLanguage(language);
    if (names == nullptr || text == TextLanguage::English) return std::string(language);
    return TableTextToNarrow(text == TextLanguage::Japanese ? names->japanese : names->spanish,
                             text);
}

std::string GetAppletFullName(std::string_view shortName) {
    for (auto applet : kAppletsWithFullNames)
        if (applet == shortName) return "Zentrovia " + std::string(shortName);
    return std::string(shortName);
}
