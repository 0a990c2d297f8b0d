/*
 * Drives the manager's export and import against real stored entries: text goes out through
 * Export, comes back through Import, and the result is read again with a lookup of all entries.
 * One test makes a full round trip of export, deletion and import and compares the records by
 * value. Others feed hand-written "1.0" and "1.1" documents to Import and check which parts of
 * speech, attributes and translations come out of them. The rest cover empty and wrong input,
 * progress reports, cancelling, and text that import refuses. The tests share the fixture's
 * dictionary through `manager_`, so each counts on it being empty at the start.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "je-server/browsing/je_browsing_test_support.h"

namespace {

using namespace je_testing;
using browsing_testing::RecordingProgress;

// The helpers wrap the manager's calls so that a test can work with plain strings and sorted
// records. They keep no state of their own; the dictionary behind `manager_` is what carries over
// from one call to the next within a test.
class ExchangeTest : public JEBrowsingTest {
  protected:
    std::u16string Export(const std::vector<ComPtr<IDispatch>>& entries,
                          IDispatch* progress = nullptr) {
        BStr text;
        EXPECT_EQ(manager_->Export(EntryArray(entries), progress, text.put()), S_OK);
        return std::u16string(text.View());
    }
    // Hands back the raw HRESULT because refused entries do not show in it: they arrive in
    // `errors`, while the call itself still answers S_OK. Tests that care about refusals must pass
    // a log.
    HRESULT Import(std::u16string_view text, IDispatch* progress = nullptr,
                   RecordingErrorLog* errors = nullptr) {
        return manager_->Import(BStr(kUser).get(), BStr(text).get(), progress, errors);
    }
    // Reads the whole dictionary back as plain records, which stay comparable after the entries
    // they came from are deleted.
    std::vector<DictionaryLookupResult> Stored() {
        std::vector<DictionaryLookupResult> records;
        for (const auto& entry : Lookup(u"", u"AllEntries"))
            records.push_back(je::RecordOfEntry(entry.get()));
        // Sorted by headword so that tests can index the result whatever order the lookup gives.
        // The comparison is by UTF-16 value, not by reading: 京都 (U+4EAC) comes before 猫 (U+732B),
        // and that before 見る (U+898B).
        std::sort(records.begin(), records.end(),
                  [](const auto& a, const auto& b) { return a.headword < b.headword; });
        return records;
    }
    // An Update with an old entry and no new one removes the old one. The ASSERT leaves just this
    // helper on failure, not the calling test, so the caller has to check for itself that the
    // dictionary is empty.
    void DeleteAll() {
        for (const auto& entry : Lookup(u"", u"AllEntries"))
            ASSERT_EQ(Update(entry.get(), nullptr), S_OK);
    }
};

// Wraps entries in the root element whose version attribute selects how import reads the Language
// elements. The entries are inserted as they are, so they must already be valid XML.
std::u16string Document(std::u16string_view version, std::u16string_view entries) {
    return u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"" + std::u16string(version) +
           u"\">\r\n" + std::u16string(entries) + u"</DictEntryExportData>\r\n";
}

// Two entries are enough to cover both shapes: a noun with one translation, and a SahenNoun whose
// two translations carry different attributes.
TEST_F(ExchangeTest, ExportThenImportGivesTheSameEntries) {
    ComPtr<IDispatch> noun =
        MakeEntry({u"Noun", u"猫", {u"cat"}, {{u"意味", u"動物"}, {u"登録", u"独立"}}});
    // The value holds <, & and >, which would break the document if written raw. It must appear
    // escaped in the text and come back unescaped after the import.
    PutText(noun.get(), u"TranslationAttribute",
            {Variant(LONG(0)), Variant(u"複数形"), Variant(u"/cats<&>")});
    PutText(noun.get(), u"TranslationAttribute",
            {Variant(LONG(0)), Variant(u"英品詞"), Variant(u"noun")});
    ASSERT_EQ(Update(nullptr, noun.get()), S_OK);
    ComPtr<IDispatch> sahen = MakeEntry({u"SahenNoun", u"勉強", {u"study", u"learn"}});
    // Index 1 is given its attribute before index 0, so an export that went by the order of the
    // puts instead of the index would swap noun and verb.
    PutText(sahen.get(), u"TranslationAttribute",
            {Variant(LONG(1)), Variant(u"英品詞"), Variant(u"verb")});
    PutText(sahen.get(), u"TranslationAttribute",
            {Variant(LONG(0)), Variant(u"英品詞"), Variant(u"noun")});
    ASSERT_EQ(Update(nullptr, sahen.get()), S_OK);
    const std::vector<DictionaryLookupResult> before = Stored();
    ASSERT_EQ(before.size(), 2u);

    // This list keeps the lookup's own order, unlike the sorted `before`. The export and the
    // piecewise calls below must use the same list, or their texts would differ.
    std::vector<ComPtr<IDispatch>> entries = Lookup(u"", u"AllEntries");
    ComPtr<RecordingProgress> progress = make_com<RecordingProgress>();
    const std::u16string text = Export(entries, progress.get());
    // Progress counts entries from 1 as they are written, 1 and then 2, and ends with a single
    // completion call whose argument is 1.
    EXPECT_EQ(progress->processed, (std::vector<LONG>{1, 2}));
    EXPECT_EQ(progress->done, std::vector<LONG>{1});
    EXPECT_NE(text.find(u"<DictEntryExportData version=\"1.1\">"), std::u16string::npos);
    EXPECT_NE(text.find(u"<Base-Form>猫</Base-Form>"), std::u16string::npos);
    EXPECT_NE(text.find(u"/cats&lt;&amp;&gt;"), std::u16string::npos);

    // The pieces make the same document.
    BStr header, footer, one, two;
    ASSERT_EQ(manager_->GetExportHeader(header.put()), S_OK);
    ASSERT_EQ(manager_->GetExportFooter(footer.put()), S_OK);
    // Entries are exported one at a time in the order the array had, so header, first, second and
    // footer must join up to exactly the text of the single call, line ends included.
    ASSERT_EQ(manager_->ExportOneEntry(entries[0].get(), one.put()), S_OK);
    ASSERT_EQ(manager_->ExportOneEntry(entries[1].get(), two.put()), S_OK);
    EXPECT_EQ(std::u16string(header.View()) + std::u16string(one.View()) +
                  std::u16string(two.View()) + std::u16string(footer.View()),
              text);

    // Well-formed for another reader.
    const std::filesystem::path file = JEData() / "export.xml";
    {
        // Binary mode keeps the line ends as exported. The enclosing block closes the stream, so
        // that the file is completely written before xmllint opens it.
        std::ofstream out(file, std::ios::binary);
        out << Utf16ToUtf8(text);
    }
    // The exit status is 0 just when the parser accepts the file; --nonet keeps it off the
    // network, and its messages are dropped. The test therefore needs xmllint on the machine that
    // runs it.
    const std::string command = "xmllint --noout --nonet '" + file.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);

    DeleteAll();
    // Without this check, entries left over from before could pass for imported ones.
    ASSERT_TRUE(Stored().empty());
    ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
    EXPECT_EQ(Import(text, nullptr, log.get()), S_OK);
    EXPECT_TRUE(log->reports.empty());
    const std::vector<DictionaryLookupResult> after = Stored();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(Utf16ToUtf8(after[i].headword));
        EXPECT_EQ(after[i].partOfSpeech, before[i].partOfSpeech);
        // Equal counts together with a match for each earlier name show that the import neither
        // lost nor added an attribute of the headword. The search goes by name, so the order of
        // the attributes may change.
        ASSERT_EQ(after[i].attributes.size(), before[i].attributes.size());
        for (const EntryAttribute& attribute : before[i].attributes) {
            auto found =
                std::find_if(after[i].attributes.begin(), after[i].attributes.end(),
                             [&](const EntryAttribute& a) { return a.name == attribute.name; });
            ASSERT_NE(found, after[i].attributes.end());
            EXPECT_EQ(found->value, attribute.value);
        }
        ASSERT_EQ(after[i].translations.size(), before[i].translations.size());
        for (std::size_t t = 0; t < after[i].translations.size(); ++t) {
            EXPECT_EQ(after[i].translations[t].text, before[i].translations[t].text);
            // For translations no count is compared: what was there before must be found with the
            // same value, while an additional attribute would not fail the test.
            for (const EntryAttribute& attribute : before[i].translations[t].attributes) {
                const auto& list = after[i].translations[t].attributes;
                auto found = std::find_if(list.begin(), list.end(), [&](const EntryAttribute& a) {
                    return a.name == attribute.name;
                });
                ASSERT_NE(found, list.end()) << Utf16ToUtf8(attribute.name);
                EXPECT_EQ(found->value, attribute.value);
            }
        }
    }
}

// With no entries the document shrinks to its header directly followed by its footer, which gives
// the later comparison a fixed text.
TEST_F(ExchangeTest, EmptyExportAndBadArrays) {
    BStr header, footer;
    manager_->GetExportHeader(header.put());
    manager_->GetExportFooter(footer.put());
    EXPECT_EQ(Export({}), std::u16string(header.View()) + std::u16string(footer.View()));
    BStr text;
    // A string in place of the array is an error of the whole call, in contrast to a wrong element
    // inside a proper array, which is passed over.
    EXPECT_EQ(manager_->Export(Variant(u"not an array"), nullptr, text.put()), E_INVALIDARG);
    // An object that is no entry is skipped.
    ComPtr<CollectingCallback> stranger = make_com<CollectingCallback>();
    EXPECT_EQ(Export({ComPtr<IDispatch>(stranger.get())}), Export({}));
}

// The name of an English block comes from the translation's 英品詞 attribute. Here that is "det", and
// the second check makes sure no "adjective" block is written for the determiner.
TEST_F(ExchangeTest, DeterminerBlockIsNamedByItsEnglishPartOfSpeech) {
    ComPtr<IDispatch> det = MakeEntry({u"Determiner", u"あらゆる", {u"every"}});
    PutText(det.get(), u"TranslationAttribute",
            {Variant(LONG(0)), Variant(u"英品詞"), Variant(u"det")});
    // The array gets the pointer obtained for the lookup-result interface, not the one MakeEntry
    // returned, so the export has to cope with an element of that kind.
    ComPtr<IDispatch> read;
    det->QueryInterface(IID_IDictionaryLookupResultEntry, read.put_void());
    const std::u16string text = Export({read});
    EXPECT_NE(text.find(u"<POS Name=\"det\">"), std::u16string::npos);
    EXPECT_EQ(text.find(u"<POS Name=\"adjective\">"), std::u16string::npos);
}

// Covers the older layout, where POS is an element with text and the attributes stand in
// WordFeatures and Semantics next to the languages. The Klingon element must leave no trace: if
// its Verb were taken over, the entry for 猫 would no longer be a plain noun with one translation.
TEST_F(ExchangeTest, Version10DocumentsUseTheOldVocabulary) {
    const std::u16string text = Document(u"1.0",
                                         uR"(<Entry>
<Language Name="Japanese"><POS>Noun</POS><Inflections><Base-Form>猫</Base-Form></Inflections></Language>
<Language Name="English"><POS>Noun</POS><Inflections><Base-Form>cat</Base-Form></Inflections></Language>
<Language Name="Klingon"><POS>Verb</POS></Language>
<WordFeatures><Noun-Plural-Tag>cats</Noun-Plural-Tag><Noun-Article-Tag>3</Noun-Article-Tag>
<Noun-HeadPronunciation-Tag>0</Noun-HeadPronunciation-Tag></WordFeatures>
<Semantics><Slot Name="1"><I-0>Time</I-0><I-1>Tools</I-1></Slot></Semantics>
</Entry>
<Entry>
<Language Name="Japanese"><POS>Verb</POS><Inflections><Base-Form>見る</Base-Form></Inflections></Language>
<Language Name="English"><POS>Verb</POS><Inflections><Base-Form>see</Base-Form></Inflections></Language>
<WordFeatures><Verb-J-inf-type>10</Verb-J-inf-type><Verb-past>saw</Verb-past>
<Verb-past-participle>seen</Verb-past-participle><Verb-E-adv>up</Verb-E-adv></WordFeatures>
</Entry>
<Entry>
<Language Name="Japanese"><POS>Noun</POS><Inflections><Base-Form>京都</Base-Form></Inflections></Language>
<Language Name="English"><POS>Noun</POS><Inflections><Base-Form>Kyoto</Base-Form></Inflections></Language>
<Semantics><Slot Name="1"><I-0>Place name</I-0></Slot></Semantics>
</Entry>
<Entry>
<Language Name="Japanese"><POS>Adjectival Verb</POS><Inflections><Base-Form>x</Base-Form></Inflections></Language>
</Entry>
)");
    ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
    ASSERT_EQ(Import(text, nullptr, log.get()), S_OK);
    // The last entry (a one-letter headword) is refused once; the others are stored.
    ASSERT_EQ(log->reports.size(), 1u);
    // The headword "x" is a single-byte character, and that rule comes before the part of speech
    // is looked at, hence 126 and not a complaint about "Adjectival Verb". The refusal does not
    // stop the import or change its S_OK.
    EXPECT_EQ(log->reports[0].code, 126);
    const std::vector<DictionaryLookupResult> stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    auto attribute = [](const std::vector<EntryAttribute>& list, std::u16string_view name) {
        for (const EntryAttribute& a : list)
            if (a.name == name) return a.value;
        return std::u16string(u"<none>");
    };
    const DictionaryLookupResult& kyoto = stored[0];  // 京都
    // The document calls this entry a Noun. Its semantic value "Place name" turns it into a proper
    // noun, sets 種類 to 地名 and also gives 意味 the value 場所.
    EXPECT_EQ(kyoto.partOfSpeech, u"固有名詞");
    EXPECT_EQ(attribute(kyoto.attributes, u"種類"), u"地名");
    EXPECT_EQ(attribute(kyoto.attributes, u"意味"), u"場所");
    const DictionaryLookupResult& cat = stored[1];  // 猫
    // The slot lists Time and then Tools; the first value, I-0, is the one that ends up in 意味.
    EXPECT_EQ(attribute(cat.attributes, u"意味"), u"時間");
    ASSERT_EQ(cat.translations.size(), 1u);
    EXPECT_EQ(attribute(cat.translations[0].attributes, u"英品詞"), u"noun");
    // Inflected forms are stored with a leading slash, so "cats" becomes "/cats". The two past
    // forms of the verb below are joined the same way, "saw" and "seen" giving "/saw/seen".
    EXPECT_EQ(attribute(cat.translations[0].attributes, u"複数形"), u"/cats");
    EXPECT_EQ(attribute(cat.translations[0].attributes, u"冠詞"), u"無");
    EXPECT_EQ(attribute(cat.translations[0].attributes, u"発音"), u"C");
    const DictionaryLookupResult& see = stored[2];  // 見る
    EXPECT_EQ(attribute(see.attributes, u"種類"), u"一段");
    EXPECT_EQ(attribute(see.translations[0].attributes, u"過過分"), u"/saw/seen");
    EXPECT_EQ(attribute(see.translations[0].attributes, u"副詞辞"), u"up");
}

// The Comment element sits between the two POS blocks. Were it counted, "learn" would land at
// index 2 and leave index 1 empty, and a SahenNoun with an empty second translation is refused.
// Getting one stored entry with "learn" at index 1 proves that just POS elements advance the
// index.
TEST_F(ExchangeTest, TranslationBlocksCountOnlyPartOfSpeechElements) {
    const std::u16string text = Document(u"1.1",
                                         uR"(<Entry>
	<Language Name="Japanese">
		<POS Name="SahenNoun"><Inflections><Base-Form>勉強</Base-Form></Inflections></POS>
	</Language>
	<Language Name="English">
		<POS Name="noun"><Inflections><Base-Form>study</Base-Form></Inflections></POS>
		<Comment/>
		<POS Name="verb"><Inflections><Base-Form>learn</Base-Form></Inflections></POS>
	</Language>
</Entry>
)");
    ASSERT_EQ(Import(text), S_OK);
    const std::vector<DictionaryLookupResult> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(stored[0].translations.size(), 2u);
    EXPECT_EQ(stored[0].translations[1].text, u"learn");
}

TEST_F(ExchangeTest, ImportProgressCancelAndBadText) {
    const std::u16string entry =
        uR"(<Entry><Language Name="Japanese"><POS Name="Noun"><Inflections><Base-Form>猫</Base-Form></Inflections></POS></Language><Language Name="English"><POS Name="noun"><Inflections><Base-Form>cat</Base-Form></Inflections></POS></Language></Entry>)";
    const std::u16string second =
        uR"(<Entry><Language Name="Japanese"><POS Name="Noun"><Inflections><Base-Form>犬</Base-Form></Inflections></POS></Language><Language Name="English"><POS Name="noun"><Inflections><Base-Form>dog</Base-Form></Inflections></POS></Language></Entry>)";
    ComPtr<RecordingProgress> progress = make_com<RecordingProgress>();
    // The progress object answers its first call with E_ABORT, which asks the import to stop.
    // Stopping is not an error: the call still returns S_OK, and the completion argument is 0
    // where a finished run gives 1.
    progress->answer = E_ABORT;
    EXPECT_EQ(Import(Document(u"1.1", entry + second), progress.get()), S_OK);
    EXPECT_EQ(progress->done, std::vector<LONG>{0});
    EXPECT_EQ(progress->processed.size(), 1u);
    EXPECT_EQ(Stored().size(), 1u);  // what came before the cancel stays

    // The Entry is left unclosed, so the text is not well-formed and the whole call is refused.
    EXPECT_EQ(Import(u"<DictEntryExportData version=\"1.1\"><Entry>"), E_INVALIDARG);
    // This text is well-formed, yet a document type declaration with an entity is refused with the
    // same code.
    EXPECT_EQ(Import(u"<!DOCTYPE x [<!ENTITY e \"猫\">]><DictEntryExportData/>"), E_INVALIDARG);
}

}  // namespace
