// The pieces of the dictionary entry exchange document's text: element names
// made safe by the name rule, escaped values, TAB indentation and tags. No
// self-closing tags; the caller adds the CR LF line ends.
#pragma once

#include <string>
#include <string_view>

namespace exchange_xml {

inline constexpr std::u16string_view kLineEnd = u"\r\n";

// A leading "/" stays; a first character that is no letter becomes "X";
// every further character that is neither letter nor digit becomes "-".
std::u16string MakeElementName(std::u16string_view name);
// Escapes " & ' < > and carriage returns (which XML readers turn into line
// feeds) and leaves every other character as it is.
std::u16string EscapeText(std::u16string_view text);
std::u16string Indent(int depth);
// <name attribute="value">
std::u16string StartTagWithAttribute(std::u16string_view name, std::u16string_view attribute,
                                     std::u16string_view value);
// <name> (or </name> for a name starting with "/")
std::u16string StartTag(std::u16string_view name);
// <name>text</name>
std::u16string TextElement(std::u16string_view name, std::u16string_view text);

}  // namespace exchange_xml
