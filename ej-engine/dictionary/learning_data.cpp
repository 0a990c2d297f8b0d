/*
 * Writes the user's translation weights as UTF-16 little-endian XML and reads them back.
 * FormatLearningData builds the text, and EncodeLearningFile puts a byte-order mark before it and
 * turns it into bytes. ParseLearningFile hands the bytes after the mark to libxml2 and merges the
 * entries it finds into the caller's weights. Its LearningDataErrors are thrown before the first
 * entry is stored, so they leave those weights as they were.
 */
#include "ej-engine/dictionary/learning_data.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <charconv>
#include <memory>

#include "platform/win32/byte_order.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

// Decides whether keys read from a file need converting. FormatLearningData writes the version as
// a literal of its own, so the two must change together.
constexpr std::u16string_view kVersion = u"3.0";

// Works unit by unit: a<b becomes a&lt;b, and surrogate pairs pass through unchanged.
void AppendEscaped(std::u16string& out, std::u16string_view text) {
    for (char16_t c : text) {
        switch (c) {
            case u'"':
                out += u"&quot;";
                break;
            case u'&':
                out += u"&amp;";
                break;
            case u'\'':
                out += u"&apos;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            default:
                out += c;
        }
    }
}

void AppendElement(std::u16string& out, std::u16string_view name, std::u16string_view text) {
    out += u"\t\t<";
    out += name;
    out += u'>';
    AppendEscaped(out, text);
    out += u"</";
    out += name;
    out += u">\r\n";
}

// Six decimals whatever the locale: 0.5 gives 0.500000, and a weight of 0.0000001 is written as
// 0.000000.
std::u16string FormatWeight(float weight) {
    // The longest finite float takes 47 characters here (a sign, 39 digits, the point and six
    // decimals), so the conversion cannot run out of room.
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, weight, std::chars_format::fixed, 6);
    return std::u16string(buffer, result.ptr);
}

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// libxml2 hands out an allocated UTF-8 copy that the caller must release with xmlFree; a null
// result reads as empty text.
std::string TextOf(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// The type is tested first because the white space between elements appears as text nodes among
// the children.
bool NameIs(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// libxml2 would print its errors; the caller reports the failure itself.
void IgnoreXmlError(void*, xmlError*) {}

}  // namespace

std::u16string LearningKey::Joined() const {
    std::u16string joined;
    // The 2 makes room for the two slashes.
    joined.reserve(SourceText.size() + SourceFeatures.size() + TranslationKey.size() + 2);
    joined += SourceText;
    joined += u'/';
    joined += SourceFeatures;
    joined += u'/';
    joined += TranslationKey;
    return joined;
}

std::u16string RaiseSourceFeatures(std::u16string_view features) {
    std::u16string raised(features);
    // The sum is cut back to 16 bits, so it wraps past 0xFFFF; the length stays the same.
    for (char16_t& c : raised) c = static_cast<char16_t>(c + kSourceFeaturesRaise);
    return raised;
}

std::u16string FormatLearningData(const LearningWeights& weights) {
    std::u16string text = u"<?xml version=\"1.0\"?>\r\n";
    text += u"<DictionaryUserWeightsData version=\"3.0\">\r\n";
    for (const auto& [key, weight] : weights) {
        text += u"\t<Entry>\r\n";
        AppendElement(text, u"SourceText", key.SourceText);
        AppendElement(text, u"SourceFeatures", key.SourceFeatures);
        AppendElement(text, u"TranslationKey", key.TranslationKey);
        AppendElement(text, u"LearningWeight", FormatWeight(weight));
        text += u"\t</Entry>\r\n";
    }
    text += u"</DictionaryUserWeightsData>\r\n";
    return text;
}

std::string EncodeLearningFile(const LearningWeights& weights) {
    const std::u16string text = FormatLearningData(weights);
    std::string bytes;
    // Two bytes for each unit and two for the mark: 3 units make 8 bytes.
    bytes.reserve(2 * text.size() + 2);
    auto put = [&bytes](char16_t unit) {
        char pair[2];
        byte_order::StoreLittle16(pair, unit);
        bytes.append(pair, sizeof pair);
    };
    put(0xFEFF);
    for (char16_t unit : text) put(unit);
    return bytes;
}

void ParseLearningFile(std::string_view bytes, LearningWeights& weights,
                       const LearningKeyConverter& convertOlderKey) {
    // The subtraction below would wrap round for fewer than two bytes. An odd last byte is
    // dropped: of 9 bytes, 7 follow the mark and 6 are parsed.
    if (bytes.size() < 2) return;  // an empty file holds no weights
    // The text after the byte-order mark, as UTF-16 little-endian.
    const std::string_view body = bytes.substr(2, (bytes.size() - 2) & ~std::size_t{1});
    xmlSetStructuredErrorFunc(nullptr, IgnoreXmlError);
    std::unique_ptr<xmlDoc, DocumentFree> document(
        xmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, "UTF-16LE",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // Restores the library's default handler before any of the throws below can leave the
    // function.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!document) throw LearningDataError("the learning file is not well-formed XML");
    xmlNode* root = xmlDocGetRootElement(document.get());
    // Well-formed XML with another root element adds nothing and is not an error.
    if (!root || !NameIs(root, "DictionaryUserWeightsData")) return;
    xmlChar* version = xmlGetProp(root, reinterpret_cast<const xmlChar*>("version"));
    if (!version) throw LearningDataError("the learning file has no version");
    // An exact comparison of text: "3" or "3.00" counts as another version.
    const bool current = Utf8ToUtf16(reinterpret_cast<const char*>(version)) == kVersion;
    xmlFree(version);
    for (xmlNode* entry = root->children; entry; entry = entry->next) {
        if (!NameIs(entry, "Entry")) continue;
        LearningKey key;
        float weight = 0;
        for (xmlNode* field = entry->children; field; field = field->next) {
            if (NameIs(field, "SourceText")) {
                key.SourceText = Utf8ToUtf16(TextOf(field));
            } else if (NameIs(field, "SourceFeatures")) {
                key.SourceFeatures = Utf8ToUtf16(TextOf(field));
            } else if (NameIs(field, "TranslationKey")) {
                key.TranslationKey = Utf8ToUtf16(TextOf(field));
            } else if (NameIs(field, "LearningWeight")) {
                const std::string text = TextOf(field);
                // from_chars does not skip leading white space itself. It stops after the number,
                // so a line break behind it does no harm; text that is no number leaves the weight
                // at 0.
                const std::size_t start = text.find_first_not_of(" \t\r\n");
                float value = 0;
                if (start != std::string::npos &&
                    std::from_chars(text.data() + start, text.data() + text.size(), value).ec ==
                        std::errc()) {
                    weight = value;
                }
            }
        }
        // An entry lacking any of the three key parts is dropped, but one without a weight is kept
        // with 0.
        if (key.SourceText.empty() || key.SourceFeatures.empty() || key.TranslationKey.empty()) {
            continue;
        }
        // Runs before the store, so that the entry is filed under the key as the converter leaves
        // it; without a converter an older key is kept as read.
        if (!current && convertOlderKey) convertOlderKey(key);
        // Replaces a weight already held for this key, so the last of several equal entries wins;
        // weights the file does not mention stay.
        weights[key] = weight;
    }
}

}  // namespace ej
