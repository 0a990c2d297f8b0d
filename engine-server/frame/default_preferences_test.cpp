#include "engine-server/frame/default_preferences.h"

#include <gtest/gtest.h>

#include <set>

TEST(DefaultPreferences, DictionaryListEndsWithTheBuiltinSystemDictionary) {
    auto values = DefaultPreferenceValues({u"/td/Legal.TD", u"/td/Medical.TD"});
    ASSERT_GE(values.size(), 4u);
    EXPECT_EQ(values[0], (PreferencePair{u"Dictionary_0", u"/td/Legal.TD"}));
    EXPECT_EQ(values[1], (PreferencePair{u"Dictionary_1", u"/td/Medical.TD"}));
    EXPECT_EQ(values[2],
              (PreferencePair{u"Dictionary_2", u"builtin://Zentrovia E to J Dictionary.sdej"}));
    EXPECT_EQ(values[3], (PreferencePair{u"Dictionary_3", u""}));

    auto empty = DefaultPreferenceValues({});
    EXPECT_EQ(empty[0].first, u"Dictionary_0");
    EXPECT_EQ(empty[0].second, u"builtin://Zentrovia E to J Dictionary.sdej");
    EXPECT_EQ(empty[1], (PreferencePair{u"Dictionary_1", u""}));
}

TEST(DefaultPreferences, EveryOptionHasItsValueInOrder) {
    auto values = DefaultPreferenceValues({});
    const PreferencePair expected[] = {
        {u"TranslationSpeed", u"Balanced"},
        {u"UseLearning", u"0"},
        {u"HTML", u"0"},
        {u"SGML", u"0"},
        {u"ShowArts", u"0"},
        {u"Politeness", u"Desu"},
        {u"AutoSelectAuxVerbCan", u"1"},
        {u"AutoSelectAuxVerbCould", u"1"},
        {u"AutoSelectAuxVerbMay", u"1"},
        {u"AutoSelectAuxVerbMight", u"1"},
        {u"AutoSelectAuxVerbMust", u"1"},
        {u"AutoSelectAuxVerbWill", u"1"},
        {u"AutoSelectAuxVerbWould", u"1"},
        {u"AutoSelectAuxVerbShall", u"1"},
        {u"AutoSelectAuxVerbShould", u"1"},
        {u"TransParenAtEnd", u"0"},
        {u"ShortenRepeatedLetters", u"0"},
        {u"TransDialog", u"0"},
        {u"InputTextDomainType", u"Technical"},
        {u"LearningStrength", u"Strong"},
        {u"AutomaticallyAdjustLearningValuesBasedOnUserActions", u"1"},
        {u"TheyTransType", u"Any"},
        {u"DigitTranslation", u"Unchanged"},
        {u"TranslationOfYou", u"Include"},
        {u"ShowGLOMs", u"0"},
        {u"ProperNouns", u"Japanese"},
        {u"HonorPriority", u"1"},
        {u"UseFuzzy", u"0"},
        {u"AllowFuzzyMatchOfAnyFormality", u"0"},
        {u"FuzzyStrength", u"Closest"},
        {u"HandleInputEMailPrefixes", u"1"},
        {u"tech0", u"1"},
        {u"tech1", u"1"},
        {u"tech2", u"1"},
        {u"tech3", u"1"},
        {u"tech4", u"1"},
        {u"tech5", u"1"},
        {u"tech6", u"1"},
        {u"tech7", u"1"},
        {u"tech8", u"1"},
        {u"tech9", u"1"},
        {u"UseCurrentNewsDictionary", u"0"},
    };
    ASSERT_EQ(values.size(), 2 + std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(values[2 + i], expected[i]) << i;
    std::set<std::u16string> names;
    for (const auto& pair : values) EXPECT_TRUE(names.insert(pair.first).second);
}
