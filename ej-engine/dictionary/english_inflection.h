// Regular English inflected forms of a headword: plurals and third persons,
// past forms, -ing forms, and "more"/"most" comparisons.
#pragma once

#include <string>
#include <string_view>

namespace ej {

// Codes 3 and 6: -s; 5 and 8: -ed; 7: -ing; 23: more; 24: most; others: unchanged.
std::string InflectWord(std::string_view text, int code);
// Codes 4 to 18 inflect the first word and keep the rest (look up -> looked up);
// other codes act on the whole text.
std::string InflectText(std::string_view text, int code);

}  // namespace ej
