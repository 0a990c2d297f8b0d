/*
 * These tests drive the suite owner through a small subclass that keeps its settings in the
 * registry and records alerts and validations instead of showing or judging anything. The fixture
 * publishes test engines and looks up two of them, which most tests use to store, rename, choose
 * and load styles. All owners open the same key, so a second owner in a test reads what the first
 * one wrote. Fresh test preferences have the Output value "plain", and another text there shows
 * which style or record was loaded.
 */
#include "framework/engine_suite_owner.h"

#include <gmock/gmock.h>

#include "framework/ansi_text.h"
#include "framework/common_prefs.h"
#include "framework/engine_info_stream.h"
#include "framework/engine_locator_test_support.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/hresult_error.h"
#include "platform/com/memstream.h"
#include "platform/com/no_dispatch_object.h"

using engine_locator_testing::PublishedTestEngine;
using engine_locator_testing::TestPreferences;

namespace {

// Keeps its values below HKEY_CURRENT_USER\Software\Test\Owner.
class TestOwner : public TranslationEngineSuiteOwner {
  public:
    // Texts in the order they were reported, so a test can check both the wording and that nothing
    // was reported twice.
    std::vector<std::string> alerts;
    int validations = 0;

    std::unique_ptr<RegistryInterface> CreatePreferenceStore() override {
        return std::make_unique<RegistryInterfaceOnKey>(
            CreatePreferenceKeyPath({"Test", "Owner"}, KEY_ALL_ACCESS));
    }
    // Accepts whatever it is given. The count alone shows that the owner passed preferences
    // through this check.
    void ValidatePreferences(IDispatch*) override { ++validations; }
    bool EditPreferences(const std::string&, const TranslationEngineSpecRef&, IDispatch*,
                         QWidget*) override {
        return false;
    }

  protected:
    void ShowEngineError(const std::string& text) override { alerts.push_back(text); }
};

std::u16string Output(IDispatch* preferences) {
    return TranslationPreferencesRef(preferences).GetPreferenceOrEmpty(u"Output");
}

// Preferences of the engine whose "Output" is the text.
ComPtr<IDispatch> StyleWithOutput(TranslationEngineSuiteOwner& owner, const std::u16string& text,
                                  const TranslationEngineSpecRef& spec) {
    // The empty style name gives the engine's default preferences, so the result differs from them
    // in Output alone.
    ComPtr<IDispatch> preferences = owner.CreatePreferencesForEngine("", spec);
    TranslationPreferencesRef(preferences.get()).SetPreference(u"Output", text);
    return preferences;
}

class EngineSuiteOwner : public PublishedTestEngine {
  protected:
    void SetUp() override {
        // The base must go first, because the two lookups below depend on the engines it
        // publishes.
        PublishedTestEngine::SetUp();
        japanese_ = LocateTranslationEngine("English to Japanese");
        spanish_ = LocateTranslationEngine("English to Spanish");
    }
    TranslationEngineSpecRef japanese_, spanish_;
};

}  // namespace

TEST_F(EngineSuiteOwner, StartsOnTheDefaultPairAndStoresWhatItFinds) {
    TestOwner owner;
    std::string pair, style;
    owner.GetCurrentLanguagePair(pair);
    EXPECT_EQ(pair, "English to Japanese");
    owner.GetPreferenceStore()->WriteString("CurrentLanguagePair", "");
    owner.GetCurrentLanguagePair(pair);
    EXPECT_EQ(pair, "English to Japanese");  // empty reads as absent
    owner.GetCurrentOptionName(pair, style);
    EXPECT_EQ(style, "");
    // Asking for the full name does not start an engine, so it stays empty until
    // GetTranslationEngine has run below.
    EXPECT_EQ(owner.GetCurrentEngineFullName(), "");
    // The default style counts as existing although nothing was stored under the empty name.
    EXPECT_TRUE(owner.StyleExists(japanese_, ""));

    ASSERT_TRUE(owner.GetTranslationEngine());
    EXPECT_EQ(owner.GetCurrentEngineFullName(), "Test E to J Engine 1.0");
    EXPECT_EQ(owner.GetCurrentEngineName(), "Test E to J Engine 1.0");
    // Starting the engine sent its preferences through ValidatePreferences exactly once.
    EXPECT_EQ(owner.validations, 1);
    EXPECT_TRUE(owner.alerts.empty());
}

