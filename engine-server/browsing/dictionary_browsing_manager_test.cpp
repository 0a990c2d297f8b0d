/*
 * Drives the manager through its COM surface against real user-dictionary files in a temporary
 * folder. Entries go in through UpdateEntry or Import, come back through Lookup and its callback,
 * and leave again through Export, so most tests check one method by what another then reads. Two
 * dictionaries exist in each test but the default manager's style lists one, which lets the other
 * serve as the refused name or as the target of a second manager. Recording callbacks keep what
 * they were told and can answer with a failure code to cancel the work.
 */
#include "engine-server/browsing/dictionary_browsing_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/dictionary/ud_file.h"
#include "engine-server/browsing/browsing_test_support.h"

namespace {

using namespace browsing_testing;
namespace fs = std::filesystem;

// Turns each byte into one UTF-16 unit, which is right for ASCII paths only; the test folder must
// therefore have an ASCII name.
std::u16string Wide(const fs::path& path) {
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

// Gives every test two empty dictionaries and a manager. Words.ZPUEJ is in that manager's style;
// Other.ZPUEJ exists on disk but is not, so a refusal of it is due to the style and not to a
// missing file.
class ManagerTest : public BrowsingTest {
  protected:
    void SetUp() override {
        CreateUserDictionary(u"Words.ZPUEJ");
        CreateUserDictionary(u"Other.ZPUEJ");
        style_ = MakeStyle({u"Words.ZPUEJ"});
        manager_ = MakeManager(style_.get());
    }

    // The null original makes UpdateEntry an addition.
    HRESULT Add(IDispatch* entry, IDispatch* errors = nullptr) {
        return manager_->UpdateEntry(BStr(u"Words.ZPUEJ").get(), nullptr, entry, errors);
    }

    // The hits of an exact lookup of the text on the source side.
    std::vector<ComPtr<IDispatch>> LookupExact(DictionaryBrowsingManager* manager,
                                               std::u16string text) {
        // EXPECT is used throughout because gtest's ASSERT macros return without a value and do
        // not compile in a function that returns one. The hits are read after the end item has
        // come, since they may still be arriving when Lookup returns.
        ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
        EXPECT_EQ(manager->Lookup(BStr(text).get(), BStr(u"SourceText").get(),
                                  BStr(u"ExactMatch").get(), BStr(u"AnyPOS").get(), callback.get()),
                  S_OK);
        EXPECT_TRUE(callback->WaitForEnd());
        return callback->Hits();
    }

    // The hits as the array Export takes.
    static Variant HitArray(const std::vector<ComPtr<IDispatch>>& hits) {
        // SafeArrayPutElement takes its own reference on each object, so the array stays valid
        // after the vector of hits is gone.
        SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(hits.size()));
        for (LONG i = 0; i < static_cast<LONG>(hits.size()); ++i)
            SafeArrayPutElement(array, &i, hits[static_cast<std::size_t>(i)].get());
        Variant entries;
        // From here the variant holds the array, so it is not destroyed in this function.
        entries.vt = VT_ARRAY | VT_DISPATCH;
        entries.parray = array;
        return entries;
    }

    // Whether another XML reader takes the exported text as well-formed.
    void ExpectWellFormedXml(std::u16string_view text, const char* fileName) {
        // The text goes to disk as UTF-8 and xmllint parses it without printing it; exit code 0
        // means it found no error. The tests that use this need the program at that path.
        const fs::path file = environment_.Root() / fileName;
        engine_testing::WriteFile(file, Utf16ToUtf8(text));
        EXPECT_EQ(
            engine_testing::RunProgram({"/usr/bin/xmllint", "--noout", file.string()}).exitCode, 0);
    }

    ComPtr<IDispatch> style_;
    ComPtr<DictionaryBrowsingManager> manager_;
};

TEST_F(ManagerTest, NewUserDictionaryStaysInsideTheUserFolderAndNeverReplacesOne) {
    const fs::path existing = UserFolder() / "Words.ZPUEJ";
    // Taken before the calls, to show at the end that the refused creation did not truncate the
    // existing file.
    const std::uintmax_t size = fs::file_size(existing);
    struct Case {
        std::u16string path;
        HRESULT expected;
    };
    // The extension is matched without regard to case, so Fresh.zpuej passes. The fourth path
    // begins with the user folder as text but climbs out of it through "..", so comparing the
    // start of the string would not be enough to refuse it. The last case is the file SetUp made.
    const Case cases[] = {
        {Wide(UserFolder() / "Fresh.zpuej"), S_OK},
        {Wide(UserFolder() / "Fresh.txt"), E_INVALIDARG},
        {Wide(environment_.Root() / "Outside.ZPUEJ"), E_INVALIDARG},
        {Wide(UserFolder()) + u"/../Escape.ZPUEJ", E_INVALIDARG},
        {u"Relative.ZPUEJ", E_INVALIDARG},
        {Wide(existing), HRESULT_FROM_WIN32(ERROR_FILE_EXISTS)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager_->CreateNewUserDictionary(BStr(c.path).get()), c.expected)
            << std::string(c.path.begin(), c.path.end());
    // The return codes alone would not show whether a refused call had already left a file behind,
    // so the disk is checked too.
    EXPECT_TRUE(fs::exists(UserFolder() / "Fresh.zpuej"));
    EXPECT_FALSE(fs::exists(UserFolder() / "Fresh.txt"));
    EXPECT_FALSE(fs::exists(environment_.Root() / "Outside.ZPUEJ"));
    EXPECT_EQ(fs::file_size(existing), size);
}

TEST_F(ManagerTest, InformationQueriesFindTheStyleDictionaryIgnoringAsciiCase) {
    // Starts at 99 so that the 0 of an empty dictionary must have been written by the call. The
    // modifiable flag below starts at 0 for the same reason.
    ULONG count = 99;
    EXPECT_EQ(manager_->get_NumberOfEntries(BStr(u"words.zpuej").get(), &count), S_OK);
    EXPECT_EQ(count, 0u);
    // The file exists, but a dictionary outside the style is refused as an invalid argument.
    EXPECT_EQ(manager_->get_NumberOfEntries(BStr(u"Other.ZPUEJ").get(), &count), E_INVALIDARG);
    LONG modifiable = 0;
    EXPECT_EQ(manager_->get_Modifiable(BStr(u"Words.ZPUEJ").get(), &modifiable), S_OK);
    EXPECT_EQ(modifiable, 1);
}

TEST_F(ManagerTest, ValidationReportsEachConversionErrorWithItsFieldCode) {
    // The code picks the check made: 0 wants no report, a positive number wants exactly one report
    // with that code and field, and -1 wants at least one report without saying which.
    struct Case {
        EntryFields fields;
        HRESULT expected;
        LONG code;  // 0: no report
        LONG field;
    };
    // Two kinds of failure are kept apart. Fields that cannot be turned into the engine's entry
    // give E_INVALIDARG, as the odd adjective does with code 128 in field 4. An entry that
    // converts but fails the later check, like the noun with empty texts, gives S_FALSE. The
    // Special entry is refused without a report, so a caller cannot count on one for every
    // failure.
    const Case cases[] = {
        {{u"Verb", u"transitive", {{u"Infinitive", u"take"}}, u"Verb Base Form", u"toru", {}},
         E_INVALIDARG,
         124,
         2},
        {{u"Adjective",
          u"Odd",
          {{u"Adjective Base Form", u"big"}},
          u"Adjective Base Form",
          u"ookii",
          {}},
         E_INVALIDARG,
         128,
         4},
        {{u"Preposition",
          u"Unknown",
          {{u"Preposition Base Form", u"on"}},
          u"Preposition Base Form",
          u"ue",
          {}},
         E_INVALIDARG,
         115,
         3},
        {{u"Special", u"", {}, u"Special POS", u"x", {}}, E_INVALIDARG, 0, 0},
        {Noun(u"apple", u"apples", u"ringo"), S_OK, 0, 0},
        {Noun(u"", u"", u""), S_FALSE, -1, 0},  // the model's own check reports
    };
    for (const Case& c : cases) {
        // A new log for each case, so that the counts below do not include earlier reports.
        ComPtr<RecordingErrorLog> errors = make_com<RecordingErrorLog>();
        ComPtr<IDispatch> entry = MakeEntry(manager_.get(), c.fields);
        EXPECT_EQ(manager_->ValidateEntry(entry.get(), errors.get()), c.expected)
            << std::string(c.fields.partOfSpeech.begin(), c.fields.partOfSpeech.end());
        if (c.code == 0) {
            EXPECT_TRUE(errors->reports.empty());
        } else if (c.code > 0) {
            ASSERT_EQ(errors->reports.size(), 1u);
            EXPECT_EQ(errors->reports[0].code, c.code);
            EXPECT_EQ(errors->reports[0].severity, 3);
            ComPtr<IUDValidationErrorDetails> details;
            // The type is asserted first because pdispVal means something only when the variant
            // holds an object.
            ASSERT_EQ(errors->reports[0].arg1.vt, VT_DISPATCH);
            ASSERT_EQ(errors->reports[0].arg1.pdispVal->QueryInterface(
                          IID_IUDValidationErrorDetails, details.put_void()),
                      S_OK);
            LONG field = 0;
            details->get_FieldCode(&field);
            EXPECT_EQ(field, c.field);
            // The details hand back the caller's own entry object, not a copy, so an editor can
            // tell which of its entries is at fault by comparing pointers.
            ComPtr<IDispatch> which;
            details->get_WhichEntry(which.put());
            EXPECT_EQ(which.get(), entry.get());
        } else {
            EXPECT_FALSE(errors->reports.empty());
        }
    }
}

TEST_F(ManagerTest, EditsReachWatchersOfEveryManagerWhoseStyleListsTheDictionary) {
    // These managers have style objects of their own. What ties them to the default manager is the
    // dictionary name in the style, not a shared style. The temporary style outlives this
    // statement only through the reference the manager keeps.
    ComPtr<DictionaryBrowsingManager> sameStyle = MakeManager(MakeStyle({u"Words.ZPUEJ"}).get());
    ComPtr<DictionaryBrowsingManager> otherStyle = MakeManager(MakeStyle({u"Other.ZPUEJ"}).get());
    ComPtr<RecordingWatcher> watcher = make_com<RecordingWatcher>();
    ComPtr<RecordingWatcher> unconcerned = make_com<RecordingWatcher>();
    ASSERT_EQ(sameStyle->AddDictionaryWatcher(watcher.get()), S_OK);
    // A second registration succeeds but has no effect: three edits below give three events, not
    // six.
    ASSERT_EQ(sameStyle->AddDictionaryWatcher(watcher.get()), S_OK);  // once only
    ASSERT_EQ(otherStyle->AddDictionaryWatcher(unconcerned.get()), S_OK);
    // A watcher that calls back into the service while it is told.
    watcher->duringEvent = [&] {
        // Starting a manager and adding a watcher here needs the shared watcher record while an
        // event is being delivered, so this would hang if delivery held a non-recursive lock on
        // it. The inner manager's style does list Words.ZPUEJ, but it dies at the end of the
        // lambda. Were its watcher to stay registered, the next edit would reach it and the check
        // for no events below would fail.
        ComPtr<DictionaryBrowsingManager> inner = MakeManager(style_.get());
        inner->AddDictionaryWatcher(unconcerned.get());
    };

    // The three edits are an addition, a replacement of apple by pear and a deletion of pear,
    // giving the old and new pairs (null, apple), (apple, pear) and (pear, null).
    ComPtr<IDispatch> apple = MakeEntry(manager_.get(), Noun(u"apple", u"apples", u"ringo"));
    ComPtr<IDispatch> pear = MakeEntry(manager_.get(), Noun(u"pear", u"pears", u"nashi"));
    ASSERT_EQ(Add(apple.get()), S_OK);
    ASSERT_EQ(manager_->UpdateEntry(BStr(u"Words.ZPUEJ").get(), apple.get(), pear.get(), nullptr),
              S_OK);
    ASSERT_EQ(manager_->UpdateEntry(BStr(u"Words.ZPUEJ").get(), pear.get(), nullptr, nullptr),
              S_OK);

    ASSERT_EQ(watcher->events.size(), 3u);
    EXPECT_EQ(watcher->events[0].dictionary, u"Words.ZPUEJ");
    EXPECT_EQ(watcher->events[0].oldEntry, nullptr);
    // Watchers receive the same entry objects that were passed to UpdateEntry, so pointers can be
    // compared.
    EXPECT_EQ(watcher->events[0].newEntry, apple.get());
    EXPECT_EQ(watcher->events[1].oldEntry, apple.get());
    EXPECT_EQ(watcher->events[1].newEntry, pear.get());
    EXPECT_EQ(watcher->events[2].newEntry, nullptr);
    EXPECT_TRUE(unconcerned->events.empty());

    ASSERT_EQ(sameStyle->RemoveDictionaryWatcher(watcher.get()), S_OK);
    // Apple can be added again because the replacement took it out of the file. The event count
    // stays at 3, which shows that the removal took effect.
    ASSERT_EQ(Add(apple.get()), S_OK);
    EXPECT_EQ(watcher->events.size(), 3u);
    EXPECT_EQ(manager_->UpdateEntry(BStr(u"Other.ZPUEJ").get(), nullptr, apple.get(), nullptr),
              E_INVALIDARG);
}

TEST_F(ManagerTest, AFailedReplacementKeepsTheOldEntry) {
    ComPtr<IDispatch> apple = MakeEntry(manager_.get(), Noun(u"apple", u"apples", u"ringo"));
    ComPtr<IDispatch> pear = MakeEntry(manager_.get(), Noun(u"pear", u"pears", u"nashi"));
    ASSERT_EQ(Add(apple.get()), S_OK);
    ASSERT_EQ(Add(pear.get()), S_OK);
    ComPtr<RecordingWatcher> watcher = make_com<RecordingWatcher>();
    // Added after the two entries, so any event recorded here would come from the failed
    // replacement.
    manager_->AddDictionaryWatcher(watcher.get());

    // Replacing apple by a second pear: the file refuses the duplicate.
    ComPtr<RecordingErrorLog> errors = make_com<RecordingErrorLog>();
    // The literal does not fit a signed 32-bit value, hence the cast.
    EXPECT_EQ(
        manager_->UpdateEntry(BStr(u"Words.ZPUEJ").get(), apple.get(), pear.get(), errors.get()),
        static_cast<HRESULT>(0x80040201));
    ASSERT_EQ(errors->reports.size(), 1u);
    // The same code 152 that an import reports for a repeated entry.
    EXPECT_EQ(errors->reports[0].code, 152);
    EXPECT_EQ(errors->reports[0].severity, 2);
    EXPECT_TRUE(watcher->events.empty());
    // Finding apple shows that it was not lost, and the count of 2 shows that pear was not stored
    // twice.
    EXPECT_EQ(LookupExact(manager_.get(), u"apple").size(), 1u);
    ULONG count = 0;
    manager_->get_NumberOfEntries(BStr(u"Words.ZPUEJ").get(), &count);
    EXPECT_EQ(count, 2u);
}

TEST_F(ManagerTest, UserDictionaryHitsReadTheirStoredFieldsByName) {
    // The two postpositions belong to the two slots of this sub part of speech: index 0 reads back
    // as "ni" and index 1 as "to".
    ComPtr<IDispatch> take = MakeEntry(manager_.get(), {u"Verb",
                                                        u"Transitive/Preposition",
                                                        {{u"Infinitive", u"rely on"},
                                                         {u"Past", u"relied on"},
                                                         {u"Past Participle", u"relied on"},
                                                         {u"3rd Person", u"relies on"},
                                                         {u"Present Participle", u"relying on"}},
                                                        u"Verb Base Form",
                                                        u"\u8D70\u308B",
                                                        {u"ni", u"to"}});
    const NameList atoms{ej::SemanticLabelName(0), ej::SemanticLabelName(1)};
    // Arguments come in the order of a property put: first the slot's index, then the new value,
    // here an array of two label names.
    PutText(take.get(), u"SemanticSlot", {Variant(u"1"), StringsToVariantArray(atoms)});
    ASSERT_EQ(Add(take.get()), S_OK);

    // The text matches the stored past form "relied on" although its case differs. The past
    // participle is the same text, yet the entry must come back once.
    const auto hits = LookupExact(manager_.get(), u"Relied On");
    ASSERT_EQ(hits.size(), 1u);
    IDispatch* hit = hits[0].get();
    EXPECT_EQ(GetText(hit, u"SourcePartOfSpeech"), u"Verb");
    EXPECT_EQ(GetText(hit, u"SourceSubPartOfSpeech"), u"Transitive/Preposition");
    EXPECT_EQ(GetText(hit, u"SourceInflection", {Variant(u"3rd Person")}), u"relies on");
    EXPECT_EQ(GetText(hit, u"TranslationInflection", {Variant(u"Verb Base Form")}),
              u"\u8D70\u308B");
    // Neither the pattern nor the gender was set above, so these two are the values a stored entry
    // gives for fields left alone.
    EXPECT_EQ(GetText(hit, u"TranslationInflectionPattern"), u"Automatic");
    EXPECT_EQ(GetText(hit, u"SourceGender"), u"Unknown");
    EXPECT_EQ(GetText(hit, u"Postposition", {Variant(std::uint32_t{0})}), u"ni");
    Variant slot = Call(hit, u"SemanticSlot", DISPATCH_PROPERTYGET, {Variant(u"1")});
    EXPECT_EQ(BstrSafeArrayToStrings(slot), atoms);
    HRESULT hr = S_OK;
    // A hit shows what is stored and cannot be written to; changing an entry goes through a clone,
    // as below.
    Call(hit, u"SourcePartOfSpeech", DISPATCH_PROPERTYPUT, {Variant(u"Noun")}, &hr);
    EXPECT_EQ(hr, E_FAIL);

    ComPtr<IDictionaryLookupResultEntry> asResult;
    // The same object also answers as a lookup result, which adds the name of the dictionary the
    // hit came from.
    ASSERT_EQ(hit->QueryInterface(IID_IDictionaryLookupResultEntry, asResult.put_void()), S_OK);
    BStr name;
    asResult->get_dictionaryName(name.put());
    EXPECT_EQ(name.View(), u"Words.ZPUEJ");

    // A clone is editable and replaces the stored entry.
    Variant clone = Call(hit, u"Clone", DISPATCH_METHOD);
    ASSERT_EQ(clone.vt, VT_DISPATCH);
    // Changes the second postposition from "to" to "kara" and leaves everything else as cloned.
    PutText(clone.pdispVal, u"Postposition", {Variant(std::uint32_t{1}), Variant(u"kara")});
    // A hit from a lookup can serve as the original entry, so a caller need not keep the object it
    // first added.
    ASSERT_EQ(manager_->UpdateEntry(BStr(u"Words.ZPUEJ").get(), hit, clone.pdispVal, nullptr),
              S_OK);
    // Looked up anew, as the earlier hits describe the entry before the change. One hit shows that
    // the clone took the old entry's place and was not added beside it.
    const auto after = LookupExact(manager_.get(), u"rely on");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(GetText(after[0].get(), u"Postposition", {Variant(std::uint32_t{1})}), u"kara");
}

TEST_F(ManagerTest, ALookupCancelledByItsClientEndsWithOneEndItem) {
    ASSERT_EQ(Add(MakeEntry(manager_.get(), Noun(u"apple", u"apples", u"ringo")).get()), S_OK);
    ASSERT_EQ(Add(MakeEntry(manager_.get(), Noun(u"apricot", u"apricots", u"anzu")).get()), S_OK);
    // Both entries begin with "ap", so either mode has a second hit left to give when the client
    // cancels after the first.
    for (const char16_t* mode : {u"StartsWith", u"AllEntries"}) {
        ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
        // The callback returns this code from the calls it receives.
        callback->answer = E_ABORT;
        ASSERT_EQ(manager_->Lookup(BStr(u"ap").get(), BStr(u"SourceText").get(), BStr(mode).get(),
                                   BStr(u"AnyPOS").get(), callback.get()),
                  S_OK);
        ASSERT_TRUE(callback->WaitForEnd());
        // The first hit and the end item. An uncancelled lookup would make three calls: two hits
        // and the end.
        EXPECT_EQ(callback->Calls(), 2);
    }
}

TEST_F(ManagerTest, ExportThenImportGivesTheSameEntries) {
    // The third-person form holds the characters XML reserves, to show that they are escaped on
    // export and restored on import.
    ComPtr<IDispatch> verb =
        MakeEntry(manager_.get(), {u"Verb",
                                   u"Transitive/Preposition",
                                   {{u"Infinitive", u"rely on"}, {u"3rd Person", u"relies <&> on"}},
                                   u"Verb Base Form",
                                   u"\u8D70\u308B",
                                   {u"ni", u"to"}});
    PutText(verb.get(), u"PreferredPOS", {Variant(std::int32_t{1})});
    ASSERT_EQ(Add(verb.get()), S_OK);
    ASSERT_EQ(Add(MakeEntry(manager_.get(), Noun(u"apple", u"apples", u"ringo")).get()), S_OK);

    ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
    // The empty text does not narrow the result: in this mode both stored entries are hits.
    manager_->Lookup(BStr(u"").get(), BStr(u"SourceText").get(), BStr(u"AllEntries").get(),
                     BStr(u"AnyPOS").get(), callback.get());
    ASSERT_TRUE(callback->WaitForEnd());
    std::vector<ComPtr<IDispatch>> hits = callback->Hits();
    ASSERT_EQ(hits.size(), 2u);
    const Variant entries = HitArray(hits);
    BStr text;
    ASSERT_EQ(manager_->Export(entries, nullptr, text.put()), S_OK);

    // Well-formed XML, as another XML reader sees it.
    ExpectWellFormedXml(text.View(), "export.xml");
    // Form names become element names, which may not start with a digit or contain a space: "3rd
    // Person" is written with X for the 3 and a hyphen for the space, giving Xrd-Person.
    EXPECT_NE(text.View().find(u"<Xrd-Person>relies &lt;&amp;&gt; on</Xrd-Person>"),
              std::u16string_view::npos);

    ASSERT_EQ(manager_->Import(BStr(u"Other.ZPUEJ").get(), text.get(), nullptr, nullptr),
              E_INVALIDARG);  // not a dictionary of this style
    ComPtr<DictionaryBrowsingManager> other = MakeManager(MakeStyle({u"Other.ZPUEJ"}).get());
    ComPtr<RecordingErrorLog> errors = make_com<RecordingErrorLog>();
    ASSERT_EQ(other->Import(BStr(u"Other.ZPUEJ").get(), text.get(), nullptr, errors.get()), S_OK);
    EXPECT_TRUE(errors->reports.empty());

    // Read through the second manager, so these values have gone through the XML and into another
    // file.
    const auto imported = LookupExact(other.get(), u"rely on");
    ASSERT_EQ(imported.size(), 1u);
    IDispatch* hit = imported[0].get();
    EXPECT_EQ(GetText(hit, u"SourceSubPartOfSpeech"), u"Transitive/Preposition");
    EXPECT_EQ(GetText(hit, u"SourceInflection", {Variant(u"3rd Person")}), u"relies <&> on");
    EXPECT_EQ(GetText(hit, u"Postposition", {Variant(std::uint32_t{1})}), u"to");
    EXPECT_EQ(Call(hit, u"PreferredPOS", DISPATCH_PROPERTYGET).lVal, 1);
    BStr block;
    // The single-entry export of the imported hit must appear word for word in the first document.
    // That holds only if both export methods write an entry alike and the import lost nothing that
    // is exported.
    ASSERT_EQ(other->ExportOneEntry(hit, block.put()), S_OK);
    EXPECT_NE(text.View().find(block.View()), std::u16string_view::npos);
    // Found by its plural, which shows that the noun's second form was imported as well.
    EXPECT_EQ(LookupExact(other.get(), u"apples").size(), 1u);
}

// The field codes of the reports, each with the engine code of invalid characters.
std::vector<LONG> InvalidCharacterFields(const RecordingErrorLog& errors) {
    std::vector<LONG> fields;
    for (const Report& report : errors.reports) {
        // Other codes and reports without a details object are passed over. Order and repeats are
        // kept, so two bad texts under one field code give that code twice.
        if (report.code != 105 || report.arg1.vt != VT_DISPATCH) continue;
        ComPtr<IUDValidationErrorDetails> details;
        if (FAILED(report.arg1.pdispVal->QueryInterface(IID_IUDValidationErrorDetails,
                                                        details.put_void())))
            continue;
        LONG field = 0;
        details->get_FieldCode(&field);
        fields.push_back(field);
    }
    return fields;
}

// What an export could not write, or an import read back, or the engine
// could not read but as "?", is refused where the entry is checked and stored,
// with the field it is in.
TEST_F(ManagerTest, CharactersTheDictionaryCannotKeepAreRefusedWithTheirField) {
    const std::u16string highAlone{u'a', char16_t(0xD800), u'b'};
    const std::u16string lowAlone{char16_t(0xDC00), u'b'};
    const std::u16string emoji{u'\u8336', char16_t(0xD83D), char16_t(0xDE00)};
    struct Case {
        EntryFields fields;
        std::vector<LONG> fields_reported;
    };
    // Field code 8 stands for either source form, 10 for the translation and 12 for the
    // postposition, so a word with é in singular and plural gives 8 twice. The first translation
    // is split into two literals because \x takes every hex digit that follows: "\x01c" in one
    // piece would be the single character 1C.
    const Case cases[] = {
        {Noun(u"ab", u"abs",
              u"ab\x01"
              u"c"),
         {10}},
        {Noun(u"ab", highAlone, u"\u8A33"), {8}},
        {Noun(lowAlone, u"abs", u"\u8A33\uFFFF"), {8, 10}},
        {Noun(u"ab", u"abs", u"\u8A33\x1F"), {10}},
        {{u"Verb",
          u"Transitive",
          {{u"Infinitive", u"take"}},
          u"Verb Base Form",
          u"\u53D6\u308B",
          {std::u16string(u"\x02")}},
         {12}},
        // Outside code page 932: a pair is one character, but not one the
        // engine has.
        {Noun(u"tea", u"teas", emoji), {10}},
        {Noun(u"caf\u00E9", u"caf\u00E9s", u"\u30AB\u30D5\u30A7"), {8, 8}},
        {Noun(u"ab", u"abs", u"\u30CA\u30A4\u30FC\u30D6\u00E9"), {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.fields.translation));
        ComPtr<IDispatch> entry = MakeEntry(manager_.get(), c.fields);
        ComPtr<RecordingErrorLog> errors = make_com<RecordingErrorLog>();
        // The same faults give S_FALSE when the entry is merely checked and E_INVALIDARG when it
        // is to be stored, with equal reports in both.
        EXPECT_EQ(manager_->ValidateEntry(entry.get(), errors.get()), S_FALSE);
        EXPECT_EQ(InvalidCharacterFields(*errors), c.fields_reported);
        // Replaced so that the reports of the addition are not mixed with those of the check.
        errors = make_com<RecordingErrorLog>();
        EXPECT_EQ(Add(entry.get(), errors.get()), E_INVALIDARG);
        EXPECT_EQ(InvalidCharacterFields(*errors), c.fields_reported);
    }
    // None of the refused entries may have reached the file.
    ULONG count = 99;
    EXPECT_EQ(manager_->get_NumberOfEntries(BStr(u"Words.ZPUEJ").get(), &count), S_OK);
    EXPECT_EQ(count, 0u);
    // The wave dash is code page 932's: it reads back as the full-width tilde,
    // the same character to a reader.
    const std::u16string kept = u"\u8A33\u301C\uFF5E\u2460\uFF71";
    EXPECT_EQ(manager_->ValidateEntry(MakeEntry(manager_.get(), Noun(u"ab", u"abs", kept)).get(),
                                      nullptr),
              S_OK);
    // With UTF-8 as the ANSI code page, the bytes of é would read back as
    // two half-width katakana.
    ::setenv("ZTPRO_ANSI_CODEPAGE", "65001", 1);
    // In UTF-8 é is the bytes C3 A9, and each of them is a katakana in code page 932. EXPECT, not
    // ASSERT, matters here: the test goes on after a failure and resets the variable, which later
    // tests in this process would otherwise see.
    EXPECT_EQ(
        manager_->ValidateEntry(
            MakeEntry(manager_.get(), Noun(u"caf\u00E9", u"caf\u00E9s", u"\u8A33")).get(), nullptr),
        S_FALSE);
    ::unsetenv("ZTPRO_ANSI_CODEPAGE");
}

// Every entry the service stores is exported as XML another reader takes, and
// importing that export gives the same entries: random entries of every kind
// of text the fields may be given, markup characters, white space and
// characters XML cannot carry among them.
TEST_F(ManagerTest, ExportAndImportRoundTripEveryStoredEntry) {
    // The fixed seed gives the same numbers in each run, so a failure can be repeated.
    std::mt19937 random(20261228);
    // Draws a length from low to high, both included, and then each character from the pool. A low
    // of 0 lets optional fields be empty.
    const auto pick = [&](std::u16string_view pool, std::size_t low, std::size_t high) {
        std::u16string text(std::uniform_int_distribution<std::size_t>(low, high)(random), u' ');
        for (char16_t& c : text)
            c = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
        return text;
    };
    // The é is in no storable entry, so a text that draws it is refused. The tab and line breaks
    // test that white space survives being written to XML and read back.
    const std::u16string english = u"abcdeyz ABZ &<>\"'-.,\t\r\n0\u00E9";
    // With characters no entry may hold, which are refused, not stored.
    const std::u16string japanese =
        u"\u3042\u3093\u30A2\u8A33\u6F22\uFF21\u3000 &<>\"'a\t\r\n\x01\u00E9\u4E02" +
        std::u16string(1, char16_t(0xD83D));
    // The empty string stands for a verb given without its postposition.
    const std::vector<std::u16string> postpositions{u"ga", u"wo", u"ni", u"to", u"de", u""};
    // An entry as the dictionary keeps it: its first form with white space
    // collapsed, and its translation trimmed.
    const auto isSpace = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    // Builds the key by which given and imported entries are compared: part of speech, first form
    // and translation, parted by bars. A noun with the form "\tab  c " and the translation " x "
    // becomes "Noun|ab c|x".
    const auto Kept = [&](std::u16string_view pos, std::u16string_view form,
                          std::u16string_view translation) {
        std::u16string kept = std::u16string(pos) + u"|";
        bool space = false;
        for (char16_t c : form) {
            if (isSpace(c)) {
                // White space is only noted here. At the start the key still ends in the bar, so
                // leading space is dropped; no pool contains a bar that could confuse this.
                space = kept.back() != u'|';
                continue;
            }
            // A run of white space is written as one space when the next character comes, so a run
            // at the end is never written.
            if (space) kept += u' ';
            space = false;
            kept += c;
        }
        // The ideographic space U+3000 is trimmed at both ends of a translation but kept inside
        // it.
        while (!translation.empty() &&
               (isSpace(translation.front()) || translation.front() == u'\u3000'))
            translation.remove_prefix(1);
        while (!translation.empty() &&
               (isSpace(translation.back()) || translation.back() == u'\u3000'))
            translation.remove_suffix(1);
        return kept + u"|" + std::u16string(translation);
    };
    // A multiset, because two entries may differ in a form the key leaves out and so share one
    // key.
    std::multiset<std::u16string> given;
    int stored = 0;
    for (int i = 0; i < 120; ++i) {
        EntryFields fields;
        // The 120 rounds give 30 entries of each kind. Random text would seldom end as a Japanese
        // verb or adjective does, so those translations get a fitting last character.
        switch (i % 4) {
            case 0:
                fields = Noun(pick(english, 1, 8), pick(english, 0, 8), pick(japanese, 1, 6));
                break;
            case 1:
                fields = {u"Verb",
                          u"Transitive",
                          {{u"Infinitive", pick(english, 1, 8)}, {u"Past", pick(english, 0, 8)}},
                          u"Verb Base Form",
                          pick(japanese, 1, 4) + u"\u308B",
                          {postpositions[random() % postpositions.size()]}};
                break;
            case 2:
                fields = {u"Adverb",
                          u"",
                          {{u"Adverb Base Form", pick(english, 1, 8)}},
                          u"Adverb Base Form",
                          pick(japanese, 1, 6),
                          {}};
                break;
            default:
                fields = {u"Adjective",
                          u"Plain",
                          {{u"Adjective Base Form", pick(english, 1, 8)}},
                          u"Adjective Base Form",
                          pick(japanese, 1, 4) + u"\u306A",
                          {}};
        }
        // Refusals are expected, since the pools hold characters no entry may have and the same
        // entry may be drawn twice. Such entries are left out of the comparison.
        if (Add(MakeEntry(manager_.get(), fields).get()) == S_OK) {
            ++stored;
            given.insert(
                Kept(fields.partOfSpeech, fields.sourceForms[0].second, fields.translation));
        }
    }
    // Keeps the test from passing with next to nothing stored: more than a third of the 120
    // entries must have been accepted.
    ASSERT_GT(stored, 40);

    // Exports everything a manager can see and returns the single-entry blocks, sorted by the
    // multiset so that two dictionaries can be compared whatever order their lookups use. The
    // whole document is handed out only when the caller passes a place for it.
    const auto exportAll = [&](DictionaryBrowsingManager* manager, std::u16string* document) {
        ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
        manager->Lookup(BStr(u"").get(), BStr(u"SourceText").get(), BStr(u"AllEntries").get(),
                        BStr(u"AnyPOS").get(), callback.get());
        EXPECT_TRUE(callback->WaitForEnd());
        const std::vector<ComPtr<IDispatch>> hits = callback->Hits();
        std::multiset<std::u16string> blocks;
        SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(hits.size()));
        for (LONG i = 0; i < static_cast<LONG>(hits.size()); ++i) {
            IDispatch* hit = hits[static_cast<std::size_t>(i)].get();
            // One pass fills the array for the whole export and also exports the hit by itself.
            SafeArrayPutElement(array, &i, hit);
            BStr block;
            EXPECT_EQ(manager->ExportOneEntry(hit, block.put()), S_OK);
            blocks.emplace(block.View());
        }
        Variant entries;
        entries.vt = VT_ARRAY | VT_DISPATCH;
        entries.parray = array;
        BStr text;
        EXPECT_EQ(manager->Export(entries, nullptr, text.put()), S_OK);
        if (document) *document = std::u16string(text.View());
        return blocks;
    };
    std::u16string document;
    const auto before = exportAll(manager_.get(), &document);
    // Each stored entry must come back as one hit, or the comparison below would miss some from
    // the start.
    EXPECT_EQ(before.size(), static_cast<std::size_t>(stored));

    ExpectWellFormedXml(document, "export.xml");
    ComPtr<DictionaryBrowsingManager> other = MakeManager(MakeStyle({u"Other.ZPUEJ"}).get());
    ComPtr<RecordingErrorLog> errors = make_com<RecordingErrorLog>();
    ASSERT_EQ(
        other->Import(BStr(u"Other.ZPUEJ").get(), BStr(document).get(), nullptr, errors.get()),
        S_OK);
    EXPECT_TRUE(errors->reports.empty());
    const auto after = exportAll(other.get(), nullptr);
    std::vector<std::u16string> lost, gained;
    // set_difference needs sorted ranges, which multisets are, and it counts repeats: an entry
    // present twice before and once after is listed as lost once.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(lost));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(gained));
    for (const std::u16string& block : lost) ADD_FAILURE() << "lost: " << Utf16ToUtf8(block);
    for (const std::u16string& block : gained) ADD_FAILURE() << "gained: " << Utf16ToUtf8(block);

    // What came back is what was given, not a "?" in place of a character.
    ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
    // Equal blocks before and after show that export and import agree, but not that the first
    // storing kept the text. The fields are therefore read back and compared with what was given.
    other->Lookup(BStr(u"").get(), BStr(u"SourceText").get(), BStr(u"AllEntries").get(),
                  BStr(u"AnyPOS").get(), callback.get());
    ASSERT_TRUE(callback->WaitForEnd());
    // The name under which each part of speech keeps the first form, which is the one used for the
    // keys in the given set. A part of speech outside these four would make the lookup by at()
    // throw.
    const std::map<std::u16string, std::u16string> firstForms{
        {u"Noun", u"Singular"},
        {u"Verb", u"Infinitive"},
        {u"Adverb", u"Adverb Base Form"},
        {u"Adjective", u"Adjective Base Form"}};
    std::multiset<std::u16string> imported;
    for (const ComPtr<IDispatch>& hit : callback->Hits()) {
        const std::u16string pos = GetText(hit.get(), u"SourcePartOfSpeech");
        // Kept is applied to the values read back too, so both sides are brought to the same shape
        // before they are compared.
        imported.insert(
            Kept(pos, GetText(hit.get(), u"SourceInflection", {Variant(firstForms.at(pos))}),
                 GetText(hit.get(), u"TranslationInflection", {Variant(pos + u" Base Form")})));
    }
    std::vector<std::u16string> changed;
    // Lists entries found on one side only, so one altered entry shows up twice: as it was given
    // and as it came back.
    std::set_symmetric_difference(given.begin(), given.end(), imported.begin(), imported.end(),
                                  std::back_inserter(changed));
    for (const std::u16string& entry : changed) ADD_FAILURE() << "changed: " << Utf16ToUtf8(entry);
}

// An entry an earlier version stored with a control character still exports
// as XML a reader takes (the character as U+FFFD), so that the other entries
// of the backup import.
TEST_F(ManagerTest, EntriesStoredBeforeTheCheckStillExportReadably) {
    {
        // Writes through the engine's file class, which bypasses the manager's character check.
        // The enclosing block closes the file before a manager opens it.
        ej::UDFile_EX_50 file((UserFolder() / "Words.ZPUEJ").string(), false);
        // Split after \x01 because the b would otherwise be read as a hex digit and change the
        // character.
        for (const std::u16string& translation : {std::u16string(u"a\x01"
                                                                 u"b"),
                                                  std::u16string(u"\u8A33")}) {
            ej::UDEntryInOSS_EX entry;
            entry.SourcePOS = ej::UDEntryInOSS_EX::Noun;
            // The entry with the control character is named "bad" and the other "good", so that
            // the last lookup can ask for the sound one.
            entry.SourceInflection[0] = translation == u"\u8A33" ? u"good" : u"bad";
            entry.SourceInflection[1] = entry.SourceInflection[0] + u"s";
            entry.TranslationBaseForm = translation;
            file.AddEntry(entry);
        }
    }
    ComPtr<DictionaryBrowsingManager> fresh = MakeManager(style_.get());
    ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
    fresh->Lookup(BStr(u"").get(), BStr(u"SourceText").get(), BStr(u"AllEntries").get(),
                  BStr(u"AnyPOS").get(), callback.get());
    ASSERT_TRUE(callback->WaitForEnd());
    const std::vector<ComPtr<IDispatch>> hits = callback->Hits();
    ASSERT_EQ(hits.size(), 2u);
    const Variant entries = HitArray(hits);
    BStr text;
    ASSERT_EQ(fresh->Export(entries, nullptr, text.put()), S_OK);
    ExpectWellFormedXml(text.View(), "legacy.xml");
    ComPtr<DictionaryBrowsingManager> other = MakeManager(MakeStyle({u"Other.ZPUEJ"}).get());
    // The replacement character is outside what entries may hold, but the import as a whole still
    // succeeds and the entry beside it arrives.
    EXPECT_EQ(other->Import(BStr(u"Other.ZPUEJ").get(), text.get(), nullptr, nullptr), S_OK);
    EXPECT_EQ(LookupExact(other.get(), u"good").size(), 1u);
}

TEST_F(ManagerTest, ImportCompletesMissingPostpositionsAndReportsRefusedEntries) {
    // Two identical entries whose sub part of speech calls for two postpositions, neither of which
    // is given.
    const std::u16string document =
        u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"1.0\">\r\n"
        u"<Entry><Language Name=\"English\"><POS>Verb</POS><SubPOS>Transitive/Preposition</SubPOS>"
        u"<Inflections><Infinitive>count on</Infinitive></Inflections></Language>"
        u"<Language Name=\"Japanese\"><POS>Verb</POS><Inflections><Verb-Base-Form>\u8D70\u308B"
        u"</Verb-Base-Form></Inflections></Language></Entry>\r\n"
        u"<Entry><Language Name=\"English\"><POS>Verb</POS><SubPOS>Transitive/Preposition</SubPOS>"
        u"<Inflections><Infinitive>count on</Infinitive></Inflections></Language>"
        u"<Language Name=\"Japanese\"><POS>Verb</POS><Inflections><Verb-Base-Form>\u8D70\u308B"
        u"</Verb-Base-Form></Inflections></Language></Entry>\r\n"
        u"</DictEntryExportData>\r\n";
    ComPtr<RecordingErrorLog> errors = make_com<RecordingErrorLog>();
    ASSERT_EQ(
        manager_->Import(BStr(u"Words.ZPUEJ").get(), BStr(document).get(), nullptr, errors.get()),
        S_OK);
    std::vector<LONG> codes;
    for (const Report& report : errors->reports) codes.push_back(report.code);
    // Each entry lacks two postpositions, which gives 151 twice per entry. The second entry is
    // completed first and then refused as a duplicate of the first, which adds the 152 at the end.
    EXPECT_EQ(codes, (std::vector<LONG>{151, 151, 151, 151, 152}));
    const auto hits = LookupExact(manager_.get(), u"count on");
    ASSERT_EQ(hits.size(), 1u);
    // A missing postposition is filled in, not left empty; here the second slot got "ga".
    EXPECT_EQ(GetText(hits[0].get(), u"Postposition", {Variant(std::uint32_t{1})}), u"ga");

    // Text that is not well-formed fails the whole import, unlike a single refused entry.
    EXPECT_EQ(
        manager_->Import(BStr(u"Words.ZPUEJ").get(), BStr(u"<Entry>").get(), nullptr, nullptr),
        E_INVALIDARG);
}

TEST_F(ManagerTest, ACancelledImportKeepsWhatItAddedAndSucceeds) {
    // Has neither an XML declaration nor a version attribute, and the import takes it all the
    // same.
    std::u16string document = u"<DictEntryExportData>";
    for (const char16_t* word : {u"apple", u"pear"})
        document += u"<Entry><Language Name=\"English\"><POS>Noun</POS><Inflections><Singular>" +
                    std::u16string(word) +
                    u"</Singular></Inflections></Language><Language Name=\"Japanese\"><POS>"
                    u"Noun</POS><Inflections><Noun-Base-Form>x</Noun-Base-Form></Inflections>"
                    u"</Language></Entry>";
    document += u"</DictEntryExportData>";
    ComPtr<RecordingProgress> progress = make_com<RecordingProgress>();
    // Returned when the import tells its progress, which happens after an entry has been dealt
    // with.
    progress->answer = E_ABORT;
    ASSERT_EQ(
        manager_->Import(BStr(u"Words.ZPUEJ").get(), BStr(document).get(), progress.get(), nullptr),
        S_OK);
    // The first call cancels, so no second one follows. The closing call passes 0 for a cancelled
    // import, where a completed one passes 1.
    EXPECT_EQ(progress->processed.size(), 1u);
    EXPECT_EQ(progress->done, std::vector<LONG>{0});
    EXPECT_EQ(LookupExact(manager_.get(), u"apple").size(), 1u);
    EXPECT_TRUE(LookupExact(manager_.get(), u"pear").empty());

    // A failure half way says how many entries were taken.
    progress = make_com<RecordingProgress>();
    // Any failure other than E_ABORT counts as an error of the import, not as a wish to stop.
    progress->answer = E_FAIL;
    ComPtr<RecordingErrorLog> errors = make_com<RecordingErrorLog>();
    // Refused for its name before any entry is read. It writes nothing to the log, which is why
    // the log shared with the next call ends up with a single report.
    EXPECT_EQ(manager_->Import(BStr(u"Other.ZPUEJ").get(), BStr(document).get(), progress.get(),
                               errors.get()),
              E_INVALIDARG);  // not in the style
    ComPtr<DictionaryBrowsingManager> other = MakeManager(MakeStyle({u"Other.ZPUEJ"}).get());
    EXPECT_EQ(other->Import(BStr(u"Other.ZPUEJ").get(), BStr(document).get(), progress.get(),
                            errors.get()),
              E_FAIL);
    ASSERT_EQ(errors->reports.size(), 1u);
    // Apple was stored before the progress call failed, so the count is 1, given both as an
    // argument and in the message.
    EXPECT_EQ(errors->reports[0].arg1.lVal, 1);
    EXPECT_NE(errors->reports[0].message.find(u"after 1 entries"), std::u16string::npos);

    progress = make_com<RecordingProgress>();
    // Repeats the cancelled import without cancelling. Apple is already there and is passed over
    // as a duplicate, while pear is added, so a broken-off import can simply be run again.
    ASSERT_EQ(
        manager_->Import(BStr(u"Words.ZPUEJ").get(), BStr(document).get(), progress.get(), nullptr),
        S_OK);
    EXPECT_EQ(progress->done, std::vector<LONG>{1});
    EXPECT_EQ(LookupExact(manager_.get(), u"pear").size(), 1u);
}

TEST_F(ManagerTest, AnswersEachPartWithTheLookupPartAsItsIdentity) {
    const IID parts[] = {IID_IDictionaryBrowsing_Lookup,
                         IID_IDictionaryBrowsing_EntryDetailsView,
                         IID_IDictionaryBrowsing_DictionaryInfo,
                         IID_IDictionaryBrowsing_UDEditing,
                         IID_IDictionaryBrowsing_ExportImport,
                         IID_IDictionaryBrowsing_ExportEntry,
                         IID_IDictionaryBrowsing_Learning,
                         IID_IDictionaryBrowsing_InflectionHelper,
                         IID_IDictionaryBrowsing_DictionaryWatcher,
                         IID_IDictionaryBrowsing_EJUDEditorHelper};
    // COM requires every request for IUnknown on one object to give the same pointer, as clients
    // compare these to tell whether two interfaces belong to one object.
    ComPtr<IUnknown> identity;
    ASSERT_EQ(manager_->AsDispatch()->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
    // Every part derives from these two, so the object must settle on one of its many bases; it
    // has to be the one that also serves as IUnknown.
    for (const IID& iid : {IID_IDispatch, IID_IDictionaryBrowsing}) {
        ComPtr<IUnknown> part;
        ASSERT_EQ(manager_->AsDispatch()->QueryInterface(iid, part.put_void()), S_OK);
        EXPECT_EQ(part.get(), identity.get());
    }
    for (const IID& iid : parts) {
        // Each part begins with the members of IDictionaryBrowsing, so a pointer to any of them
        // can be called through this common base.
        ComPtr<IDictionaryBrowsing> part;
        ASSERT_EQ(manager_->AsDispatch()->QueryInterface(iid, part.put_void()), S_OK);
        ComPtr<IDispatch> style;
        ASSERT_EQ(part->get_TranslationPreferencesObject(style.put()), S_OK);
        EXPECT_EQ(style.get(), style_.get());
    }
    ComPtr<IUnknown> none;
    // The schema is an object of its own, reached through its getter and not by QueryInterface.
    EXPECT_EQ(
        manager_->AsDispatch()->QueryInterface(IID_IDictionaryBrowsingSchema, none.put_void()),
        E_NOINTERFACE);
}

TEST_F(ManagerTest, ExportNeedsAOneDimensionalArrayAndReportsProgress) {
    BStr text;
    Variant notAnArray(u"entries");
    EXPECT_EQ(manager_->Export(notAnArray, nullptr, text.put()), E_INVALIDARG);
    ASSERT_EQ(Add(MakeEntry(manager_.get(), Noun(u"apple", u"apples", u"ringo")).get()), S_OK);
    const auto hits = LookupExact(manager_.get(), u"apple");
    ASSERT_EQ(hits.size(), 1u);
    // An array of variants, as script clients pass it, where HitArray builds one of object
    // pointers; Export takes both.
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    Variant first(hits[0].get());
    // An element that is not an entry is passed over without failing the export. It still counts
    // in the progress, which therefore reports 1 and 2.
    Variant second(u"not an entry");
    LONG index = 0;
    SafeArrayPutElement(array, &index, &first);
    index = 1;
    SafeArrayPutElement(array, &index, &second);
    Variant entries;
    entries.vt = VT_ARRAY | VT_VARIANT;
    entries.parray = array;
    ComPtr<RecordingProgress> progress = make_com<RecordingProgress>();
    ASSERT_EQ(manager_->Export(entries, progress.get(), text.put()), S_OK);
    EXPECT_EQ(progress->processed, (std::vector<LONG>{1, 2}));
    EXPECT_EQ(progress->done, std::vector<LONG>{1});
    EXPECT_NE(text.View().find(u"<Plural>apples</Plural>"), std::u16string_view::npos);
}

TEST_F(ManagerTest, SharedGettersSchemaAndLearningReset) {
    ComPtr<IDispatch> style;
    ASSERT_EQ(manager_->get_TranslationPreferencesObject(style.put()), S_OK);
    EXPECT_EQ(style.get(), style_.get());
    // Asked by name through IDispatch, so this also tests the shared dispatch table.
    EXPECT_EQ(GetText(manager_->AsDispatch(), u"EditorProgID"),
              u"ZTDictEntryEditor_EJ.Application.2");
    EXPECT_EQ(GetText(manager_->AsDispatch(), u"FileSuffix"), u".xml");

    ComPtr<IDispatch> first, second;
    ASSERT_EQ(manager_->get_DictionaryBrowsingSchema(first.put()), S_OK);
    ASSERT_EQ(manager_->get_DictionaryBrowsingSchema(second.put()), S_OK);
    EXPECT_NE(first.get(), second.get());
    const NameList vector =
        BstrSafeArrayToStrings(Call(first.get(), u"SourcePOSVector", DISPATCH_PROPERTYGET));
    EXPECT_EQ(vector.size(), 8u);
    EXPECT_EQ(vector.back(), u"Special");
    Variant lookupPOSes;
    ASSERT_EQ(manager_->get_SupportedLookupPOSes(&lookupPOSes), S_OK);
    EXPECT_EQ(BstrSafeArrayToStrings(lookupPOSes).front(), u"AnyPOS");
    const auto shown = [&](std::u16string member, std::u16string name) {
        return Call(first.get(), std::move(member), DISPATCH_PROPERTYGET, {Variant(name)}).lVal;
    };
    // Of the two translation forms asked for here, "Verb Negative" is not shown by preference and
    // "Past" is. An empty source form name also answers 1.
    EXPECT_EQ(shown(u"TranslationInflectionNamePreferredShown", u"Verb Negative"), 0);
    EXPECT_EQ(shown(u"TranslationInflectionNamePreferredShown", u"Past"), 1);
    EXPECT_EQ(shown(u"SourceInflectionNamePreferredShown", u""), 1);
    EXPECT_FALSE(
        BstrSafeArrayToStrings(Call(second.get(), u"SemanticAtomNames", DISPATCH_PROPERTYGET))
            .empty());

    // Starts at 1 so that the 0 must come from the call. For a dictionary outside the style this
    // query succeeds with "not available", whereas the reset itself is refused.
    LONG available = 1;
    EXPECT_EQ(manager_->get_ResetAllWeightsAvailable(BStr(u"Other.ZPUEJ").get(), &available), S_OK);
    EXPECT_EQ(available, 0);
    EXPECT_EQ(manager_->ResetAllWeights(BStr(u"Other.ZPUEJ").get()), E_INVALIDARG);
}

}  // namespace
