// The Shift-JIS text of an English token as the lexical step reads it.
#pragma once

#include <string>
#include <string_view>

namespace ej {

// A character that code page 932 lacks would come out as "?", which reads as a
// question mark. An accented Latin letter is written without its accent
// (Bézier), a vulgar fraction, a superscript figure or another script's digit
// as its figures, and a few symbols as the nearest one the code page has.
std::string EnglishTokenText(std::u16string_view text);

}  // namespace ej
