// The faces the toolkit's font database holds for a character set, for the
// choice of a language's default face.
#pragma once

#include <vector>

#include "framework/code_page_names.h"

std::vector<InstalledFace> InstalledFaces(uint8_t charset);
// DefaultFontForCharset over the installed faces.
LOGFONTA DefaultFontForInstalledCharset(uint8_t charset);
