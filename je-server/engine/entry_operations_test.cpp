#include <gtest/gtest.h>

#include "je-server/engine/entry_records.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "je-server/engine/wrapper_test_support.h"
#include "platform/win32/codepage.h"

namespace {

using engine_testing::WriteFile;
using wrapper_testing::WrapperTest;

DictionaryLookupResult Entry(std::u16string dictionary, std::u16string headword,
                             std::u16string translation) {
    DictionaryLookupResult entry;
    entry.dictionary = std::move(dictionary);
    entry.headword = std::move(headword);
    entry.partOfSpeech = u"名詞";
    entry.translations = {{std::move(translation), {{u"英品詞", u"noun"}}}};
    return entry;
}

TEST(EntryTextTest, WrittenFormEscapesValuesAndRefusesWhatTheReaderWouldSplit) {
    DictionaryLookupResult entry = Entry(u"d.ZPUJE", u"猫", u"cat;s");
    entry.attributes = {{u"意味", u"/a(b)"}, {u"空", u""}};
    entry.kakuAttributes = {{u"A", u"x"}, {u"E", u""}, {u"B", u"y"}};
    std::u16string text;
    ASSERT_TRUE(entry.WriteText(text));
    EXPECT_EQ(text, u"猫;名詞;(意味 /a\\(b\\));cat\\;s((英品詞 noun));kaku{A=x//B=y},");

    const std::pair<std::u16string, std::u16string> refused[] = {
        {u"a;b", u""}, {u"a\nb", u""}, {u"", u"x/y"}, {u"", u"x}"}, {u"", u"x;"}};
    for (const auto& [headword, kaku] : refused) {
        DictionaryLookupResult bad = Entry(u"d.ZPUJE", headword.empty() ? u"猫" : headword, u"c");
        if (!kaku.empty()) bad.kakuAttributes = {{u"A", kaku}};
        EXPECT_FALSE(bad.WriteText(text)) << Utf16ToUtf8(headword + kaku);
    }
}

TEST(EntryTextTest, ListingFormReadsEntriesUntilOneCannotBeRead) {
    EntryTextReader reader(
        u"猫;名詞;(意味 a\\)b)(x y);rest\r\n cat((英品詞 noun))\r\n\tkitty()\n;\n kaku{A=x/B=y},\n"
        u"犬;名詞;;\n dog()\n\n;\n;;;\nlost;名詞;;\n;\n",
        u"d.ZPUJE");
    std::vector<DictionaryLookupResult> entries = reader.ReadAll();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].dictionary, u"d.ZPUJE");
    ASSERT_EQ(entries[0].attributes.size(), 2u);
    EXPECT_EQ(entries[0].attributes[0].value, u"a)b");
    ASSERT_EQ(entries[0].translations.size(), 2u);
    EXPECT_EQ(entries[0].translations[0].text, u"cat");
    EXPECT_EQ(entries[0].translations[0].attributes[0].name, u"英品詞");
    EXPECT_EQ(entries[0].translations[1].text, u"kitty");
    ASSERT_EQ(entries[0].kakuAttributes.size(), 1u);
    EXPECT_EQ(entries[0].kakuAttributes[0].value, u"x");
    EXPECT_EQ(entries[1].headword, u"犬");
    EXPECT_EQ(entries[1].translations.size(), 1u);
}

class EntryOperationsTest : public WrapperTest {
  protected:
    EntryOperationsTest() {
        TranslationPreferencesRef(Style()).SetDictionaryList({u"base.SDJE", u"/p/mine.ZPUJE"});
    }
};

TEST_F(EntryOperationsTest, AddCountDeleteAndEnumerateAUserDictionary) {
    EngineAccess access(Style());
    HalvornEngineWrapper& wrapper = access.Wrapper();
    EXPECT_TRUE(wrapper.AddDictionaryEntry(Entry(u"/p/mine.ZPUJE", u"猫", u"cat")));
    EXPECT_EQ(wrapper.GetEntryCount(u"/p/mine.ZPUJE"), 1);  // counted after the change
    EXPECT_TRUE(wrapper.AddDictionaryEntry(Entry(u"/p/mine.ZPUJE", u"犬", u"dog")));
    EXPECT_EQ(wrapper.GetEntryCount(u"/p/mine.ZPUJE"), 2);

    std::vector<DictionaryLookupResult> found = access.LookupEntries(u"猫", u"ExactMatch");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].dictionary, u"/p/mine.ZPUJE");
    EXPECT_EQ(found[0].translations[0].text, u"cat");
    EXPECT_TRUE(access.LookupEntries(u"猫", u"StartsWith").empty());

    EXPECT_TRUE(wrapper.DeleteDictionaryEntry(Entry(u"/p/mine.ZPUJE", u"犬", u"dog")));
    EXPECT_EQ(wrapper.GetEntryCount(u"/p/mine.ZPUJE"), 1);

    ASSERT_TRUE(wrapper.BeginEntryEnumeration(u"/p/mine.ZPUJE"));
    EXPECT_EQ(wrapper.ReadNextEnumeratedEntry(u"/p/mine.ZPUJE").headword, u"猫");
    EXPECT_EQ(wrapper.ReadNextEnumeratedEntry(u"/p/mine.ZPUJE").headword, u"");
    wrapper.EndEntryEnumeration(u"/p/mine.ZPUJE");
    EXPECT_EQ(wrapper.GetEntryCount(u"/p/mine.ZPUJE"), 1);
    for (const auto& file : std::filesystem::directory_iterator(wrapper.TempFolder()))
        ADD_FAILURE() << "left behind: " << file.path();
    EXPECT_FALSE(wrapper.BeginEntryEnumeration(u"/p/empty.ZPUJE"));
}

