/*
 * Builds the exchange document by joining finished lines, each helper returning the complete text
 * of its element at the depth it is given. The schema says which inflection and slot names belong
 * to a part of speech, and the entry is then asked for the value of each. A failing property
 * throws out of the whole call, except that a single unreadable inflection or slot is caught where
 * it is read. Derived classes can change the header, the entry body and the side fields, and can
 * follow progress.
 */
#include "engine-server/browsing/dictionary_entries_exporter.h"

#include <charconv>

#include "engine-server/browsing/entry_access.h"
#include "framework/xml_text_writer.h"

using namespace exchange_xml;

namespace {

using Entry = IDictionaryLookupResultEntry;
using Schema = IDictionaryBrowsingSchema;
// Used for both the start and the end tag, so the two cannot differ. The importer compares the
// root's name with this spelling exactly, case included.
constexpr std::u16string_view kRoot = u"DictEntryExportData";

std::u16string Line(int depth, const std::u16string& text) {
    return Indent(depth) + text + std::u16string(kLineEnd);
}

// An end tag is made as a start tag whose name begins with a slash.
std::u16string End(std::u16string_view name) { return StartTag(u"/" + std::u16string(name)); }

}  // namespace

std::u16string FormatLearningCount(float count) {
    // A float has at most 39 digits before the point; with sign, point and six decimals that makes
    // 47 characters, so finite values fit.
    char buffer[64];
    // Rounds to six decimals: 0.5 gives 0.500000, and 0.0000001 gives 0.000000.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(count),
                                      std::chars_format::fixed, 6);
    if (error != std::errc()) return u"0.000000";
    return std::u16string(buffer, end);
}

DictionaryEntriesExporter::DictionaryEntriesExporter(IDictionaryBrowsingSchema* schema)
    : schema_(schema) {}

std::u16string DictionaryEntriesExporter::WriteHeader() {
    return u"<?xml version=\"1.0\"?>" + std::u16string(kLineEnd) +
           Line(0, StartTagWithAttribute(kRoot, u"version", u"1.0"));
}

std::u16string DictionaryEntriesExporter::WriteFooter() { return Line(0, End(kRoot)); }

// Objects that are not entries add no text but are still counted in the progress. The header comes
// from a virtual method, while the footer is fixed, so a replaced header must open the same root
// element.
std::u16string DictionaryEntriesExporter::WriteDocument(
    const std::vector<ComPtr<IUnknown>>& entries) {
    std::u16string document = DocumentHeader();
    int done = 0;
    for (const ComPtr<IUnknown>& object : entries) {
        if (ComPtr<Entry> entry = QueryOptional<Entry>(object.get())) {
            // Grows geometrically rather than once per line.
            if (document.capacity() < document.size() + 1000)
                document.reserve(2 * (document.size() + 1000));
            document += WriteEntry(entry.get(), 1);
        }
        ReportProgress(++done);
    }
    return document + WriteFooter();
}

// Gives the same text the entry would have inside WriteDocument, but reports no progress.
std::u16string DictionaryEntriesExporter::WriteOneEntry(IUnknown* object) {
    ComPtr<Entry> entry = QueryOptional<Entry>(object);
    return entry ? WriteEntry(entry.get(), 1) : std::u16string();
}

std::u16string DictionaryEntriesExporter::WriteEntry(Entry* entry, int depth) {
    return Line(depth, StartTag(u"Entry")) + WriteEntryBody(entry, depth + 1) +
           Line(depth, End(u"Entry"));
}

// The Language blocks must come first: the importer applies children in document order and picks
// the names valid in LearningData and Semantics by the source part of speech it has already
// stored.
std::u16string DictionaryEntriesExporter::WriteEntryBody(Entry* entry, int depth) {
    return WriteLanguage(entry, true, depth) + WriteLanguage(entry, false, depth) +
           WriteLearningData(entry, depth) + WriteSemantics(entry, depth) +
           WritePreferredPOS(entry, depth);
}

// The language name comes from the schema, not from the entry. The importer compares it exactly to
// tell which side the block belongs to.
std::u16string DictionaryEntriesExporter::WriteLanguage(Entry* entry, bool source, int depth) {
    const std::u16string language = ReadText<Schema>(
        schema_.get(), source ? &Schema::get_SourceLanguage : &Schema::get_TranslationLanguage);
    return Line(depth, StartTagWithAttribute(u"Language", u"Name", language)) +
           WriteSideFields(entry, source, depth + 1) + Line(depth, End(u"Language"));
}

std::u16string DictionaryEntriesExporter::WriteSideFields(Entry* entry, bool source, int depth) {
    using Getter = HRESULT (Entry::*)(BSTR*);
    struct Field {
        std::u16string_view element;
        Getter get;
    };
    // POS has to stay at index 0, since the code below writes that one unconditionally, even when
    // it is empty. The count of five is repeated in the values array and in both loops.
    const Field fields[] = {
        {u"POS", source ? &Entry::get_SourcePartOfSpeech : &Entry::get_TranslationPartOfSpeech},
        {u"SubPOS",
         source ? &Entry::get_SourceSubPartOfSpeech : &Entry::get_TranslationSubPartOfSpeech},
        {u"InflectionPattern",
         source ? &Entry::get_SourceInflectionPattern : &Entry::get_TranslationInflectionPattern},
        {u"Gender", source ? &Entry::get_SourceGender : &Entry::get_TranslationGender},
        {u"Dialect", source ? &Entry::get_SourceDialect : &Entry::get_TranslationDialect},
    };
    // Every field is read before anything is written.
    std::u16string values[5];
    for (int i = 0; i < 5; ++i) values[i] = ReadText<Entry>(entry, fields[i].get);
    std::u16string text = Line(depth, TextElement(fields[0].element, values[0]));
    // The optional fields are dropped when they are empty or hold the unknown marker.
    for (int i = 1; i < 5; ++i)
        if (!values[i].empty() && values[i] != kUnknown)
            text += Line(depth, TextElement(fields[i].element, values[i]));
    // Written even when no inflection follows, so both Language blocks always contain this
    // element.
    text += Line(depth, StartTag(u"Inflections"));
    // The map yields its names in sorted order, not in the order of the schema's list.
    for (const auto& [name, inflection] : CollectInflections(entry, source))
        if (!inflection.empty()) text += Line(depth + 1, TextElement(name, inflection));
    return text + Line(depth, End(u"Inflections"));
}

