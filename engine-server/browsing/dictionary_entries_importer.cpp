/*
 * Reads an exchange document into new entries obtained from the browsing object. Once the root is
 * accepted, each Entry element directly under it gets a fresh entry, its children are applied in
 * document order, and the result is handed to EntryCompleted. Later children depend on earlier
 * ones, because inflections, counts and slots are looked up by the part of speech the entry holds
 * at that moment. Unknown names are passed over, whereas a failing call on the entry or the schema
 * throws and ends the import.
 */
#include "engine-server/browsing/dictionary_entries_importer.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>

#include "engine-server/browsing/entry_access.h"
#include "framework/xml_text_writer.h"
#include "platform/win32/codepage.h"

namespace {

using UD = IDictionaryLookupResultEntry_UDEntry;
using Learning = IDictionaryLookupResultEntry_LearningData;
using Schema = IDictionaryBrowsingSchema;

// The child elements of a node; text between them is not counted.
template <class Visit>
void ForEachElement(const xmlNode* parent, Visit visit) {
    // The next sibling is read after the visit, so the visit must leave the node linked in the
    // tree.
    for (const xmlNode* child = parent->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE) visit(child);
}

// Characters of an element's markup, for the progress position.
std::size_t MarkupLength(const xmlNode* node) {
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
    // Without a buffer the length is 0: progress stands still for this element, but the import
    // goes on.
    if (!buffer) return 0;
    // Level 0 and format 0 add no indentation, which would otherwise inflate the length.
    xmlNodeDump(buffer.get(), node->doc, const_cast<xmlNode*>(node), 0, 0);
    const char* bytes = reinterpret_cast<const char*>(xmlBufferContent(buffer.get()));
    // Converted back because textLength_ is counted in UTF-16 units, not in UTF-8 bytes.
    return Utf8ToUtf16(
               std::string_view(bytes, static_cast<std::size_t>(xmlBufferLength(buffer.get()))))
        .size();
}

}  // namespace

