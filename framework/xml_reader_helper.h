// The one XML parse set-up of the suite: bytes in any encoding the document
// declares (UTF-8 or UTF-16, by its byte-order mark or declaration), no
// network, no DTD loading, no entity substitution, no messages on stderr. The
// subclass reads the document from its root element.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <string_view>

class XMLReaderHelper {
  public:
    virtual ~XMLReaderHelper() = default;

    // Hands the root element to ProcessRootElement; a text that does not
    // parse (or is too long to parse) reaches it as null.
    void LoadXML(std::string_view bytes, const char* encoding = nullptr);

    // True when the part of the name after its first colon (all of it when
    // there is none) equals wanted.
    static bool LocalNameEquals(std::u16string_view name, std::u16string_view wanted);
    static std::u16string NodeName(const xmlNode* node);
    // The node's text with its descendants', entity references resolved.
    static std::u16string NodeText(const xmlNode* node);
    // Empty when the attribute is missing; without namespace.
    static std::u16string Attribute(const xmlNode* node, const char* name);
    static bool HasAttribute(const xmlNode* node, const char* name);
    // An attribute in the xml: namespace (xml:lang), empty when missing.
    static std::u16string XmlAttribute(const xmlNode* node, const char* name);

  protected:
    // document is null exactly when root is.
    virtual void ProcessRootElement(const xmlNode* root, const xmlDoc* document) = 0;
};
