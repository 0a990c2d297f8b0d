// The font record and the toolkit's fonts: heights in pixels at the screen's
// vertical resolution, weights on the same 100 to 900 scale. The default-font
// marker (all zero) becomes the preferred font of the language.
#pragma once

#include <QFont>
#include <string>

#include "framework/log_font.h"

QFont QFontFromLogFont(const LOGFONTA& font, const std::string& language, int dotsPerInchY);
LOGFONTA LogFontFromQFont(const QFont& font, const std::string& language, int dotsPerInchY);
// The point size of a record's height ("%d" in the size lists).
int LogFontPointSize(const LOGFONTA& font, int dotsPerInchY);