// Reads the number at the start of the text and ignores what follows it, so "0.5 x" gives 0.5.
// When there is no number, or it is out of range, the result is false and value keeps what the
// caller put there.
bool ScanLearningCount(std::u16string_view text, float& value) {
    std::string narrow;
    // A character outside ASCII becomes 0x7f, which is neither a space nor part of a number, so
    // the scan stops there. Cutting it down to its low byte could have produced a digit.
    for (char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '\x7f';
    // from_chars accepts neither leading white space nor a plus sign, so both are stepped over
    // first.
    std::size_t start = narrow.find_first_not_of(" \t\n\r\v\f");
    if (start == std::string::npos) return false;
    if (narrow[start] == '+') ++start;
    double scanned = 0;
    auto [end, error] = std::from_chars(narrow.data() + start, narrow.data() + narrow.size(),
                                        scanned, std::chars_format::general);
    if (error != std::errc()) return false;
    value = static_cast<float>(scanned);
    return true;
}

DictionaryEntriesImporter::DictionaryEntriesImporter(IDictionaryBrowsing* browsing)
    : browsing_(browsing) {}

void DictionaryEntriesImporter::ParseText(std::u16string_view text) {
    // Taken before the conversion: progress is measured in the caller's UTF-16 units and never
    // exceeds this length.
    textLength_ = text.size();
    const std::string bytes = Utf16ToUtf8(text);
    // libxml2 takes sizes as int. The check uses the converted bytes, since one UTF-16 unit can
    // become three of them.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw HResultError(E_INVALIDARG);
    LoadXML(bytes, "UTF-8");
}

void DictionaryEntriesImporter::ProcessRootElement(const xmlNode* root, const xmlDoc* document) {
    // The format has no DOCTYPE: a document with one is refused, so that no
    // entity of it is ever expanded.
    if (!root || document->intSubset || document->extSubset) throw HResultError(E_INVALIDARG);
    // A prefixed name is never the root's name.
    if (root->ns && root->ns->prefix) return;
    // A foreign root is not an error; the import ends with no entries. RootElementFound is called
    // only for an accepted root and before the first entry is created.
    if (NodeName(root) != u"DictEntryExportData") return;
    RootElementFound(root);
    ProcessDocument(root);
}

// Elements that are not entries, or that are in a namespace, are skipped but still move the
// position.
void DictionaryEntriesImporter::ProcessDocument(const xmlNode* root) {
    std::size_t position = 0;
    ForEachElement(root, [&](const xmlNode* child) {
        if (NodeName(child) == u"Entry" && !child->ns) ProcessEntry(child);
        // An estimate: white space between elements is not counted, and the dumped markup may be
        // longer or shorter than what was read. The cap keeps the position within the text.
        position = std::min(position + MarkupLength(child), textLength_);
        ReportProgress(position);
    });
}

// EntryCompleted runs only after all children were applied, so an entry whose child throws is
// never handed on.
void DictionaryEntriesImporter::ProcessEntry(const xmlNode* element) {
    ComPtr<IDictionaryBrowsing_UDEditing> editing =
        RequireInterface<IDictionaryBrowsing_UDEditing>(browsing_.get());
    ComPtr<IDispatch> entry;
    ThrowIfFailed(editing->NewEntry(entry.put()));
    ForEachElement(element, [&](const xmlNode* child) { ProcessEntryChild(entry.get(), child); });
    EntryCompleted(entry.get());
}

// Children with other names are ignored, among them the PreferredPOS element the exporter can
// write.
void DictionaryEntriesImporter::ProcessEntryChild(IDispatch* entry, const xmlNode* child) {
    const std::u16string name = NodeName(child);
    if (name == u"Language") {
        ReadLanguage(entry, child);
    } else if (name == u"LearningData") {
        ReadLearningData(entry, child);
    } else if (name == u"Semantics") {
        ComPtr<UD> user = QueryOptional<UD>(entry);
        if (!user) return;
        // This is whatever an earlier Language element stored, so a Semantics element placed
        // before it is matched against the slots of another part of speech.
        const std::u16string partOfSpeech = ReadText<UD>(user.get(), &UD::get_SourcePartOfSpeech);
        // Only slots named in the document are set, and one without items is set to an empty list;
        // the others keep what the entry had.
        for (const auto& [slot, atoms] : ReadSemantics(partOfSpeech, child)) {
            Variant value = StringsToVariantArray(atoms);
            ThrowIfFailed(user->put_SemanticSlot(BStr(slot).get(), value));
        }
    }
}

ComPtr<IDictionaryBrowsingSchema> DictionaryEntriesImporter::SchemaObject() {
    ComPtr<IDispatch> schema;
    ThrowIfFailed(browsing_->get_DictionaryBrowsingSchema(schema.put()));
    return RequireInterface<IDictionaryBrowsingSchema>(schema.get());
}

void DictionaryEntriesImporter::ReadLanguage(IDispatch* entry, const xmlNode* element) {
    ComPtr<UD> user = RequireInterface<UD>(entry);
    const std::u16string language = Attribute(element, "Name");
    ComPtr<IDictionaryBrowsingSchema> schema = SchemaObject();
    // Compared exactly, case included. If the schema names the same language for both sides, both
    // flags are true and each field is written to both.
    const bool source = language == ReadText<Schema>(schema.get(), &Schema::get_SourceLanguage);
    const bool translation =
        language == ReadText<Schema>(schema.get(), &Schema::get_TranslationLanguage);
    if (!source && !translation) return;
    using Setter = HRESULT (UD::*)(BSTR);
    struct Field {
        std::u16string_view element;
        Setter source;
        Setter translation;
    };
    static const Field kFields[] = {
        {u"POS", &UD::put_SourcePartOfSpeech, &UD::put_TranslationPartOfSpeech},
        {u"SubPOS", &UD::put_SourceSubPartOfSpeech, &UD::put_TranslationSubPartOfSpeech},
        {u"InflectionPattern", &UD::put_SourceInflectionPattern,
         &UD::put_TranslationInflectionPattern},
        {u"Gender", &UD::put_SourceGender, &UD::put_TranslationGender},
        {u"Dialect", &UD::put_SourceDialect, &UD::put_TranslationDialect},
    };
    // Fields are stored as they are met, so POS has to come before Inflections for the inflections
    // to be recognised.
    ForEachElement(element, [&](const xmlNode* child) {
        const std::u16string name = NodeName(child);
        for (const Field& field : kFields) {
            if (name != field.element) continue;
            const std::u16string text = NodeText(child);
            if (source) WriteText<UD>(user.get(), field.source, text);
            if (translation) WriteText<UD>(user.get(), field.translation, text);
        }
        if (name != u"Inflections") return;
        for (bool side : {true, false}) {
            if (side ? !source : !translation) continue;
            // Read again for each Inflections element, because a POS element in between may have
            // changed which names are valid.
            const std::u16string partOfSpeech = ReadText<UD>(
                user.get(), side ? &UD::get_SourcePartOfSpeech : &UD::get_TranslationPartOfSpeech);
            for (const auto& [inflection, text] : ReadInflections(side, partOfSpeech, child))
                WriteTextAt<UD>(user.get(),
                                side ? &UD::put_SourceInflection : &UD::put_TranslationInflection,
                                inflection, text);
        }
    });
}

// The result is keyed by the schema's inflection name, which the setters take, and not by the
// element name.
std::map<std::u16string, std::u16string> DictionaryEntriesImporter::ReadInflections(
    bool source, const std::u16string& partOfSpeech, const xmlNode* element) {
    const NameList names = ReadListAt<Schema>(
        SchemaObject().get(),
        source ? &Schema::get_SourceInflectionNames : &Schema::get_TranslationInflectionNames,
        partOfSpeech);
    std::map<std::u16string, std::u16string> texts;
    ForEachElement(element, [&](const xmlNode* child) {
        const std::u16string name = NodeName(child);
        // Schema names are converted to element names for the comparison: Noun Base Form matches
        // Noun-Base-Form. An element that matches none is dropped, and of repeated ones emplace
        // keeps the first.
        for (const std::u16string& inflection : names)
            if (exchange_xml::MakeElementName(inflection) == name)
                texts.emplace(inflection, NodeText(child));
    });
    return texts;
}

void DictionaryEntriesImporter::ReadLearningData(IDispatch* entry, const xmlNode* element) {
    ComPtr<UD> user = RequireInterface<UD>(entry);
    ComPtr<Learning> learning = QueryOptional<Learning>(entry);
    if (!learning) return;
    const NameList names =
        ReadListAt<Schema>(SchemaObject().get(), &Schema::get_SourceInflectionNames,
                           ReadText<UD>(user.get(), &UD::get_SourcePartOfSpeech));
    // Each element is applied as it is met, so with repeated names a later usable count replaces
    // an earlier one, unlike in ReadInflections.
    ForEachElement(element, [&](const xmlNode* child) {
        const std::u16string name = NodeName(child);
        for (const std::u16string& inflection : names) {
            if (exchange_xml::MakeElementName(inflection) != name) continue;
            const BStr key(inflection);
            float defaultCount = -2.0f;
            ThrowIfFailed(learning->get_DefaultLearningCount(key.get(), &defaultCount));
            float value = defaultCount;
            // The default is compared with the count as written, before squaring. With a default
            // of 0, a text of 0.000000 leaves an earlier count alone, while 0.5 is stored as 0.25
            // and -0.5 as -0.25.
            if (!ScanLearningCount(NodeText(child), value) || value == defaultCount) continue;
            // The file holds counts; the entry takes the weight, sign(v)·v².
            ThrowIfFailed(learning->put_LearningCount(
                key.get(), value < 0 ? -(value * value) : value * value));
        }
    });
}

std::map<std::u16string, NameList> DictionaryEntriesImporter::ReadSemantics(
    const std::u16string& partOfSpeech, const xmlNode* element) {
    const NameList slots =
        ReadListAt<Schema>(SchemaObject().get(), &Schema::get_SemanticSlotNames, partOfSpeech);
    std::map<std::u16string, NameList> atoms;
    ForEachElement(element, [&](const xmlNode* child) {
        const std::u16string name = Attribute(child, "Name");
        // Slots the schema does not list for this part of speech are dropped, as is a Slot without
        // a matching Name.
        if (std::find(slots.begin(), slots.end(), name) == slots.end()) return;
        NameList list;
        // Items are taken in document order whatever their element names are, so their numbering
        // has no effect.
        ForEachElement(child, [&](const xmlNode* item) { list.push_back(NodeText(item)); });
        // The first element for a slot wins; items of a later one with the same name are not
        // merged in.
        atoms.emplace(name, std::move(list));
    });
    return atoms;
}
