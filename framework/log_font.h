// The 60-byte font record in which fonts travel between option sheets, font
// preferences and documents. A record whose bytes are all zero stands for the
// preferred font of the language.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct LOGFONTA {
    int32_t lfHeight = 0;  // negative: character height in pixels
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;  // 400 normal, 700 bold
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::array<char, 32> lfFaceName{};  // ANSI code page, zero-terminated

    friend bool operator==(const LOGFONTA&, const LOGFONTA&) = default;
};

constexpr std::size_t kLogFontSize = 60;
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t SHIFTJIS_CHARSET = 128;

// Little-endian, as the record is stored.
std::array<uint8_t, kLogFontSize> LogFontToBytes(const LOGFONTA& font);
// Nothing unless exactly 60 bytes.
std::optional<LOGFONTA> LogFontFromBytes(std::span<const uint8_t> bytes);

bool IsDefaultFontMarker(const LOGFONTA& font);
// The face name up to its zero byte (at most 31 bytes are kept on setting).
std::string FaceName(const LOGFONTA& font);
void SetFaceName(LOGFONTA& font, const std::string& face);

// The stored 60-byte value of the font preferences named after the language
// when the flag is set and it exists, else the language's built-in default.
LOGFONTA GetPreferredLogFont(const std::string& language, bool useStored = true);
// The same for a wide key (through the ANSI code page), stored fonts allowed.
LOGFONTA GetPreferredLogFontFor(const std::u16string& language);