TEST_F(EntryOperationsTest, AnEntryGoesToItsOwnDictionaryWhateverWasLookedUpLast) {
    EngineAccess access(Style());
    HalvornEngineWrapper& wrapper = access.Wrapper();
    wrapper.LookupUserDictionary(u"猫", true, u"other.ZPUJE");
    wrapper.AddEntryText(Entry(u"/p/mine.ZPUJE", u"猫", u"cat"));
    EXPECT_TRUE(wrapper.LookupUserDictionary(u"猫", true, u"other.ZPUJE").empty());
    EXPECT_EQ(wrapper.LookupUserDictionary(u"猫", true, u"mine.ZPUJE").size(), 1u);
}

TEST_F(EntryOperationsTest, ARefusedEntryAddsNothing) {
    EngineAccess access(Style());
    EXPECT_THROW(access.Wrapper().AddDictionaryEntry(Entry(u"/p/mine.ZPUJE", u"猫;名詞", u"cat")),
                 HalvornEngineWrapper::EntryTextRefused);
    EXPECT_EQ(count_("mt_dic2_add"), 0);
}

TEST_F(EntryOperationsTest, SystemEntriesComeOneTranslationEachAndRoughUserLookupsExpand) {
    set_("system", "\x94\x4c");  // 猫
    EngineAccess access(Style());
    access.Wrapper().AddEntryText(Entry(u"/p/mine.ZPUJE", u"猫です", u"is a cat"));
    access.Wrapper().AddEntryText(Entry(u"/p/mine.ZPUJE", u"猫", u"cat"));
    std::vector<DictionaryLookupResult> exact = access.LookupEntries(u"猫", u"ExactMatch");
    ASSERT_EQ(exact.size(), 4u);
    EXPECT_EQ(exact[2].translations.size(), 1u);
    EXPECT_EQ(exact[2].translations[0].text, u"feline");
    EXPECT_EQ(exact[3].dictionary, u"/p/mine.ZPUJE");
    set_("rough", "\x94\x4c");
    std::vector<DictionaryLookupResult> rough =
        access.Wrapper().LookupUserDictionary(u"猫", false, u"/p/mine.ZPUJE");
    ASSERT_EQ(rough.size(), 2u);
    EXPECT_EQ(rough[0].headword, u"猫です");
    EXPECT_EQ(rough[1].headword, u"猫");
}

TEST_F(EntryOperationsTest, PartOfSpeechChoicesFollowTheEngine) {
    EngineAccess access(Style());
    EXPECT_EQ(access.GetPartOfSpeechChoices(u"見る"),
              (std::vector<std::u16string>{u"Noun", u"ProperNoun", u"Verb", u"SahenNoun",
                                           u"Determiner", u"Counting Suffix"}));
    EXPECT_EQ(access.GetSubCategoryChoices(u"見る", u"Verb"), std::vector<std::u16string>{u"一段"});
    EXPECT_EQ(access.GetSubCategoryChoices(u"見る", u"ProperNoun").size(), 5u);
    EXPECT_EQ(access.GetSubCategoryChoices(u"見る", u"Noun").front(), u"");
    EXPECT_TRUE(access.GetSubCategoryChoices(u"見る", u"Adverb").empty());
}

TEST_F(EntryOperationsTest, UserDictionaryFilesAreCreatedByTheEngineAndRemovedWithReport) {
    EngineAccess access(Style());
    HalvornEngineWrapper& wrapper = access.Wrapper();
    std::filesystem::path folder = wrapper.UserFolder();
    for (const char* suffix : {".jud", ".pri", ".tem"})
        WriteFile(folder / (std::string("gone") + suffix), "x");
    wrapper.DeleteUserDictionaryFiles(u"/else/gone.ZPUJE");
    EXPECT_FALSE(std::filesystem::exists(folder / "gone.pri"));
    wrapper.DeleteUserDictionaryFiles(u"never.ZPUJE");  // nothing there: no failure
    std::filesystem::create_directories(folder / "held.pri/inner");
    WriteFile(folder / "held.tem", "x");
    EXPECT_THROW(wrapper.DeleteUserDictionaryFiles(u"held.ZPUJE"), std::system_error);
    EXPECT_FALSE(std::filesystem::exists(folder / "held.tem"));  // the others still went
    wrapper.CreateUserDictionary(u"/x/new.ZPUJE");
    EXPECT_EQ(count_("mt_dic_create_new_transdic"), 1);
}

}  // namespace
