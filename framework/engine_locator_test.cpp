#include "framework/engine_locator.h"

#include <gmock/gmock.h>

#include "framework/desktop_exceptions.h"
#include "framework/engine_locator_test_support.h"

using engine_locator_testing::PublishedTestEngine;

TEST_F(PublishedTestEngine, FindsTheEngineByPairOrNameAndNothingElse) {
    for (const char* name : {"English to Japanese", "Test E to J Engine 1.0"}) {
        const TranslationEngineSpecRef engine = LocateTranslationEngine(name);
        ASSERT_TRUE(engine) << name;
        EXPECT_EQ(engine.GetVersionIndependentFullName(), u"Test E to J Engine");
        EXPECT_EQ(engine.GetSourceLanguage(), "English");
        EXPECT_EQ(engine.GetTargetLanguage(), "Japanese");
    }
    for (const char* name : {"English to Spanish", "english to japanese", ""})
        EXPECT_FALSE(LocateTranslationEngine(name)) << name;
    EXPECT_THROW(LocateTranslationEngine("English to Korean"),
                 TranslationEngineCreationError_CannotBeStarted);
    std::vector<std::string> published;
    for (const PublishedEngine& engine : PublishedEngines())
        published.push_back(engine.name + ": " + engine.pair);
    EXPECT_THAT(published,
                ::testing::UnorderedElementsAre("Test E to J Engine 1.0: English to Japanese",
                                                "Broken Engine: English to Korean"));
}
