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
// Whether XML 1.0 can carry every character of the text: no control
// character but tab, line feed and carriage return, neither U+FFFE nor
// U+FFFF, no half of a surrogate pair without its other half.
bool XmlCanCarry(std::u16string_view text);
// Escapes " & ' < > and carriage returns (which XML readers turn into line
// feeds), puts U+FFFD for each character XML cannot carry, so that the
// document stays readable, and leaves every other character as it is.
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
