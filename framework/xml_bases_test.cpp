/*
 * Checks the writer's text pieces and the reader that hands over a root element. The reader is an
 * abstract step, so RootName supplies it and keeps what it was given; the tests then compare the
 * name and text it recorded, with markers for a null root and for no call at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/xml_reader_helper.h"
#include "framework/xml_text_writer.h"

using namespace exchange_xml;

TEST(XMLBases, WriterPieces) {
    EXPECT_EQ(StartTagWithAttribute(u"tmx", u"version", u"1.1"), u"<tmx version=\"1.1\">");
    EXPECT_EQ(TextElement(u"seg", u"a<b & 'c'"), u"<seg>a&lt;b &amp; &apos;c&apos;</seg>");
    // A leading slash is kept, so the same function also writes end tags.
    EXPECT_EQ(StartTag(u"/tmx"), u"</tmx>");
    // An XML name cannot begin with a digit, so the 1 is replaced by X.
    EXPECT_EQ(StartTag(u"1seg"), u"<Xseg>");
    EXPECT_EQ(MakeElementName(u"o-tmf"), u"o-tmf");
    // A colon would be read as a namespace prefix; it becomes a hyphen.
    EXPECT_EQ(MakeElementName(u"a:b"), u"a-b");
    EXPECT_EQ(MakeElementName(u"/"), u"/");
    EXPECT_EQ(Indent(3), u"\t\t\t");
    EXPECT_EQ(EscapeText(u"\"x\">"), u"&quot;x&quot;&gt;");
    // What XML cannot carry becomes U+FFFD; a whole surrogate pair stays.
    const std::u16string pair{char16_t(0xD83D), char16_t(0xDE00)};
    // U+0001, the lone surrogate D800 and U+FFFE are each replaced; the tab is allowed in XML 1.0
    // and stays.
    EXPECT_EQ(EscapeText(u"a\x01" + pair + char16_t(0xD800) + u"\uFFFE\t"),
              u"a\uFFFD" + pair + u"\uFFFD\uFFFD\t");
}

TEST(XMLBases, LocalNameEquals) {
    EXPECT_TRUE(XMLReaderHelper::LocalNameEquals(u"tmx:body", u"body"));
    EXPECT_TRUE(XMLReaderHelper::LocalNameEquals(u"body", u"body"));
    // The whole local name must match, not just its beginning.
    EXPECT_FALSE(XMLReaderHelper::LocalNameEquals(u"bodyx", u"body"));
    EXPECT_FALSE(XMLReaderHelper::LocalNameEquals(u"a:bod", u"body"));
}

namespace {

class RootName : public XMLReaderHelper {
  public:
    // Differs from "<null>", so a callback that never ran cannot pass for one that got no root.
    std::u16string name = u"<not called>";
    std::u16string text;

  protected:
    // Copies name and text, because the nodes are freed when LoadXML returns.
    void ProcessRootElement(const xmlNode* root, const xmlDoc*) override {
        name = root ? NodeName(root) : u"<null>";
        if (root) text = NodeText(root);
    }
};

std::string Utf16Le(std::u16string_view text) {
    // The byte order mark for little-endian UTF-16; the low byte of each unit follows first, so
    // U+65E5 becomes E5 65.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

}  // namespace

TEST(XMLBases, ReaderTakesUtf8AndUtf16AndGivesNullForNonXml) {
    struct Case {
        std::string bytes;
        std::u16string name;
        std::u16string text;
    };
    // The mismatched tags give no root either, as the parser is not asked to recover. E6 97 A5 is
    // U+65E5 in UTF-8.
    const Case cases[] = {
        {"", u"<null>", u""},
        {"not xml", u"<null>", u""},
        {"<a>x</b>", u"<null>", u""},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE6\x97\xA5</r>", u"r", u"\u65E5"},
        {Utf16Le(u"<?xml version=\"1.0\" ?><r>\u65E5&amp;</r>"), u"r", u"\u65E5&"},
    };
    for (const Case& c : cases) {
        RootName reader;
        reader.LoadXML(c.bytes);
        EXPECT_EQ(reader.name, c.name) << c.bytes;
        EXPECT_EQ(reader.text, c.text) << c.bytes;
    }
}

TEST(XMLBases, ReaderLoadsNoExternalEntityOrDtd) {
    RootName reader;
    reader.LoadXML(
        "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"/nonexistent/x.dtd\" "
        "[<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>a&e;b</r>");
    // The root is still delivered although the DTD does not exist, since it is not loaded.
    EXPECT_EQ(reader.name, u"r");
    EXPECT_EQ(reader.text.find(u"root"), std::u16string::npos);
}
