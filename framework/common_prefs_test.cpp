/*
 * Checks the shared preferences against a store kept in a temporary folder. Each fixture test gets
 * its own folder through ZTPRO_HOME, a plain LANG locale and English as the process-wide language,
 * since environment and language outlive a test. The two table tests set registry values or
 * environment variables for a row, run the code and compare, so a row must clear what the row
 * before it left.
 */
#include "framework/common_prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/win32/errors.h"

namespace {

constexpr char kCommonPath[] = "Software\\Zentrovia\\ZTPro\\CommonPreferences";

class CommonPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zt-common-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home_ = pattern;
        ::setenv("ZTPRO_HOME", home_.c_str(), 1);
        SetLocale("en_US.UTF-8");
        UILanguageState::SetLanguage(kUILanguageEnglish);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    // Unsets both variables that outrank LANG, otherwise a value from the caller's environment
    // would decide the language.
    static void SetLocale(const char* lang) {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", lang, 1);
    }

    static RegKey CommonKey() {
        RegKey key;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kCommonPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    std::string home_;
};

TEST_F(CommonPrefs, StartUpLanguageRule) {
    struct Case {
        const char* what;
        std::optional<std::string> storedName;
        std::optional<DWORD> storedFlag;
        const char* locale;
        int language;
        std::string nameAfter;
        std::optional<DWORD> flagAfter;
    };
    // With neither value stored, the start counts as the first and Japanese is written with flag
    // 0, even under es_ES. A stored name without a flag, or with a non-zero one such as 5, gives
    // way to the locale and stays as it was: Spanish under de_DE yields 0. Only flag 0 lets the
    // stored name decide.
    const Case cases[] = {
        {"first start", std::nullopt, std::nullopt, "en_US", 1, "Japanese", 0},
        {"first start ignores the locale", std::nullopt, std::nullopt, "es_ES", 1, "Japanese", 0},
        {"no flag follows the locale", "Spanish", std::nullopt, "de_DE.UTF-8", 0, "Spanish",
         std::nullopt},
        {"no flag, Japanese locale", "English", std::nullopt, "ja_JP.UTF-8", 1, "English",
         std::nullopt},
        {"any non-zero flag is true", "English", 5, "es_ES", 2, "English", 5},
        {"name in any case", "japanese", 0, "en_US", 1, "japanese", 0},
        {"stored choice", "Spanish", 0, "ja_JP", 2, "Spanish", 0},
        {"unknown name is English, kept", "Klingon", 0, "ja_JP", 0, "Klingon", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            RegKey key = CommonKey();
            // Values left by the row before would turn a first start into a later one. The results
            // are ignored because a value may be absent already.
            RegDeleteValueA(key.get(), "CurrentUILanguage");
            RegDeleteValueA(key.get(), "UseOSUserDefaultUILanguage");
            if (c.storedName) {
                RegSetValueExA(key.get(), "CurrentUILanguage", 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(c.storedName->c_str()),
                               static_cast<DWORD>(c.storedName->size() + 1));
            }
            if (c.storedFlag) {
                RegSetValueExA(key.get(), "UseOSUserDefaultUILanguage", 0, REG_DWORD,
                               reinterpret_cast<const BYTE*>(&*c.storedFlag), sizeof(DWORD));
            }
        }
        SetLocale(c.locale);
        // 7 is no language number, so a load that sets nothing fails the row instead of passing on
        // an old value.
        UILanguageState::SetLanguage(7);
        LoadUILanguagePreference();
        EXPECT_EQ(UILanguageState::GetLanguage(), c.language);

        ZTCommonPrefsFile prefs;
        std::string name;
        EXPECT_TRUE(prefs.ReadString("CurrentUILanguage", name));
        EXPECT_EQ(name, c.nameAfter);
        DWORD flag = 99;
        // Rows without flagAfter demand that the read fails, which proves that following the
        // locale does not write the flag.
        EXPECT_EQ(prefs.ReadDWORD("UseOSUserDefaultUILanguage", flag), c.flagAfter.has_value());
        if (c.flagAfter) {
            EXPECT_EQ(flag, *c.flagAfter);
        }
    }
}

TEST_F(CommonPrefs, DefaultLanguageFromTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int language;
    };
    // The first variable with a non-empty value decides alone: en_GB in LC_MESSAGES gives English
    // although LANG says ja_JP, while an empty LC_ALL is passed over. Territory, encoding and an @
    // modifier play no part.
    const Case cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", 1},
        {nullptr, nullptr, "es_MX", 2},
        {nullptr, nullptr, "de_DE", 0},
        {nullptr, nullptr, "C", 0},
        {nullptr, nullptr, nullptr, 0},
        {"es_ES.UTF-8", nullptr, "ja_JP", 2},
        {"", "ja", "en_US", 1},
        {nullptr, "en_GB", "ja_JP", 0},
        {nullptr, nullptr, "ja@calendar", 1},
    };
    for (const Case& c : cases) {
        for (auto [variable, value] :
             {std::pair{"LC_ALL", c.lcAll}, std::pair{"LC_MESSAGES", c.lcMessages},
              std::pair{"LANG", c.lang}}) {
            if (value != nullptr) {
                ::setenv(variable, value, 1);
            } else {
                ::unsetenv(variable);
            }
        }
        EXPECT_EQ(GetDefaultUILanguage(), c.language)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(UILanguage, NamesAndNumbers) {
    EXPECT_EQ(UILanguageFromName("English"), 0);
    EXPECT_EQ(UILanguageFromName("JAPANESE"), 1);
    EXPECT_EQ(UILanguageFromName("spanish"), 2);
    EXPECT_EQ(UILanguageFromName("Spanish "), 0);
    EXPECT_EQ(UILanguageFromName(""), 0);
    EXPECT_EQ(UILanguageName(0), "English");
    EXPECT_EQ(UILanguageName(1), "Japanese");
    EXPECT_EQ(UILanguageName(2), "Spanish");
    EXPECT_EQ(UILanguageName(7), "");
    EXPECT_EQ(UILanguageName(-1), "");
}

TEST_F(CommonPrefs, SharedFilesOpenTheirKeys) {
    // The temporary objects go at the end of their statements, so the read below has to find the
    // text through a new object.
    ZTPrefsFile_FontPrefs().WriteDWORD("Size", 12);
    ZTPrefsFile_TranslationEnginePrefs().WriteString("Engine", "EJ");
    RegKey fonts;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kCommonPath) + "\\Fonts").c_str(), 0,
                            KEY_READ, fonts.put()),
              ERROR_SUCCESS);
    std::string engine;
    EXPECT_TRUE(ZTPrefsFile_TranslationEnginePrefs().ReadString("Engine", engine));
    EXPECT_EQ(engine, "EJ");
}

TEST_F(CommonPrefs, UnusableStoreThrows) {
    // A regular file stands in place of the store's folder, so no key can be created below it. The
    // next SetUp points ZTPRO_HOME to a new folder again.
    const std::string notAFolder = home_ + "/file";
    std::ofstream(notAFolder) << "x";
    ::setenv("ZTPRO_HOME", notAFolder.c_str(), 1);
    EXPECT_THROW(ZTCommonPrefsFile(), RegistryEntryNotFound);
    EXPECT_THROW(LoadUILanguagePreference(), RegistryEntryNotFound);
}

}  // namespace
