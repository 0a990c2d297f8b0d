/*
 * Tests the preference wrapper TranslationPreferencesRef, and the free functions beside it,
 * against a real TranslationPreferences object. Values go in through the wrapper or
 * BuildDefaultPreferences and are read back through the wrapper, so the list conventions and the
 * suffix checks of the style are covered together.
 */
#include "framework/translation_preferences_ref.h"

#include <gtest/gtest.h>

#include "engine-server/frame/default_preferences.h"
#include "engine-server/frame/translation_preferences.h"
#include "platform/com/hresult_error.h"

namespace {

using List = std::vector<std::u16string>;

// object must stay declared before ref, since members are initialised in order and ref is built
// from it.
class PreferencesRefTest : public ::testing::Test {
  protected:
    ComPtr<TranslationPreferences> object = make_com<TranslationPreferences>();
    // The cast names one interface because the class inherits IUnknown along several paths, and a
    // direct conversion would be ambiguous.
    IUnknown* Unknown() { return static_cast<ITranslationPreferences2*>(object.get()); }
    TranslationPreferencesRef ref{Unknown()};
};

}  // namespace

TEST_F(PreferencesRefTest, ListsEndAtTheFirstEmptyValue) {
    ref.SetPreference(u"Dictionary_0", u"A.ZPUEJ");
    ref.SetPreference(u"Dictionary_1", u"B.ZPMEJ");
    EXPECT_EQ(ref.GetDictionaryList(), (List{u"A.ZPUEJ", u"B.ZPMEJ"}));
    // The empty entry 1 hides entry 2, although that one has a value.
    ref.SetPreference(u"Dictionary_1", u"");
    ref.SetPreference(u"Dictionary_2", u"C.ZPUEJ");
    EXPECT_EQ(ref.GetDictionaryList(), (List{u"A.ZPUEJ"}));

    ref.SetDictionaryList({u"A", u"B", u"C", u"D"});
    // The shorter list writes A, B and an empty entry 2 as its end; entry 3 keeps the D of the
    // longer list, out of reach of a list read.
    ref.SetDictionaryList({u"A", u"B"});
    EXPECT_EQ(ref.GetDictionaryList(), (List{u"A", u"B"}));
    EXPECT_EQ(ref.GetPreferenceOrEmpty(u"Dictionary_2"), u"");
    EXPECT_EQ(ref.GetPreferenceOrEmpty(u"Dictionary_3"), u"D");

    ref.SetIndexedPreferenceList(u"P", {});
    EXPECT_EQ(ref.GetPreferenceOrEmpty(u"P0"), u"");
    EXPECT_EQ(ref.GetIndexedPreferenceList(u"P"), List{});
}

TEST_F(PreferencesRefTest, KindListsKeepTheListOrder) {
    // Mixed case in the suffixes checks that kinds are matched without regard to case.
    ref.SetDictionaryList({u"file:///U2.ZPUEJ", u"file:///M.ZPMEJ", u"builtin://S.sdej",
                           u"file:///U1.zpuej", u"file:///M2.zpmej"});
    EXPECT_EQ(ref.GetUserDictionaryList(), (List{u"file:///U2.ZPUEJ", u"file:///U1.zpuej"}));
    EXPECT_EQ(ref.GetTMADictionaryList(), (List{u"file:///M.ZPMEJ", u"file:///M2.zpmej"}));
    EXPECT_EQ(GetUserDictionaryListFromPreferences(Unknown()),
              (std::vector<std::string>{"file:///U2.ZPUEJ", "file:///U1.zpuej"}));
    EXPECT_TRUE(IsSystemDictionaryNameInPreferences(Unknown(), "x.SDEJ"));
    // A bare suffix counts as a name of its kind.
    EXPECT_TRUE(IsTMADictionaryNameInPreferences(Unknown(), ".zpmej"));
    EXPECT_TRUE(ref.IsSEFDictionaryName(u"a.SEFEJ"));
    EXPECT_FALSE(ref.IsTechnicalDictionaryName(u"a.SEFEJ"));
}

// Without an object, queries answer false or empty, but a write throws.
TEST(PreferencesRef, HolderWithoutPreferences) {
    TranslationPreferencesRef none(nullptr);
    EXPECT_FALSE(none.IsSystemDictionaryName(u"x.SDEJ"));
    EXPECT_TRUE(none.GetDictionaryList().empty());
    EXPECT_THROW(none.SetDictionaryList({u"A"}), HResultError);
    EXPECT_FALSE(IsSystemDictionaryNameInPreferences(nullptr, "x.SDEJ"));
}

TEST(DefaultPreferencesObject, AllDefaultsAreSetAndEndTheList) {
    auto object = make_com<TranslationPreferences>();
    IDispatch* dispatch = static_cast<ITranslationPreferences2*>(object.get());
    BuildDefaultPreferences(dispatch, {u"/td/Legal.TD", u"/td/Medical.TD"});
    TranslationPreferencesRef ref(dispatch);
    // The given technical dictionaries come first, in order, and the built-in system dictionary
    // last.
    EXPECT_EQ(ref.GetDictionaryList(), (List{u"/td/Legal.TD", u"/td/Medical.TD",
                                             u"builtin://Zentrovia E to J Dictionary.sdej"}));
    EXPECT_EQ(ref.GetPreferenceOrEmpty(u"tech3"), u"1");
    EXPECT_EQ(ref.GetPreferenceOrEmpty(u"UseCurrentNewsDictionary"), u"0");
    for (const auto& [name, value] : DefaultPreferenceValues({u"/td/Legal.TD", u"/td/Medical.TD"}))
        EXPECT_EQ(ref.GetPreferenceOrEmpty(name), value);
    // The system dictionary of the defaults is the built-in one, and it names a known kind.
    EXPECT_TRUE(ref.IsSystemDictionaryName(ref.GetDictionaryList().back()));

    EXPECT_THROW(BuildDefaultPreferences(nullptr, {}), HResultError);
}