// Returns every name the schema lists for the side's part of speech, with empty text where the
// entry had none or could not be read. WriteSideFields skips the empty ones, but WriteLearningData
// still needs their names.
std::map<std::u16string, std::u16string> DictionaryEntriesExporter::CollectInflections(
    Entry* entry, bool source) {
    const std::u16string partOfSpeech = ReadText<Entry>(
        entry, source ? &Entry::get_SourcePartOfSpeech : &Entry::get_TranslationPartOfSpeech);
    const NameList names = ReadListAt<Schema>(
        schema_.get(),
        source ? &Schema::get_SourceInflectionNames : &Schema::get_TranslationInflectionNames,
        partOfSpeech);
    std::map<std::u16string, std::u16string> inflections;
    for (const std::u16string& name : names) {
        std::u16string text;
        // Caught for each name, so one failure leaves the others intact. Failing to read the part
        // of speech or the name list happens outside and does throw.
        try {
            const NameList texts = ReadListAt<Entry>(
                entry, source ? &Entry::get_SourceInflection : &Entry::get_TranslationInflection,
                name);
            // An inflection may have several texts; only the first is kept.
            if (!texts.empty()) text = texts.front();
        } catch (...) {
            // an inflection that cannot be read is left out
        }
        inflections.emplace(name, std::move(text));
    }
    return inflections;
}

std::u16string DictionaryEntriesExporter::WriteLearningData(Entry* entry, int depth) {
    using Learning = IDictionaryLookupResultEntry_LearningData;
    // Learning data is optional: an entry without this interface simply gets no such element.
    ComPtr<Learning> learning = QueryOptional<Learning>(entry);
    if (!learning) return {};
    std::u16string children;
    // Counts are kept by source inflection. A name whose text is empty is still asked for its
    // count, and here a failing getter throws.
    for (const auto& [name, text] : CollectInflections(entry, true)) {
        BStr inflection(name);
        // Both start out equal, so getters that succeed without storing anything produce no line.
        float count = -2.0f;
        float defaultCount = -2.0f;
        ThrowIfFailed(learning->get_LearningCount(inflection.get(), &count));
        ThrowIfFailed(learning->get_DefaultLearningCount(inflection.get(), &defaultCount));
        // Only a count that differs from its default is written: 0.5 against a default of 0 gives
        // a line, 0 against 0 gives none. When no line results, the element itself is left out.
        if (count != defaultCount)
            children += Line(depth + 1, TextElement(name, FormatLearningCount(count)));
    }
    if (children.empty()) return {};
    return Line(depth, StartTag(u"LearningData")) + children + Line(depth, End(u"LearningData"));
}

std::u16string DictionaryEntriesExporter::WriteSemantics(Entry* entry, int depth) {
    const std::u16string partOfSpeech = ReadText<Entry>(entry, &Entry::get_SourcePartOfSpeech);
    const NameList slots =
        ReadListAt<Schema>(schema_.get(), &Schema::get_SemanticSlotNames, partOfSpeech);
    // A part of speech without slots has no Semantics element. Otherwise each slot is written,
    // including those without atoms.
    if (slots.empty()) return {};
    std::u16string text = Line(depth, StartTag(u"Semantics"));
    for (const std::u16string& slot : slots) {
        text += Line(depth + 1, StartTagWithAttribute(u"Slot", u"Name", slot));
        NameList atoms;
        try {
            atoms = ReadListAt<Entry>(entry, &Entry::get_SemanticSlot, slot);
        } catch (...) {
            // a slot whose atoms cannot be read is written empty
        }
        text += WriteIndexedItems(atoms, depth + 2);
        text += Line(depth + 1, End(u"Slot"));
    }
    return text + Line(depth, End(u"Semantics"));
}

// Names the items I-0, I-1 and so on from their position. The importer ignores these names and
// relies on the order of the elements.
std::u16string DictionaryEntriesExporter::WriteIndexedItems(const NameList& items, int depth) {
    std::u16string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string index = std::to_string(i);
        text +=
            Line(depth, TextElement(u"I-" + std::u16string(index.begin(), index.end()), items[i]));
    }
    return text;
}

// The element is a flag: its presence says the value was not 0, and its content is empty, so the
// value itself is not kept.
std::u16string DictionaryEntriesExporter::WritePreferredPOS(Entry* entry, int depth) {
    using UD = IDictionaryLookupResultEntry_UDEntry;
    ComPtr<UD> user = QueryOptional<UD>(entry);
    if (!user) return {};
    LONG preferred = 0;
    ThrowIfFailed(user->get_PreferredPOS(&preferred));
    return preferred != 0 ? Line(depth, TextElement(u"PreferredPOS", u"")) : std::u16string();
}
