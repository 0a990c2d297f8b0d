#include "framework/common_prefs.h"

#include <atomic>
#include <cstdlib>

#include "Tarnic/Utils/ascii_case.h"

namespace {

constexpr char kCurrentUILanguage[] = "CurrentUILanguage";
constexpr char kUseOSUserDefaultUILanguage[] = "UseOSUserDefaultUILanguage";

// Primary language numbers of locale identifiers.
constexpr int kPrimaryEnglish = 9;
constexpr int kPrimaryJapanese = 17;
constexpr int kPrimarySpanish = 10;

// Constant-initialised, so it holds English before any program code runs.
std::atomic<int> currentLanguage{kUILanguageEnglish};

HKEY OpenCommonKey(std::vector<std::string> below, REGSAM access) {
    std::vector<std::string> path = {"Zentrovia", "ZTPro", "CommonPreferences"};
    path.insert(path.end(), below.begin(), below.end());
    HKEY key = CreatePreferenceKeyPath(path, access);
    if (key == nullptr) throw RegistryEntryNotFound();
    return key;
}

bool EqualNoCaseASCII(const std::string& a, const char* b) { return EqualIgnoringAsciiCase(a, b); }

// The primary language of the user's locale as the environment names it
// ("ja_JP.UTF-8" is Japanese); 0 when it names none we know.
int UserLocalePrimaryLanguage() {
    const char* locale = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    if (locale == nullptr) return 0;
    const std::string name(locale);
    const std::string language = name.substr(0, name.find_first_of("_.@"));
    if (language == "ja") return kPrimaryJapanese;
    if (language == "es") return kPrimarySpanish;
    if (language == "en") return kPrimaryEnglish;
    return 0;
}

}  // namespace

ZTCommonPrefsFile::ZTCommonPrefsFile()
    : RegistryInterfaceOnKey(OpenCommonKey({}, KEY_ALL_ACCESS)) {}

ZTPrefsFile_FontPrefs::ZTPrefsFile_FontPrefs()
    : RegistryInterfaceOnKey(OpenCommonKey({"Fonts"}, kPreferenceKeyAccess)) {}

ZTPrefsFile_TranslationEnginePrefs::ZTPrefsFile_TranslationEnginePrefs()
    : RegistryInterfaceOnKey(OpenCommonKey({"Translation Engine"}, kPreferenceKeyAccess)) {}

int GetDefaultUILanguage() {
    switch (UserLocalePrimaryLanguage()) {
        case kPrimaryJapanese:
            return kUILanguageJapanese;
        case kPrimarySpanish:
            return kUILanguageSpanish;
        default:
            return kUILanguageEnglish;
    }
}

int UILanguageFromName(const std::string& name) {
    if (EqualNoCaseASCII(name, "Japanese")) return kUILanguageJapanese;
    if (EqualNoCaseASCII(name, "Spanish")) return kUILanguageSpanish;
    return kUILanguageEnglish;
}

std::string UILanguageName(int language) {
    switch (language) {
        case kUILanguageEnglish:
            return "English";
        case kUILanguageJapanese:
            return "Japanese";
        case kUILanguageSpanish:
            return "Spanish";
        default:
            return {};
    }
}

int UILanguageState::GetLanguage() { return currentLanguage.load(std::memory_order_relaxed); }

void UILanguageState::SetLanguage(int language) {
    currentLanguage.store(language, std::memory_order_relaxed);
}

void LoadUILanguagePreference() {
    ZTCommonPrefsFile prefs;
    std::string name;
    if (!prefs.ReadString(kCurrentUILanguage, name)) {
        prefs.WriteDWORD(kUseOSUserDefaultUILanguage, 0);
        prefs.WriteString(kCurrentUILanguage, UILanguageName(kUILanguageJapanese));
    }
    bool followLocale = true;
    prefs.ReadBool(kUseOSUserDefaultUILanguage, followLocale);
    if (followLocale) {
        UILanguageState::SetLanguage(GetDefaultUILanguage());
        return;
    }
    if (prefs.ReadString(kCurrentUILanguage, name)) {
        UILanguageState::SetLanguage(UILanguageFromName(name));
    } else {
        prefs.WriteString(kCurrentUILanguage, UILanguageName(UILanguageState::GetLanguage()));
    }
}
