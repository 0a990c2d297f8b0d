#include "framework/log_font.h"

#include <algorithm>
#include <vector>

#include "Tarnic/Utils/code_pages.h"
#include "framework/ansi_text.h"
#include "framework/common_prefs.h"
#include "platform/win32/byte_order.h"

namespace {

void PutInt(uint8_t* at, int32_t value) {
    byte_order::StoreLittle32(at, static_cast<uint32_t>(value));
}

int32_t GetInt(const uint8_t* at) { return static_cast<int32_t>(byte_order::LoadLittle32(at)); }

// The faces the desktop installs: IPA Gothic for Japanese text.
constexpr char kJapaneseFace[] = "IPAGothic";
constexpr char kWesternFace[] = "DejaVu Sans";
constexpr int32_t kDefaultHeight = -16;  // 12 points at 96 dots per inch
constexpr int32_t kNormalWeight = 400;

}  // namespace

std::array<uint8_t, kLogFontSize> LogFontToBytes(const LOGFONTA& font) {
    std::array<uint8_t, kLogFontSize> bytes{};
    const int32_t ints[] = {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation,
                            font.lfWeight};
    for (int i = 0; i < 5; ++i) PutInt(&bytes[4 * i], ints[i]);
    const uint8_t flags[] = {font.lfItalic,  font.lfUnderline,     font.lfStrikeOut,
                             font.lfCharSet, font.lfOutPrecision,  font.lfClipPrecision,
                             font.lfQuality, font.lfPitchAndFamily};
    std::copy(std::begin(flags), std::end(flags), bytes.begin() + 20);
    std::copy(font.lfFaceName.begin(), font.lfFaceName.end(), bytes.begin() + 28);
    return bytes;
}

std::optional<LOGFONTA> LogFontFromBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() != kLogFontSize) return std::nullopt;
    LOGFONTA font;
    font.lfHeight = GetInt(&bytes[0]);
    font.lfWidth = GetInt(&bytes[4]);
    font.lfEscapement = GetInt(&bytes[8]);
    font.lfOrientation = GetInt(&bytes[12]);
    font.lfWeight = GetInt(&bytes[16]);
    font.lfItalic = bytes[20];
    font.lfUnderline = bytes[21];
    font.lfStrikeOut = bytes[22];
    font.lfCharSet = bytes[23];
    font.lfOutPrecision = bytes[24];
    font.lfClipPrecision = bytes[25];
    font.lfQuality = bytes[26];
    font.lfPitchAndFamily = bytes[27];
    std::copy(bytes.begin() + 28, bytes.end(), font.lfFaceName.begin());
    // A name that fills all 32 bytes is cut so that it stays terminated.
    font.lfFaceName.back() = '\0';
    return font;
}

bool IsDefaultFontMarker(const LOGFONTA& font) {
    const auto bytes = LogFontToBytes(font);
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

std::string FaceName(const LOGFONTA& font) {
    const auto end = std::find(font.lfFaceName.begin(), font.lfFaceName.end(), '\0');
    return std::string(font.lfFaceName.begin(), end);
}

void SetFaceName(LOGFONTA& font, const std::string& face) {
    font.lfFaceName.fill('\0');
    std::copy_n(face.begin(), std::min(face.size(), font.lfFaceName.size() - 1),
                font.lfFaceName.begin());
}

LOGFONTA GetPreferredLogFont(const std::string& language, bool useStored) {
    if (useStored) {
        try {
            ZTPrefsFile_FontPrefs prefs;
            std::vector<BYTE> stored;
            if (prefs.ReadBinary(language.c_str(), stored))
                if (auto font = LogFontFromBytes(stored)) return *font;
        } catch (const RegistryEntryNotFound&) {
            // No font preferences: the built-in default.
        }
    }
    LOGFONTA font;
    font.lfHeight = kDefaultHeight;
    font.lfWeight = kNormalWeight;
    font.lfCharSet = CharsetForLanguageName(language);
    SetFaceName(font, font.lfCharSet == SHIFTJIS_CHARSET ? kJapaneseFace : kWesternFace);
    return font;
}

LOGFONTA GetPreferredLogFontFor(const std::u16string& language) {
    std::string narrow;
    return GetPreferredLogFont(WStringToAnsiString(narrow, language), true);
}
