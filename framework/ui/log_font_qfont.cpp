/*
 * Converts between the font record and QFont, with sizes passing through points at the given
 * vertical resolution. A default marker is replaced by the language's preferred font before any
 * field is read.
 */
#include "framework/ui/log_font_qfont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Tarnic/Utils/code_pages.h"
#include "framework/ui/ui_text.h"

namespace {

constexpr int kPointsPerInch = 72;
constexpr int kNormalWeight = 400;

// MulDiv: the product divided with rounding to the nearest.
int MulDiv(int number, int numerator, int denominator) {
    // The Win32 function of this name also answers -1 for a zero divisor.
    if (denominator == 0) return -1;
    return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
}

}  // namespace

int LogFontPointSize(const LOGFONTA& font, int dotsPerInchY) {
    // The sign only tells character height from cell height, so it is dropped: -16 at 96 dots per
    // inch gives 16 * 72 / 96 = 12.
    return MulDiv(std::abs(font.lfHeight), kPointsPerInch, dotsPerInchY);
}

QFont QFontFromLogFont(const LOGFONTA& record, const std::string& language, int dotsPerInchY) {
    const LOGFONTA font = IsDefaultFontMarker(record) ? GetPreferredLogFont(language) : record;
    QFont result(FromUiText(FaceName(font)));
    // A positive height is a cell height, a little more than the character's;
    // the toolkit knows only character sizes, so both are taken as such.
    if (font.lfHeight != 0) {
        // Qt refuses sizes below 1, and a height of one pixel at 192 dots per inch would round
        // from 0.375 to 0.
        if (dotsPerInchY > 0)
            result.setPointSize(std::max(1, LogFontPointSize(font, dotsPerInchY)));
        else
            result.setPixelSize(std::abs(font.lfHeight));
    }
    // A weight of 0 means "don't care" in the record.
    const int weight = font.lfWeight == 0 ? kNormalWeight : std::clamp(font.lfWeight, 100, 900);
    result.setWeight(static_cast<QFont::Weight>(weight));
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    result.setStrikeOut(font.lfStrikeOut != 0);
    return result;
}

LOGFONTA LogFontFromQFont(const QFont& font, const std::string& language, int dotsPerInchY) {
    LOGFONTA record;
    // pointSize() is -1 for a font whose size was set in pixels; then the pixel size is taken as
    // it is.
    if (font.pointSize() > 0)
        record.lfHeight = -MulDiv(font.pointSize(), dotsPerInchY, kPointsPerInch);
    else
        record.lfHeight = -font.pixelSize();
    record.lfWeight = static_cast<int32_t>(font.weight());
    record.lfItalic = font.italic() ? 1 : 0;
    record.lfUnderline = font.underline() ? 1 : 0;
    record.lfStrikeOut = font.strikeOut() ? 1 : 0;
    record.lfCharSet = CharsetForLanguageName(language);
    SetFaceName(record, ToUiText(font.family()));
    return record;
}
