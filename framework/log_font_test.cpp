#include "framework/log_font.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "framework/common_prefs.h"
#include "platform/win32/temp_dir_for_tests.h"

TEST(LogFont, RecordRoundTripsThroughItsSixtyBytes) {
    LOGFONTA font;
    font.lfHeight = -13;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = SHIFTJIS_CHARSET;
    SetFaceName(font, "IPAGothic");
    const auto bytes = LogFontToBytes(font);
    EXPECT_EQ(bytes[0], 0xF3);  // -13, little-endian
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[23], SHIFTJIS_CHARSET);
    EXPECT_EQ(bytes[28], 'I');
    EXPECT_EQ(LogFontFromBytes(bytes), font);

    EXPECT_FALSE(LogFontFromBytes(std::span(bytes).first(59)));
    EXPECT_TRUE(IsDefaultFontMarker(LOGFONTA{}));
    EXPECT_FALSE(IsDefaultFontMarker(font));
}

TEST(LogFont, FaceNamesStayTerminated) {
    LOGFONTA font;
    SetFaceName(font, std::string(40, 'x'));
    EXPECT_EQ(FaceName(font), std::string(31, 'x'));
    std::array<uint8_t, kLogFontSize> bytes{};
    std::fill(bytes.begin() + 28, bytes.end(), 'y');
    EXPECT_EQ(FaceName(*LogFontFromBytes(bytes)), std::string(31, 'y'));
}

TEST(LogFont, PreferredFontIsTheStoredOneOfExactlySixtyBytes) {
    const win32::testing::TempDir home;
    ::setenv("ZTPRO_HOME", home.Path().c_str(), 1);
    const LOGFONTA builtIn = GetPreferredLogFont("Japanese");
    EXPECT_EQ(builtIn.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(GetPreferredLogFont("English").lfCharSet, SHIFTJIS_CHARSET);  // shown beside Japanese

    LOGFONTA stored;
    stored.lfHeight = -20;
    SetFaceName(stored, "Custom");
    {
        ZTPrefsFile_FontPrefs prefs;
        const auto bytes = LogFontToBytes(stored);
        prefs.WriteBinary("Japanese", kLogFontSize, bytes.data());
        prefs.WriteBinary("English", 59, bytes.data());  // wrong size: ignored
    }
    EXPECT_EQ(GetPreferredLogFont("Japanese"), stored);
    EXPECT_EQ(GetPreferredLogFont("Japanese", false), builtIn);
    EXPECT_EQ(GetPreferredLogFont("English").lfCharSet, SHIFTJIS_CHARSET);  // shown beside Japanese
}
