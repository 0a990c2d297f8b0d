#include "framework/code_page_names.h"

#include <gtest/gtest.h>

#include "framework/common_prefs.h"

namespace {

TEST(CodePageNames, NumberTwoBlanksAndTheNameInTheInterfaceLanguage) {
    const struct {
        std::string key;
        int language;
        std::u16string shown;
    } cases[] = {
        {"932", kUILanguageEnglish, u"932  Japan (Shift-JIS)"},
        {"932", kUILanguageJapanese, u"932  日本語 (Shift-JIS)"},
        {"10001", kUILanguageSpanish, u"10001  Japonés (Macintosh)"},
        {"950", kUILanguageEnglish, u"950  Chinese (Taiwan; Hong Kong, PRC) "},
        {"037", kUILanguageEnglish, u"037  EBCDIC"},
        {"37", kUILanguageEnglish, u"37"},  // compared as text
        {"12345", kUILanguageJapanese, u"12345"},
    };
    for (const auto& c : cases) EXPECT_EQ(CodePageDisplayName(c.key, c.language), c.shown) << c.key;
}

InstalledFace Face(std::string name, int weight = 400, bool italic = false) {
    InstalledFace face;
    face.name = std::move(name);
    face.charset = SHIFTJIS_CHARSET;
    face.weight = weight;
    face.italic = italic;
    return face;
}

TEST(CodePageNames, BestInstalledFaceForACharacterSet) {
    const struct {
        const char* what;
        std::vector<InstalledFace> faces;
        std::string best;
    } cases[] = {
        {"bonus table", {Face("Some Face"), Face("IPAGothic"), Face("MS PGothic")}, "MS PGothic"},
        {"vertical faces lose", {Face("@MS UI Gothic"), Face("Plain")}, "Plain"},
        {"italic loses on an equal bonus", {Face("A", 400, true), Face("B")}, "B"},
        {"weight nearer 400 wins", {Face("A", 700), Face("B", 400)}, "B"},
        {"then the name", {Face("Zeta"), Face("Alpha")}, "Alpha"},
    };
    for (const auto& c : cases) {
        const auto font = DefaultFontForCharset(SHIFTJIS_CHARSET, [&](uint8_t charset) {
            return charset == SHIFTJIS_CHARSET ? c.faces : std::vector<InstalledFace>{};
        });
        EXPECT_EQ(FaceName(font), c.best) << c.what;
    }
}

TEST(CodePageNames, FallsBackToTheDefaultCharacterSet) {
    InstalledFace western;
    western.name = "Arial";
    western.charset = DEFAULT_CHARSET;
    const auto font = DefaultFontForCharset(129, [&](uint8_t charset) {
        return charset == DEFAULT_CHARSET ? std::vector<InstalledFace>{western}
                                          : std::vector<InstalledFace>{};
    });
    EXPECT_EQ(FaceName(font), "Arial");
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
}

TEST(CodePageNames, DefaultSizeFollowsTheSystemFont) {
    const auto none = [](uint8_t) { return std::vector<InstalledFace>{}; };
    const std::pair<int, int> cases[] = {
        {12, -19}, {11, -17}, {9, -15}, {7, -12}, {6, -11}};  // at 96 dpi
    for (auto [systemSize, height] : cases)
        EXPECT_EQ(DefaultLogFontForLanguage(ANSI_CHARSET, none, systemSize, 96).lfHeight, height)
            << systemSize;
}

}  // namespace
