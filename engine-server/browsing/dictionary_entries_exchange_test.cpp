/*
 * Checks the exchange format in both directions: scripted lookup results are exported and compared
 * with literal text, and literal documents are imported into entries made by a real manager. The
 * export tests drive FakeEntry, whose maps decide which properties answer and which fail, against
 * the real schema. The import tests go through Read, which wraps a body in a root element, parses
 * it with CollectingImporter and returns the finished entries. Read also leaves the progress
 * positions and the text length in the fixture, where they describe the latest call only.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine-server/browsing/browsing_test_support.h"
#include "engine-server/browsing/com_results.h"
#include "engine-server/browsing/dictionary_browsing_schema.h"
#include "engine-server/browsing/dictionary_entries_exporter.h"
#include "engine-server/browsing/dictionary_entries_importer.h"
#include "engine-server/browsing/entry_access.h"
#include "platform/com/no_dispatch_object.h"

namespace {

using namespace browsing_testing;
using UD = IDictionaryLookupResultEntry_UDEntry;
using LD = IDictionaryLookupResultEntry_LearningData;

// A lookup result whose answers a test sets; an absent inflection fails.
class FakeEntry final : public NoDispatchObject<IDictionaryLookupResultEntry, LD> {
  public:
    // The source and translation getters share these keys, so one POS answer fills both Language
    // blocks. A missing key reads as empty text, which the exporter leaves out for every field
    // except POS.
    std::map<std::u16string, std::u16string> fields{{u"POS", u"Noun"}};
    // Keyed by the schema's inflection name and shared by both sides. The schema's name lists
    // decide the side an inflection appears on: Singular comes out under English, Noun Base Form
    // under Japanese.
    std::map<std::u16string, std::u16string> inflections;
    // A name without a count reads as 0, the same as the fixed default below, so only a count set
    // to something else reaches LearningData.
    std::map<std::u16string, float> counts;

    HRESULT get_dictionaryName(BSTR* v) override { return ReturnText(u"", v); }
    HRESULT get_SourcePartOfSpeech(BSTR* v) override { return Field(u"POS", v); }
    HRESULT get_SourceSubPartOfSpeech(BSTR* v) override { return Field(u"SubPOS", v); }
    HRESULT get_SourceInflection(BSTR name, VARIANT* v) override { return Inflection(name, v); }
    HRESULT get_SourceInflectionPattern(BSTR* v) override { return Field(u"Pattern", v); }
    HRESULT get_SourceGender(BSTR* v) override { return Field(u"Gender", v); }
    HRESULT get_SourceDialect(BSTR* v) override { return Field(u"Dialect", v); }
    HRESULT get_TranslationPartOfSpeech(BSTR* v) override { return Field(u"POS", v); }
    HRESULT get_TranslationSubPartOfSpeech(BSTR* v) override { return Field(u"SubPOS", v); }
    HRESULT get_TranslationInflection(BSTR name, VARIANT* v) override {
        return Inflection(name, v);
    }
    HRESULT get_TranslationInflectionPattern(BSTR* v) override { return Field(u"Pattern", v); }
    HRESULT get_TranslationGender(BSTR* v) override { return Field(u"Gender", v); }
    HRESULT get_TranslationDialect(BSTR* v) override { return Field(u"Dialect", v); }
    // Answers alike for every slot name, so the number of Slot elements in the expected text
    // depends on the schema alone.
    HRESULT get_SemanticSlot(BSTR, VARIANT* v) override { return ReturnList({u"human"}, v); }
    HRESULT get_MiscelaneousAttribute(BSTR, BSTR* v) override { return ReturnText(u"", v); }
    HRESULT get_DefaultLearningCount(BSTR, float* count) override {
        return ReturnValue(0.0f, count);
    }
    HRESULT get_LearningCount(BSTR name, float* count) override {
        auto found = counts.find(std::u16string(bstr_view(name)));
        return ReturnValue(found == counts.end() ? 0.0f : found->second, count);
    }
    // Exporting only reads an entry, so the two modifying methods refuse.
    HRESULT put_LearningCount(BSTR, float) override { return E_NOTIMPL; }
    HRESULT ResetLearningCount(BSTR) override { return E_NOTIMPL; }

  private:
    // The mere presence of the GenderFails key makes the gender getters fail; its value is not
    // looked at. Other names never fail.
    HRESULT Field(const std::u16string& name, BSTR* v) {
        if (name == u"Gender" && fields.count(u"GenderFails")) return E_UNEXPECTED;
        auto found = fields.find(name);
        return ReturnText(found == fields.end() ? u"" : found->second, v);
    }
    // A missing name fails instead of giving an empty list, which takes the exporter through its
    // catch block. A present one comes back as a list of one text.
    HRESULT Inflection(BSTR name, VARIANT* v) {
        auto found = inflections.find(std::u16string(bstr_view(name)));
        if (found == inflections.end()) return E_UNEXPECTED;
        return ReturnList({found->second}, v);
    }
};

// Lets a test list raw pointers in braces; they are wrapped in the ComPtr vector that
// WriteDocument takes.
std::u16string Write(DictionaryEntriesExporter& exporter, std::vector<IUnknown*> entries) {
    std::vector<ComPtr<IUnknown>> held(entries.begin(), entries.end());
    return exporter.WriteDocument(held);
}

class ExchangeTest : public BrowsingTest {
  protected:
    ComPtr<DictionaryBrowsingSchema> schema_ = make_com<DictionaryBrowsingSchema>();
};

TEST_F(ExchangeTest, DocumentsConcatenateFromTheirPieces) {
    DictionaryEntriesExporter exporter(schema_.get());
    // With no entries the document is still complete: declaration, root start tag and root end
    // tag.
    EXPECT_EQ(Write(exporter, {}),
              u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"1.0\">\r\n"
              u"</DictEntryExportData>\r\n");
    ComPtr<FakeEntry> noun = make_com<FakeEntry>();
    noun->inflections = {{u"Singular", u"box"}, {u"Noun Base Form", u"hako"}};  // Plural fails
    // The expected block has no SubPOS line, because the exporter drops this value just as it
    // drops an empty one.
    noun->fields[u"SubPOS"] = u"Unknown";
    noun->counts[u"Singular"] = 0.5f;
    // The object implements two interfaces, so the cast names the one through which IUnknown is
    // reached.
    IUnknown* asEntry = static_cast<IDictionaryLookupResultEntry*>(noun.get());
    // An object that is no lookup result. The exporter passes over it, so the three objects listed
    // below give two blocks, and the entry listed twice is written twice.
    ComPtr<DictionaryBrowsingSchema> notAnEntry = make_com<DictionaryBrowsingSchema>();
    IUnknown* other = static_cast<IDictionaryBrowsingSchema*>(notAnEntry.get());
    const std::u16string document = Write(exporter, {asEntry, other, asEntry});
    const std::u16string block =
        exporter.WriteOneEntry(static_cast<IDictionaryLookupResultEntry*>(noun.get()));
    // Pieces written separately must join to exactly the text WriteDocument returns, with nothing
    // added between the blocks.
    EXPECT_EQ(document, DictionaryEntriesExporter::WriteHeader() + block + block +
                            DictionaryEntriesExporter::WriteFooter());
    // Plural is asked for but fails, so it has no inflection line; its count of 0 equals the
    // default, so it has no learning line either. Singular has 0.5 against 0 and is written with
    // six decimals. The spaces of Noun Base Form become hyphens in the element name.
    EXPECT_EQ(block,
              u"\t<Entry>\r\n"
              u"\t\t<Language Name=\"English\">\r\n"
              u"\t\t\t<POS>Noun</POS>\r\n"
              u"\t\t\t<Inflections>\r\n"
              u"\t\t\t\t<Singular>box</Singular>\r\n"
              u"\t\t\t</Inflections>\r\n"
              u"\t\t</Language>\r\n"
              u"\t\t<Language Name=\"Japanese\">\r\n"
              u"\t\t\t<POS>Noun</POS>\r\n"
              u"\t\t\t<Inflections>\r\n"
              u"\t\t\t\t<Noun-Base-Form>hako</Noun-Base-Form>\r\n"
              u"\t\t\t</Inflections>\r\n"
              u"\t\t</Language>\r\n"
              u"\t\t<LearningData>\r\n"
              u"\t\t\t<Singular>0.500000</Singular>\r\n"
              u"\t\t</LearningData>\r\n"
              u"\t\t<Semantics>\r\n"
              u"\t\t\t<Slot Name=\"1\">\r\n"
              u"\t\t\t\t<I-0>human</I-0>\r\n"
              u"\t\t\t</Slot>\r\n"
              u"\t\t</Semantics>\r\n"
              u"\t</Entry>\r\n");
    // Unlike a failing inflection, which costs only its own line, a failing field abandons the
    // whole document.
    noun->fields[u"GenderFails"] = u"";
    EXPECT_THROW(Write(exporter, {asEntry}), HResultError);
}

// Completed entries, for reading documents without a dictionary.
class CollectingImporter final : public DictionaryEntriesImporter {
  public:
    using DictionaryEntriesImporter::DictionaryEntriesImporter;
    // In document order, each added once all of its child elements have been applied.
    std::vector<ComPtr<IDispatch>> entries;
    // One position for each element directly under the root, whether or not it is an Entry.
    std::vector<std::size_t> positions;

  protected:
    void ReportProgress(std::size_t position) override { positions.push_back(position); }
    void EntryCompleted(IDispatch* entry) override { entries.emplace_back(entry); }
};

class ImportTest : public ExchangeTest {
  protected:
    // The root carries version 9, not the 1.0 the exporter writes, and the entries are read all
    // the same. Passing another root name tests how the reader treats foreign documents.
    std::vector<ComPtr<IDispatch>> Read(const std::u16string& body,
                                        std::u16string root = u"DictEntryExportData") {
        const std::u16string text =
            u"<?xml version=\"1.0\"?><" + root + u" version=\"9\">" + body + u"</" + root + u">";
        CollectingImporter importer(static_cast<IDictionaryBrowsing_Lookup*>(manager_.get()));
        importer.ParseText(text);
        positions_ = importer.positions;
        textLength_ = text.size();
        return importer.entries;
    }
    ComPtr<DictionaryBrowsingManager> manager_ = MakeManager(nullptr);
    std::vector<std::size_t> positions_;
    std::size_t textLength_ = 0;
};

// A root of another name, even one that differs only in case or by a prefix, gives no entries and
// no error, while malformed text and a document type declaration throw.
TEST_F(ImportTest, RootsAndProgress) {
    EXPECT_TRUE(Read(u"").empty());
    EXPECT_TRUE(positions_.empty());
    EXPECT_TRUE(Read(u"<Entry/>", u"dictentryexportdata").empty());
    EXPECT_TRUE(Read(u"<Entry/>", u"x:DictEntryExportData").empty());
    // Three of the four elements are entries. The fourth, Other, yields none but still moves the
    // progress, hence four positions; the line break between elements counts for nothing.
    EXPECT_EQ(Read(u"<Entry/>\n<Other/><Entry></Entry><Entry/>").size(), 3u);
    ASSERT_EQ(positions_.size(), 4u);
    EXPECT_LE(positions_.back(), textLength_);
    EXPECT_TRUE(std::is_sorted(positions_.begin(), positions_.end()));
    // Used directly because Read always closes its root, and this text must end with the root
    // still open.
    CollectingImporter importer(static_cast<IDictionaryBrowsing_Lookup*>(manager_.get()));
    EXPECT_THROW(importer.ParseText(u"<DictEntryExportData>"), HResultError);
    // A DTD is refused before any of its entities could be expanded.
    EXPECT_THROW(
        importer.ParseText(u"<!DOCTYPE d [<!ENTITY e SYSTEM \"/etc/hostname\"><!ENTITY i \"i\">]>"
                           u"<DictEntryExportData><Entry><Language Name=\"English\"><POS>Noun</POS>"
                           u"<Inflections><Singular>a&e;&i;b</Singular></Inflections></Language>"
                           u"</Entry></DictEntryExportData>"),
        HResultError);
    EXPECT_TRUE(importer.entries.empty());
}

// The order of the elements carries the meaning here: inflections, counts and slots are looked up
// by the part of speech stored at that moment.
TEST_F(ImportTest, ChildrenApplyInDocumentOrder) {
    const auto entries = Read(
        u"<Entry>"
        u"<Language Name=\"Japanese\"><POS>Verb</POS><Inflections><Past>totta</Past>"
        u"</Inflections></Language>"
        u"<Language Name=\"english\"><POS>Adverb</POS></Language>"
        u"<Language Name=\"English\"><Inflections><Singular>early</Singular></Inflections>"
        u"<POS>Noun</POS><Inflections><Singular>ox</Singular><Singular>second</Singular>"
        u"<Plural>oxen</Plural></Inflections></Language>"
        u"<LearningData><Plural>0.5</Plural><Singular>abc</Singular><Singular>-0.5</Singular>"
        u"<Plural>0.000000</Plural></LearningData>"
        u"<Semantics><Slot Name=\"1\"></Slot><Slot Name=\"2\"><I-0>x</I-0></Slot></Semantics>"
        u"<PreferredPOSxyz>ignored</PreferredPOSxyz>"
        u"</Entry>");
    ASSERT_EQ(entries.size(), 1u);
    IDispatch* entry = entries[0].get();
    // Adverb stood under "english" in lower case, which matches neither language of the schema, so
    // only Noun was applied to the source side.
    EXPECT_EQ(GetText(entry, u"SourcePartOfSpeech"), u"Noun");
    // The text "early" came before the POS element and does not survive. Within the later
    // Inflections element the first Singular wins, so "second" is dropped.
    EXPECT_EQ(GetText(entry, u"SourceInflection", {Variant(u"Singular")}), u"ox");
    EXPECT_EQ(GetText(entry, u"SourceInflection", {Variant(u"Plural")}), u"oxen");
    EXPECT_EQ(GetText(entry, u"TranslationInflection", {Variant(u"Past")}), u"totta");
    ComPtr<LD> learning = RequireInterface<LD>(entry);
    // Matches neither expected count, so a getter that stored nothing would fail the check.
    float count = 9;
    learning->get_LearningCount(BStr(u"Singular").get(), &count);
    // The text abc is no number and is skipped; -0.5 is then squared with its sign kept, giving
    // -0.25.
    EXPECT_FLOAT_EQ(count, -0.25f);
    learning->get_LearningCount(BStr(u"Plural").get(), &count);
    EXPECT_FLOAT_EQ(count, 0.25f);  // a count equal to the default changes nothing
    // Slot 1 is known for a noun but held no items, so it is stored as an empty list.
    EXPECT_TRUE(
        BstrSafeArrayToStrings(Call(entry, u"SemanticSlot", DISPATCH_PROPERTYGET, {Variant(u"1")}))
            .empty());
    EXPECT_TRUE(
        BstrSafeArrayToStrings(Call(entry, u"SemanticSlot", DISPATCH_PROPERTYGET, {Variant(u"2")}))
            .empty());                                                      // a noun has one slot
    EXPECT_EQ(Call(entry, u"PreferredPOS", DISPATCH_PROPERTYGET).lVal, 0);  // base reader
}

}  // namespace