TEST_F(EngineSuiteOwner, StylesAreStoredPerEngineAndFoundIgnoringCase) {
    TestOwner owner;
    owner.StoreStyle("Technical", japanese_, StyleWithOutput(owner, u"technical", japanese_).get());
    EXPECT_TRUE(owner.StyleExists(japanese_, "TECHNICAL"));
    // The same name under another engine is a separate style, so storing it for Japanese does not
    // make it exist for Spanish.
    EXPECT_FALSE(owner.StyleExists(spanish_, "Technical"));
    EXPECT_EQ(Output(owner.CreatePreferencesForEngine("Technical", japanese_).get()), u"technical");
    // A style never stored loads nothing.
    EXPECT_EQ(Output(owner.CreatePreferencesForEngine("Missing", japanese_).get()), u"plain");

    // The preferences handed in are only a carrier. They start with Output "plain", yet "Legal"
    // ends up with "technical", so the old style's values are loaded into them before they are
    // stored under the new name.
    owner.RenameStyle("Technical", "Legal", japanese_,
                      owner.CreatePreferencesForEngine("", japanese_).get());
    EXPECT_FALSE(owner.StyleExists(japanese_, "Technical"));
    EXPECT_EQ(Output(owner.CreatePreferencesForEngine("Legal", japanese_).get()), u"technical");
    owner.DeleteStyle("Legal", japanese_);
    owner.DeleteStyle("Legal", japanese_);  // gone already: no failure
    EXPECT_FALSE(owner.StyleExists(japanese_, "Legal"));
}

TEST_F(EngineSuiteOwner, ARenameWhoseStoreFailsKeepsTheOldStyle) {
    TestOwner owner;
    owner.StoreStyle("Technical", japanese_, StyleWithOutput(owner, u"technical", japanese_).get());
    // Preferences that cannot save themselves: the new name cannot be stored.
    const auto unsaveable = make_com<NoDispatchObject<IDispatch>>();
    // The new name has to be stored before the old one is deleted. In the reverse order this
    // failure would lose the style altogether.
    EXPECT_THROW(owner.RenameStyle("Technical", "Legal", japanese_, unsaveable.get()),
                 HResultError);
    EXPECT_TRUE(owner.StyleExists(japanese_, "Technical"));
    EXPECT_FALSE(owner.StyleExists(japanese_, "Legal"));
    EXPECT_EQ(Output(owner.CreatePreferencesForEngine("Technical", japanese_).get()), u"technical");

    // A new name that differs only in case replaces the value and keeps it.
    owner.RenameStyle("Technical", "TECHNICAL", japanese_,
                      owner.CreatePreferencesForEngine("", japanese_).get());
    // Names match ignoring case, so deleting the old name after storing the new one would remove
    // the value just written. Reading it back in a third spelling shows that it survived.
    EXPECT_EQ(Output(owner.CreatePreferencesForEngine("technical", japanese_).get()), u"technical");
}

TEST_F(EngineSuiteOwner, PreferencesReadFromARecordAreValidatedAndKept) {
    TestOwner writer;
    const auto stored = make_com<TestPreferences>();
    // Replaces the whole default list, so Output is the one value that goes into the record.
    stored->values = {{u"Output", u"from record"}};
    ComPtr<IStream> record;
    // TRUE lets the stream free its memory block when the last reference to it is released.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, record.put()), S_OK);
    WriteEngineInfoStream(record.get(), "English to Japanese",
                          static_cast<ITranslationPreferences2*>(stored.get()));
    // Writing leaves the position behind the record, so without this the reader would start at the
    // end and find nothing.
    record->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);

    TestOwner owner;
    // Starts as false so that the true expected below can only come from ReadEngineInfo.
    bool followed = false;
    owner.ReadEngineInfo(record.get(), followed);
    EXPECT_TRUE(followed);
    // Checked before GetPreferences is first called, so the validation took place during the
    // reading itself.
    EXPECT_EQ(owner.validations, 1);
    // The record's preferences stand in place of the pair's stored style.
    EXPECT_EQ(Output(owner.GetPreferences().get()), u"from record");
    EXPECT_EQ(owner.GetCurrentEngineName(), "Test E to J Engine 1.0");
}

