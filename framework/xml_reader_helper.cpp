/*
 * Parses XML bytes with libxml2 and gives the root element to the ProcessRootElement override,
 * which reads it with the helpers below as UTF-16 text. The override runs once for each load, with
 * a null root when there is no usable document. The tree is freed as LoadXML returns, so nodes
 * must not be kept.
 */
#include "framework/xml_reader_helper.h"

#include <libxml/parser.h>

#include <climits>
#include <memory>

#include "platform/win32/codepage.h"

namespace {

struct FreeDocument {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

void IgnoreXmlError(void*, xmlErrorPtr) {}

std::u16string FromXmlChars(const xmlChar* text) {
    // Null becomes an empty string, so a missing attribute reads like an empty one; HasAttribute
    // tells them apart.
    return text ? Utf8ToUtf16(reinterpret_cast<const char*>(text)) : std::u16string();
}

}  // namespace

void XMLReaderHelper::LoadXML(std::string_view bytes, const char* encoding) {
    std::unique_ptr<xmlDoc, FreeDocument> document;
    // xmlReadMemory takes its size as an int; larger input is treated like empty input.
    if (!bytes.empty() && bytes.size() <= static_cast<std::size_t>(INT_MAX)) {
        // No XML_PARSE_DTDLOAD, XML_PARSE_NOENT or XML_PARSE_DTDVALID: a
        // document names no file or address that is ever read.
        xmlSetStructuredErrorFunc(nullptr, IgnoreXmlError);
        document.reset(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                     encoding,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
        // The handler is libxml2's own state, not the document's, so it is reset after parsing.
        xmlSetStructuredErrorFunc(nullptr, nullptr);
    }
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    ProcessRootElement(root, root ? document.get() : nullptr);
}

bool XMLReaderHelper::LocalNameEquals(std::u16string_view name, std::u16string_view wanted) {
    const std::size_t colon = name.find(u':');
    // "tmx:body" becomes "body"; a name without a colon is compared whole.
    if (colon != std::u16string_view::npos) name.remove_prefix(colon + 1);
    return name == wanted;
}

std::u16string XMLReaderHelper::NodeName(const xmlNode* node) { return FromXmlChars(node->name); }

std::u16string XMLReaderHelper::NodeText(const xmlNode* node) {
    // libxml2 returns an allocated copy with the text of all descendants, to be released with
    // xmlFree.
    std::unique_ptr<xmlChar, decltype(xmlFree)> content(xmlNodeGetContent(node), xmlFree);
    return FromXmlChars(content.get());
}

std::u16string XMLReaderHelper::Attribute(const xmlNode* node, const char* name) {
    std::unique_ptr<xmlChar, decltype(xmlFree)> value(
        xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name)), xmlFree);
    return FromXmlChars(value.get());
}

bool XMLReaderHelper::HasAttribute(const xmlNode* node, const char* name) {
    // A null namespace means attributes without one, the same ones that Attribute reads.
    return xmlHasNsProp(node, reinterpret_cast<const xmlChar*>(name), nullptr) != nullptr;
}

// For attributes with the reserved xml prefix; the name is given without it, so "lang" reads
// xml:lang.
std::u16string XMLReaderHelper::XmlAttribute(const xmlNode* node, const char* name) {
    std::unique_ptr<xmlChar, decltype(xmlFree)> value(
        xmlGetNsProp(node, reinterpret_cast<const xmlChar*>(name), XML_XML_NAMESPACE), xmlFree);
    return FromXmlChars(value.get());
}
