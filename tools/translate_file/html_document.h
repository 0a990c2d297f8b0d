// What the translator needs to know of an HTML document before the engine's markup chain gets
// it: whether a file is one at all, and a charset declaration that says what is written.
#pragma once

#include <string>
#include <string_view>

// True for a file named .html, .htm, .xhtml or .shtml (any letter case), or for text whose
// first markup, after white space and comments, is an HTML document type, <html> or <head>.
bool LooksLikeHTML(std::string_view fileName, std::u16string_view text);

// The document with the charset its <meta> elements and XML declaration name made "UTF-8", the
// encoding the translation is written in; everything else is kept as written.
std::u16string DeclareUTF8Charset(std::u16string_view html);
