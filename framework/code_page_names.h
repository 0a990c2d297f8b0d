// Shown names of code pages ("932  Japan (Shift-JIS)") and the choice of a
// font face for a character set among the installed ones.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/log_font.h"

// The number, two blanks and the name in the interface language; a number
// not in the table (compared as text: "037", not "37") comes back as it is.
std::u16string CodePageDisplayName(const std::string& codePage, int uiLanguage);
std::u16string CodePageDisplayName(const std::string& codePage);

// One installed face as the font enumeration gives it.
struct InstalledFace {
    std::string name;
    uint8_t charset = DEFAULT_CHARSET;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool fixedPitch = false;
    bool scalable = true;
    int weight = 400;
};
using FaceEnumerator = std::function<std::vector<InstalledFace>(uint8_t charset)>;

// The best face of the character set by the face bonus table, falling back
// to the faces of the default character set; face name and character set
// set, the rest zero. No face at all leaves the name empty.
LOGFONTA DefaultFontForCharset(uint8_t charset, const FaceEnumerator& enumerate);
// Its size: 14 points above 11, p + 2 from 7 to 11, 8 below 7, where p is
// the system's variable-pitch font size; the height at the screen's
// resolution.
LOGFONTA DefaultLogFontForLanguage(uint8_t charset, const FaceEnumerator& enumerate,
                                   int systemPointSize, int dotsPerInchY);
