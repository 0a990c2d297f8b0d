// The text of an imported file as the document holds it.
#pragma once

#include <string>

// CR LF and a lone CR become LF; U+0000, the document's sentence separator, is removed.
std::u16string NormalizeImportedText(std::u16string_view text);
