/*
 * Checks the entry objects through the interfaces a client would use: by name over IDispatch and
 * directly through the typed interfaces. Each test builds its entries from one sample record,
 * varying only the part of speech, and after edits compares what the getters say with the record
 * taken back by RecordOfEntry. The cases cover fixed answers, the stale joined text, index limits
 * and foreign objects.
 */
#include <gtest/gtest.h>

#include "engine-server/browsing/browsing_test_support.h"
#include "je-server/browsing/je_browsing_test_support.h"

namespace {

using browsing_testing::Call;
using browsing_testing::GetText;
using browsing_testing::PutText;

// The attribute name appears twice on purpose, to show that reads and writes touch the first one
// only. The two translations show the joining and give the index tests a known length.
DictionaryLookupResult Record(std::u16string pos) {
    DictionaryLookupResult record;
    record.dictionary = u"/p/mine.ZPUJE";
    record.headword = u"東京";
    record.partOfSpeech = std::move(pos);
    record.attributes = {{u"意味", u"場所"}, {u"意味", u"second"}};
    record.translations = {{u"Tokyo", {{u"英品詞", u"noun"}}}, {u"Edo", {}}};
    return record;
}

// Reads a property whose value is an array of strings.
std::vector<std::u16string> Strings(IDispatch* object, std::u16string name,
                                    std::vector<Variant> args) {
    return BstrSafeArrayToStrings(Call(object, std::move(name), DISPATCH_PROPERTYGET, args));
}

// The result of QueryInterface is not checked: an empty pointer tells that the interface is
// missing, and the tests rely on that.
template <class I>
ComPtr<I> As(IDispatch* object) {
    ComPtr<I> found;
    object->QueryInterface(I::iid, found.put_void());
    return found;
}

TEST(JELookupResultEntries, ReadEveryFieldByName) {
    ComPtr<IDispatch> single = je::CreateSingleEntry(Record(u"地名"));
    EXPECT_EQ(GetText(single.get(), u"dictionaryName"), u"/p/mine.ZPUJE");
    EXPECT_EQ(GetText(single.get(), u"SourcePartOfSpeech"), u"ProperNoun");
    // Plural has no effect, as the inflection name is ignored.
    EXPECT_EQ(Strings(single.get(), u"SourceInflection", {Variant(u"Plural")}),
              std::vector<std::u16string>{u"東京"});
    EXPECT_EQ(Strings(single.get(), u"TranslationInflection", {Variant(u"x")}),
              std::vector<std::u16string>{u"Tokyo, Edo"});
    EXPECT_EQ(Strings(single.get(), u"SemanticSlot", {Variant(u"x")}),
              std::vector<std::u16string>{u""});
    for (const char16_t* name :
         {u"SourceSubPartOfSpeech", u"SourceInflectionPattern", u"SourceGender", u"SourceDialect",
          u"TranslationPartOfSpeech", u"TranslationSubPartOfSpeech",
          u"TranslationInflectionPattern", u"TranslationGender", u"TranslationDialect"})
        EXPECT_EQ(GetText(single.get(), name), u"Unknown");
    // The record does have this attribute; the read-only form does not reveal it.
    EXPECT_EQ(GetText(single.get(), u"MiscelaneousAttribute", {Variant(u"意味")}), u"");
    EXPECT_FALSE(As<IHalvornDictionaryLookupResultEntry>(single.get()));
    EXPECT_FALSE(As<IDictionaryLookupResultEntry_UDEntry>(single.get()));

    ComPtr<IDispatch> user = je::CreateUDEntry(Record(u"地名"));
    ASSERT_TRUE(As<IHalvornDictionaryLookupResultEntry>(user.get()));
    // A place name is a proper noun in English but has no gender.
    EXPECT_EQ(GetText(user.get(), u"SourceGender"), u"Unknown");
    // Of the two attributes with this name, the first is answered.
    EXPECT_EQ(GetText(user.get(), u"SourceAttribute", {Variant(u"意味")}), u"場所");
    EXPECT_EQ(GetText(user.get(), u"MiscelaneousAttribute", {Variant(u"意味")}), u"場所");
    EXPECT_EQ(GetText(user.get(), u"TranslationAttribute", {Variant(LONG(0)), Variant(u"英品詞")}),
              u"noun");
    // PreferredPOS belongs to the editing interface, so the entry's own IDispatch does not know
    // the name.
    EXPECT_EQ(
        Call(je_testing::Editable(user.get()).get(), u"PreferredPOS", DISPATCH_PROPERTYGET).lVal,
        0);

    ComPtr<IDispatch> person = je::CreateUDEntry(Record(u"固有名詞"));
    // The sample has no gender attribute, so this is the default for a proper noun.
    EXPECT_EQ(GetText(person.get(), u"SourceGender"), u"男");
    PutText(je_testing::Editable(person.get()).get(), u"SourceGender", {Variant(u"女")});
    EXPECT_EQ(GetText(person.get(), u"SourceGender"), u"女");
}

// Edits go through both IDispatch forms of one entry, and a clone taken at the end shows which
// texts are worked out again.
TEST(JELookupResultEntries, EditingChangesTheRecordAndOnlyACloneRecomputes) {
    ComPtr<IDispatch> user = je::CreateUDEntry(Record(u"名詞"));
    PutText(user.get(), u"SourceAttribute", {Variant(u"意味"), Variant(u"人")});
    // The put replaced the first duplicate and added none.
    EXPECT_EQ(je::RecordOfEntry(user.get()).attributes[1].value, u"second");
    EXPECT_EQ(je::RecordOfEntry(user.get()).attributes[0].value, u"人");
    PutText(user.get(), u"TranslationTranslation", {Variant(LONG(0)), Variant(u"capital")});
    ComPtr<IDictionaryLookupResultEntry> read = As<IDictionaryLookupResultEntry>(user.get());
    Variant joined;
    ASSERT_EQ(read->get_TranslationInflection(BStr(u"x").get(), &joined), S_OK);
    // The joined text still has Tokyo, although translation 0 is now capital.
    EXPECT_EQ(BstrSafeArrayToStrings(joined), std::vector<std::u16string>{u"Tokyo, Edo"});

    PutText(je_testing::Editable(user.get()).get(), u"SourcePartOfSpeech", {Variant(u"Prefix")});
    // Prefix has no Japanese counterpart, so the record's part of speech becomes empty.
    EXPECT_EQ(je::RecordOfEntry(user.get()).partOfSpeech, u"");
    Variant clone = Call(je_testing::Editable(user.get()).get(), u"Clone", DISPATCH_METHOD);
    ASSERT_EQ(clone.vt, VT_DISPATCH);
    ComPtr<IDictionaryLookupResultEntry> cloned = As<IDictionaryLookupResultEntry>(clone.pdispVal);
    BStr pos;
    cloned->get_SourcePartOfSpeech(pos.put());
    // The clone converts the empty Japanese name back and gets Special, not the Prefix that was
    // put.
    EXPECT_EQ(pos.View(), u"Special");
    Variant clonedJoined;
    cloned->get_TranslationInflection(BStr(u"x").get(), &clonedJoined);
    EXPECT_EQ(BstrSafeArrayToStrings(clonedJoined), std::vector<std::u16string>{u"capital, Edo"});
}

// Follows the list's length: it stays at 2 through reads and refused puts, and grows only with an
// accepted put.
TEST(JELookupResultEntries, TranslationIndexesAreBounded) {
    ComPtr<IDispatch> user = je::CreateUDEntry(Record(u"名詞"));
    ComPtr<IHalvornDictionaryLookupResultEntry> entry =
        As<IHalvornDictionaryLookupResultEntry>(user.get());
    BStr text;
    // Reading past the end answers empty and leaves the list as it was.
    EXPECT_EQ(entry->get_TranslationTranslation(3, text.put()), S_OK);
    EXPECT_EQ(text.View(), u"");
    // The largest LONG shows that a read compares the index and does not allocate for it.
    EXPECT_EQ(entry->get_TranslationTranslation(0x7FFFFFFF, text.put()), S_OK);
    EXPECT_EQ(entry->get_TranslationAttribute(0x7FFFFFFF, BStr(u"a").get(), text.put()), S_OK);
    EXPECT_EQ(je::RecordOfEntry(user.get()).translations.size(), 2u);

    EXPECT_EQ(entry->get_TranslationTranslation(-1, text.put()), E_INVALIDARG);
    EXPECT_EQ(entry->put_TranslationTranslation(-1, BStr(u"x").get()), E_INVALIDARG);
    EXPECT_EQ(entry->ClearTranslationAttribute(-1), E_INVALIDARG);
    // The limit itself, 30, is the first index refused; 29 below is the last accepted.
    EXPECT_EQ(entry->put_TranslationTranslation(je::kMostTranslations, BStr(u"x").get()),
              E_INVALIDARG);
    EXPECT_EQ(entry->put_TranslationAttribute(0x7FFFFFFF, BStr(u"a").get(), BStr(u"b").get()),
              E_INVALIDARG);
    EXPECT_EQ(entry->put_TranslationTranslation(je::kMostTranslations - 1, BStr(u"x").get()), S_OK);
    // One put at index 29 grew the list from 2 to 30, filling the gap with empty translations.
    EXPECT_EQ(je::RecordOfEntry(user.get()).translations.size(),
              static_cast<std::size_t>(je::kMostTranslations));
    // Past the end there is nothing to clear, which counts as success.
    EXPECT_EQ(entry->ClearTranslationAttribute(99), S_OK);
    EXPECT_EQ(entry->ClearTranslationAttribute(0), S_OK);
    // Translation 0 had the attribute 英品詞 from the sample record.
    EXPECT_TRUE(je::RecordOfEntry(user.get()).translations[0].attributes.empty());
}

TEST(JELookupResultEntries, OnlyThisProcessesEntriesGiveTheirRecord) {
    ComPtr<IDispatch> single = je::CreateSingleEntry(Record(u"名詞"));
    EXPECT_EQ(je::RecordOfEntry(single.get()).headword, u"東京");
    EXPECT_THROW(je::RecordOfEntry(nullptr), HResultError);
    // A working COM object that is not an entry, so the refusal comes from the missing owner
    // interface and not from a null pointer.
    ComPtr<browsing_testing::CollectingCallback> other =
        make_com<browsing_testing::CollectingCallback>();
    // Caught by hand because EXPECT_THROW checks the exception's type but not the code it carries.
    try {
        je::RecordOfEntry(other.get());
        ADD_FAILURE();
    } catch (const HResultError& e) {
        EXPECT_EQ(e.Hr(), E_INVALIDARG);
    }
}

}  // namespace