TEST_F(EngineSuiteOwner, TheStoredStyleOfThePairIsLoadedOnFirstUse) {
    {
        // This owner is gone before the next one is made, so the style seen below must come from
        // the store and not from memory.
        TestOwner owner;
        owner.StoreStyle("Technical", japanese_,
                         StyleWithOutput(owner, u"technical", japanese_).get());
        owner.SetCurrentOptionName("English to Japanese", "Technical");
    }
    TestOwner owner;
    std::string style;
    owner.GetCurrentOptionName("English to Japanese", style);
    EXPECT_EQ(style, "Technical");
    EXPECT_EQ(Output(owner.GetPreferences().get()), u"technical");

    // Preferences handed in are kept as they are.
    TestOwner adopting;
    const auto engine = make_com<engine_locator_testing::TestEngine>();
    const auto handed = make_com<TestPreferences>();
    adopting.SetEngineObjects(engine.get(), handed.get(), nullptr);
    // The same object comes back, not a copy of its values.
    EXPECT_EQ(adopting.GetPreferences().get(), handed.get());
    // "Technical" is still stored as this pair's style, so "plain" shows that the stored style was
    // not loaded over the adopted preferences.
    EXPECT_EQ(Output(adopting.GetPreferences().get()), u"plain");
}

TEST_F(EngineSuiteOwner, EditingTheCurrentStyleMergesItIntoTheRunningPreferences) {
    TestOwner owner;
    owner.StoreStyle("Technical", japanese_, StyleWithOutput(owner, u"technical", japanese_).get());
    owner.SetCurrentOptionName("English to Japanese", "Technical");
    // Kept so that the end of the test can tell an update of this object from its replacement by a
    // new one.
    const ComPtr<ITranslationPreferences2> running = owner.GetPreferences();
    EXPECT_EQ(Output(running.get()), u"technical");

    // Another style is stored without touching the running preferences.
    owner.StoreStylePreferences("Plain", japanese_,
                                StyleWithOutput(owner, u"other", japanese_).get());
    EXPECT_EQ(Output(running.get()), u"technical");
    EXPECT_EQ(Output(owner.CreatePreferencesForEngine("Plain", japanese_).get()), u"other");

    // The current one, named in another case, reaches the running preferences at once.
    owner.StoreStylePreferences("TECHNICAL", japanese_,
                                StyleWithOutput(owner, u"edited", japanese_).get());
    // The edit is written into the existing object, so whoever already holds it sees "edited"
    // without fetching the preferences again.
    EXPECT_EQ(owner.GetPreferences().get(), running.get());
    EXPECT_EQ(Output(running.get()), u"edited");
}

TEST_F(EngineSuiteOwner, ChoosingAPairStoresItAndNotesTheEngineChange) {
    TestOwner owner;
    // Clears the flag first, so that whatever it shows below was caused by the calls in this test.
    owner.SetChanged(false);
    owner.SetCurrentLanguagePair("English to Japanese");  // already current: nothing
    EXPECT_FALSE(owner.IsChanged());

    owner.SetCurrentLanguagePair("English to Spanish");
    EXPECT_TRUE(owner.IsChanged());
    TestOwner reread;
    std::string pair;
    reread.GetCurrentLanguagePair(pair);
    EXPECT_EQ(pair, "English to Spanish");
    // The specification follows from the stored pair: this owner was never told about an engine.
    EXPECT_EQ(reread.GetCurrentEngineSpec().GetFullName(), "Test E to S Engine 2.0");
}

TEST_F(EngineSuiteOwner, SwitchingEnginesDropsTheOldObjects) {
    TestOwner owner;
    // Holding the first engine keeps its address in use, so the pointer comparisons below cannot
    // be fooled by a new engine placed at the same address.
    const ComPtr<ITranslationEngine3> first = owner.GetTranslationEngine();
    owner.SetEngineSpec(japanese_);  // the same engine: nothing happens
    EXPECT_EQ(owner.GetTranslationEngine().get(), first.get());

    owner.SetEngineSpec(spanish_);
    EXPECT_NE(owner.GetTranslationEngine().get(), first.get());
    // Setting a specification also moves the current pair to that engine's languages, though no
    // pair was set here.
    std::string pair;
    owner.GetCurrentLanguagePair(pair);
    EXPECT_EQ(pair, "English to Spanish");
    EXPECT_EQ(GetEngineTargetLanguage(owner.GetTranslationEngine().get()), u"Spanish");
    EXPECT_EQ(owner.GetCurrentEngineFullName(), "Test E to S Engine 2.0");
}

