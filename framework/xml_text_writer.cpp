/*
 * Builds tags and values of an XML text from entry names and strings. The tag functions pass
 * element and attribute names through MakeElementName and values through EscapeText, which asks
 * XmlCanCarry about one character at a time. No function keeps state between calls, so their order
 * is up to the caller, who pairs a StartTag with a later one whose name begins with a slash.
 */
#include "framework/xml_text_writer.h"

namespace exchange_xml {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Full-width digits count too, so they survive in a name after its first character.
bool IsDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19); }

// Letters of the scripts an entry name can hold: Latin, the alphabets from
// Greek to the Indic scripts, kana, CJK ideographs, Hangul and their
// full-width and half-width forms. Surrogate pairs count as letters.
bool IsLetter(char16_t c) {
    if (c < 0x80) return IsAsciiLetter(c);
    // The multiplication and division signs sit among the accented Latin letters and are left out.
    if (c >= 0x00C0 && c <= 0x024F) return c != 0x00D7 && c != 0x00F7;
    if (c >= 0x0370 && c <= 0x1FFF) return true;
    if (c >= 0x3041 && c <= 0x30FF) return c != 0x30A0 && c != 0x30FB;
    if (c >= 0x3400 && c <= 0x9FFF) return true;
    if (c >= 0xAC00 && c <= 0xD7A3) return true;
    // Names are tested one unit at a time, so both halves of a pair must pass here or the
    // character would be torn apart.
    if (c >= 0xD800 && c <= 0xDFFF) return true;
    if (c >= 0xF900 && c <= 0xFAFF) return true;
    if ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) return true;
    return c >= 0xFF66 && c <= 0xFF9F;
}

}  // namespace

// "1st entry" becomes "Xst-entry" and "/2nd" becomes "/Xnd": the letter test for the first
// character applies after the slash. An empty name stays empty.
std::u16string MakeElementName(std::u16string_view name) {
    std::u16string result;
    std::size_t i = 0;
    if (!name.empty() && name.front() == u'/') {
        result += u'/';
        i = 1;
    }
    for (bool first = true; i < name.size(); ++i, first = false) {
        const char16_t c = name[i];
        if (first)
            result += IsLetter(c) ? c : u'X';
        else
            result += IsLetter(c) || IsDigit(c) ? c : u'-';
    }
    return result;
}

bool XmlCanCarry(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return false;
        if (c == 0xFFFE || c == 0xFFFF) return false;
        if (c >= 0xDC00 && c <= 0xDFFF) return false;  // no high half before it
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            // Steps over the low half just checked; otherwise the next round would refuse it as a
            // stray.
            ++i;
        }
    }
    return true;
}

std::u16string EscapeText(std::u16string_view text) {
    std::u16string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const std::size_t units = c >= 0xD800 && c <= 0xDBFF ? 2 : 1;
        // At the end of the text substr yields just the one unit, so a high half there fails as
        // well. A failed pair uses up its first unit alone: D83D followed by "A" gives U+FFFD and
        // then "A".
        if (!XmlCanCarry(text.substr(i, units))) {
            escaped += u'\uFFFD';
            continue;
        }
        if (units == 2) {
            escaped += text.substr(i, 2);
            ++i;
            continue;
        }
        switch (c) {
            case u'"':
                escaped += u"&quot;";
                break;
            case u'&':
                escaped += u"&amp;";
                break;
            case u'\'':
                escaped += u"&apos;";
                break;
            case u'<':
                escaped += u"&lt;";
                break;
            case u'>':
                escaped += u"&gt;";
                break;
            case u'\r':  // a reader would take a raw one for a line end
                escaped += u"&#13;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::u16string Indent(int depth) {
    // A negative depth counts as zero; cast to size_t it would become an enormous length.
    return std::u16string(static_cast<std::size_t>(depth > 0 ? depth : 0), u'\t');
}

std::u16string StartTagWithAttribute(std::u16string_view name, std::u16string_view attribute,
                                     std::u16string_view value) {
    return u"<" + MakeElementName(name) + u" " + MakeElementName(attribute) + u"=\"" +
           EscapeText(value) + u"\">";
}

std::u16string StartTag(std::u16string_view name) { return u"<" + MakeElementName(name) + u">"; }

std::u16string TextElement(std::u16string_view name, std::u16string_view text) {
    const std::u16string element = MakeElementName(name);
    return u"<" + element + u">" + EscapeText(text) + u"</" + element + u">";
}

}  // namespace exchange_xml
