// Preferences shared by every program of the suite, below
// HKEY_CURRENT_USER\Software\Zentrovia\ZTPro\CommonPreferences, and the
// process-wide user-interface language.
#pragma once

#include <string>

#include "framework/registry_prefs.h"

// User-interface languages.
constexpr int kUILanguageEnglish = 0;
constexpr int kUILanguageJapanese = 1;
constexpr int kUILanguageSpanish = 2;

// The constructors open or create their key and throw RegistryEntryNotFound
// when that fails; the key is closed when the object goes.
class ZTCommonPrefsFile : public RegistryInterfaceOnKey {
  public:
    ZTCommonPrefsFile();
};

class ZTPrefsFile_FontPrefs : public RegistryInterfaceOnKey {
  public:
    ZTPrefsFile_FontPrefs();
};

class ZTPrefsFile_TranslationEnginePrefs : public RegistryInterfaceOnKey {
  public:
    ZTPrefsFile_TranslationEnginePrefs();
};

// The language of the user's default locale. Here the locale is the one the
// environment names (LC_ALL, then LC_MESSAGES, then LANG).
int GetDefaultUILanguage();
// "English", "Japanese" or "Spanish" in any letter case; anything else is English.
int UILanguageFromName(const std::string& name);
// Empty for an unknown language.
std::string UILanguageName(int language);

// Written at start-up on the main thread, read from any thread; whoever
// chooses a text by language reads it at the moment the text is needed.
class UILanguageState {
  public:
    static int GetLanguage();
    static void SetLanguage(int language);
};

// The start-up rule: the first start of any program writes Japanese as the
// chosen language; later starts follow the user's locale or the stored choice.
void LoadUILanguagePreference();