TEST_F(EngineSuiteOwner, AnEngineThatCannotBeHadIsReportedOnce) {
    TestOwner owner;
    owner.GetPreferenceStore()->WriteString("CurrentLanguagePair", "English to French");
    // The lookup for this pair ends without an engine. The owner turns that into an alert and then
    // throws, so callers need not report it again.
    EXPECT_THROW(owner.GetCurrentEngineSpec(), EngineFailureReported);
    // An assertion that stops the test, because the next line reads the first alert.
    ASSERT_EQ(owner.alerts.size(), 1u);
    EXPECT_THAT(owner.alerts[0], ::testing::StartsWith("An error occurred finding or starting"));

    owner.SetSilent(true);
    EXPECT_THROW(owner.GetCurrentEngineSpec(), EngineFailureReported);
    // The name query answers with an empty string where the specification query throws.
    EXPECT_EQ(owner.GetCurrentEngineName(), "");
    EXPECT_EQ(owner.alerts.size(), 1u);  // silent: not again

    // A failing lookup passes through unreported.
    TestOwner broken;
    // For this pair the lookup itself throws, unlike the French one, which merely finds nothing.
    // The original HResultError reaches the caller and no alert is made.
    broken.GetPreferenceStore()->WriteString("CurrentLanguagePair", "English to Korean");
    EXPECT_THROW(broken.GetCurrentEngineSpec(), HResultError);
    EXPECT_TRUE(broken.alerts.empty());
}

TEST_F(EngineSuiteOwner, AStyleNoLongerStoredFallsBackToTheDefault) {
    TestOwner owner;
    owner.StoreStyle("Technical", japanese_, StyleWithOutput(owner, u"technical", japanese_).get());
    owner.SetCurrentOptionName("English to Japanese", "Technical");
    // The pair still names the style after this, which leaves a choice pointing at nothing until
    // ReapplyCurrentStyle runs.
    owner.DeleteStyle("Technical", japanese_);
    owner.ReapplyCurrentStyle();
    // A filled string shows that the call really writes the empty name and does not just leave its
    // argument alone.
    std::string style = "unchanged";
    owner.GetCurrentOptionName("English to Japanese", style);
    EXPECT_EQ(style, "");
    EXPECT_EQ(Output(owner.GetPreferences().get()), u"plain");
}

TEST_F(EngineSuiteOwner, PreferencesDifferInTagsOrValues) {
    TestOwner owner;
    const auto a = make_com<TestPreferences>();
    const auto b = make_com<TestPreferences>();
    EXPECT_FALSE(owner.PreferencesDiffer(a.get(), b.get()));
    b->values[1].second = u"other";
    EXPECT_TRUE(owner.PreferencesDiffer(a.get(), b.get()));
    // Puts the original value back, so the extra tag added next is the only difference left.
    b->values[1].second = u"main";
    // The added value is empty on purpose: a tag that is present but empty still differs from one
    // that is absent.
    b->values.emplace_back(u"Extra", u"");
    EXPECT_TRUE(owner.PreferencesDiffer(a.get(), b.get()));
}

TEST(EngineSuiteOwnerNames, ReservedStylesAreShownByLanguage) {
    TestOwner owner;
    UILanguageState::SetLanguage(kUILanguageEnglish);
    EXPECT_EQ(owner.GetStyleDisplayName(""), "Default");
    // The name made of eight exclamation marks is reserved, and is shown as a phrase instead of as
    // itself.
    EXPECT_EQ(owner.GetStyleDisplayName("!!!!!!!!"), "in Document");
    EXPECT_EQ(owner.GetStyleDisplayName("Legal"), "Legal");
    UILanguageState::SetLanguage(kUILanguageJapanese);
    std::u16string wide;
    std::string narrow = owner.GetStyleDisplayName("");
    // The display name is narrow text, so it is widened before being compared with the Japanese
    // literal.
    EXPECT_EQ(AnsiStringToWString(wide, narrow), u"標準設定");
    // The language outlives this test, so it is set back for whatever runs next.
    UILanguageState::SetLanguage(kUILanguageEnglish);
    EXPECT_TRUE(SameStyleName("Tech-1", "tECH-1"));
    // Only letter case is ignored. A trailing space makes a different name.
    EXPECT_FALSE(SameStyleName("Tech", "Tech "));
}
