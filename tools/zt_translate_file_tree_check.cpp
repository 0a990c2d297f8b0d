// Prints the element tree of an HTML file as libxml2's HTML parser reads it, one element a line
// with its attributes, text left out; the values of the attributes the markup scheme translates
// (title, alt) are left out too. Two pages with the same print have the same structure: the
// translator's tests compare a page before and after its translation with it.
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

void IgnoreErrors(void*, xmlErrorPtr) {}

bool IsTranslatedAttribute(const xmlChar* name) {
    const char* text = reinterpret_cast<const char*>(name);
    return strcasecmp(text, "title") == 0 || strcasecmp(text, "alt") == 0;
}

void Print(const xmlNode* node, int depth) {
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            std::printf("%*s<%s", depth * 2, "", reinterpret_cast<const char*>(node->name));
            for (const xmlAttr* attribute = node->properties; attribute;
                 attribute = attribute->next) {
                std::printf(" %s", reinterpret_cast<const char*>(attribute->name));
                if (IsTranslatedAttribute(attribute->name)) continue;
                std::unique_ptr<xmlChar, decltype(xmlFree)> value(
                    xmlNodeListGetString(node->doc, attribute->children, 1), xmlFree);
                std::printf("=\"%s\"", value ? reinterpret_cast<const char*>(value.get()) : "");
            }
            std::printf(">\n");
            Print(node->children, depth + 1);
        } else if (node->type == XML_COMMENT_NODE) {
            std::printf("%*s<!--%s-->\n", depth * 2, "",
                        reinterpret_cast<const char*>(node->content));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zt_translate_file_tree_check FILE.html\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    xmlSetStructuredErrorFunc(nullptr, IgnoreErrors);
    // Both sides are read as UTF-8, whatever they declare: the check is of structure.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlReadMemory(
            text.data(), static_cast<int>(text.size()), argv[1], "UTF-8",
            HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NOIMPLIED),
        xmlFreeDoc);
    if (!document) {
        std::fprintf(stderr, "%s: not HTML libxml2 can read\n", argv[1]);
        return 1;
    }
    Print(xmlDocGetRootElement(document.get()), 0);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
