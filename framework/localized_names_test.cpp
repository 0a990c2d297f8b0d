#include "framework/localized_names.h"

#include <gtest/gtest.h>

#include "platform/win32/codepage.h"

namespace {

std::string Utf8Of(const std::string& narrow, UINT codePage) {
    return Utf16ToUtf8(MultiByteToWide(codePage, narrow));
}

}  // namespace

TEST(LocalizedNames, LanguagePairsInEachLanguage) {
    struct Case {
        const char* pair;
        int language;
        const char* expected;  // UTF-8
    };
    const Case cases[] = {
        {"English to Japanese", 0, "English to Japanese"},
        {"English to Japanese", 1, "英語から日本語へ"},
        {"English to Japanese", 2, "inglés a japonés"},
        {"English to Japanese", 3, "inglés a japonés"},
        {"Chinese to English", 1, "中国語から英語へ"},
        {"Spanish to Portuguese", 2, "español a portugués"},
        // Not keys: unchanged in every language.
        {"english to japanese", 1, "english to japanese"},
        {"English to English", 1, "English to English"},
        {"English to Klingon", 2, "English to Klingon"},
        {"English to Japanese ", 1, "English to Japanese "},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        const UINT codePage = c.language == 1 ? 932 : 1252;
        EXPECT_EQ(Utf8Of(LocalizeLanguagePairName(c.pair, c.language), codePage), c.expected)
            << c.pair << " in " << c.language;
    }
}

TEST(LocalizedNames, AppletFullNamesCompareExactly) {
    EXPECT_EQ(GetAppletFullName("TMA Browser"), "Zentrovia TMA Browser");
    EXPECT_EQ(GetAppletFullName("Vozaredav Idovurov Ivireda"),
              "Zentrovia Vozaredav Idovurov Ivireda");
    EXPECT_EQ(GetAppletFullName("TMA browser"), "TMA browser");
    EXPECT_EQ(GetAppletFullName(""), "");
}

TEST(LocalizedNames, LanguageNames) {
    EXPECT_EQ(Utf8Of(LocalizedLanguageName("Japanese", 1), 932), "日本語");
    EXPECT_EQ(Utf8Of(LocalizedLanguageName("German", 2), 1252), "alemán");
    EXPECT_EQ(LocalizedLanguageName("German", 0), "German");
    EXPECT_EQ(LocalizedLanguageName("Klingon", 1), "Klingon");
}
