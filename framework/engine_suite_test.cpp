#include "framework/engine_suite.h"

#include <gmock/gmock.h>

#include "framework/desktop_exceptions.h"
#include "framework/engine_locator.h"
#include "framework/engine_locator_test_support.h"
#include "platform/com/hresult_error.h"

using engine_locator_testing::PublishedTestEngine;
using engine_locator_testing::TestPreferences;

namespace {

std::string FullNameOf(const TranslationEngineSpecRef& spec) {
    return spec.IsEmpty() ? "(none)" : spec.GetFullName();
}

// The engine's name, or "(fails)" when it cannot be found.
std::string FoundEngine(std::string_view pair) {
    try {
        return FullNameOf(FindEngineForLanguagePair(pair));
    } catch (const HResultError&) {
        return "(fails)";
    }
}

}  // namespace

TEST(EngineConfigEntries, SplitIntoPairEngineAndVersion) {
    const auto entry = SplitEngineConfigEntry("English to Japanese->Engine A::**LATEST**");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->pair, "English to Japanese");
    EXPECT_EQ(entry->engineName, "Engine A");
    EXPECT_EQ(entry->version, "**LATEST**");
    for (const char* broken :
         {"English to Japanese->Engine A", "English to Japanese Engine::1", "Pair::1->Engine"})
        EXPECT_FALSE(SplitEngineConfigEntry(broken)) << broken;
}

TEST_F(PublishedTestEngine, LocatesByConfigurationEntryElseByTheLocator) {
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("English to Japanese")), "Test E to J Engine 1.0");
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("English to French")), "(none)");

    // Entries name another engine for the pair; a malformed one is skipped, the lower index wins.
    Configure(0, u"English to Japanese Test E to S Engine 2.0::**LATEST**");
    Configure(1, u"English to Japanese->Test E to S Engine 2.0::**LATEST**");
    Configure(2, u"English to Japanese->Test E to J Engine 1.0::**LATEST**");
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("English to Japanese")), "Test E to S Engine 2.0");

    // A configured version selects that version; one not installed gives no engine.
    Configure(0, u"English to Spanish->Test E to S Engine 2.0::2.0");
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("English to Spanish")), "Test E to S Engine 2.0");
    Configure(0, u"English to Spanish->Test E to S Engine 2.0::9.9");
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("English to Spanish")), "(none)");

    // Entries after a missing index are never read.
    Configure(5, u"English to Korean->Test E to J Engine 1.0::**LATEST**");
    EXPECT_THROW(LocateTranslationEngine("English to Korean"), HResultError);
}

TEST_F(PublishedTestEngine, FindEngineForLanguagePairFallsBackToTheFirstPair) {
    EXPECT_EQ(FoundEngine("English to Spanish"), "Test E to S Engine 2.0");
    const std::string firstPair = TranslationEngineLocator().GetLanguagePairs().front();
    EXPECT_EQ(FoundEngine("German to Klingon"), FoundEngine(firstPair));
}

TEST_F(PublishedTestEngine, SuiteStartsTheEngineWithItsPreferences) {
    TranslationEngineObjectSuite suite(LocateTranslationEngine("English to Japanese"));
    EXPECT_FALSE(suite.HasEngine());
    const ComPtr<ITranslationPreferences2> preferences = suite.GetPreferences();
    ASSERT_TRUE(preferences);
    const ComPtr<ITranslationEngine3> engine = suite.CreateEngineObjects();
    ASSERT_TRUE(engine);
    ComPtr<IDispatch> given;
    engine->get_Preferences(given.put());
    EXPECT_EQ(given.get(), static_cast<IDispatch*>(preferences.get()));
    EXPECT_FALSE(suite.HasFuzzyMatchEditor());
    EXPECT_THROW(suite.GetPreferencesEditor(), TranslationPreferencesCreationError_NotSupported);

    // A copy shares the objects; releasing keeps the specification.
    TranslationEngineObjectSuite copy = suite;
    EXPECT_EQ(copy.CreateEngineObjects().get(), engine.get());
    copy.ReleaseObjects();
    EXPECT_FALSE(copy.HasEngine());
    EXPECT_EQ(copy.GetSpec().GetFullName(), "Test E to J Engine 1.0");

    // Without a specification nothing starts, and nothing is left half made.
    TranslationEngineObjectSuite empty;
    EXPECT_THROW(empty.CreateEngineObjects(), HResultError);
    EXPECT_FALSE(empty.HasEngine());
}

TEST_F(PublishedTestEngine, SuiteFromAnEngineAsksItForItsSpecification) {
    const auto engine = make_com<engine_locator_testing::TestEngine>();
    const auto preferences = make_com<TestPreferences>();
    TranslationEngineObjectSuite suite(engine.get(), preferences.get(), nullptr);
    EXPECT_EQ(suite.GetSpec().GetFullName(), "Test E to J Engine 1.0");
    EXPECT_EQ(suite.GetPreferences().get(), preferences.get());
}

TEST_F(PublishedTestEngine, AppletsThatCannotBeFoundCarryTheirName) {
    try {
        CreateDictionaryBrowserApplet("ZTTest.NoSuchApplet");
        FAIL();
    } catch (const AppletCreationError_CannotBeFound& error) {
        EXPECT_EQ(error.shortName, "Dictionary Browser");
    }
}
