#include "engine-server/frame/default_preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/ej_translation_options.h"
#include "framework/preference_names.h"

namespace {

bool IsListEntry(const PreferencePair& pair) {
    return pair.first.starts_with(kDictionaryListPrefix);
}

// The keywords the engine reads for each keyword option. Every other option is
// a flag, read by its leading decimal digits.
const std::map<std::u16string_view, std::set<std::u16string_view>> kKeywordOptions = {
    {u"TranslationSpeed", {u"Fastest", u"Faster", u"Balanced", u"Better", u"Best"}},
    {u"Politeness", {u"Da", u"Desu", u"Dearu"}},
    {u"InputTextDomainType", {u"General", u"Technical"}},
    {u"TheyTransType", {u"Any", u"Human", u"NonHuman", u"Combined"}},
    {u"DigitTranslation", {u"DBCS", u"ASCII", u"Unchanged"}},
    {u"TranslationOfYou", {u"Include", u"Remove"}},
    {u"ProperNouns", {u"English", u"Japanese", u"JapEng"}},
    {u"FuzzyStrength", {u"Loose", u"Similar", u"Close", u"Closest"}},
    {u"LearningStrength", {u"Weak", u"Normal", u"Strong"}},
};

}  // namespace

TEST(DefaultPreferences, DictionaryListEndsWithTheBuiltinSystemDictionary) {
    auto values = DefaultPreferenceValues({u"/td/Legal.TD", u"/td/Medical.TD"});
    ASSERT_GE(values.size(), 4u);
    EXPECT_EQ(values[0], (PreferencePair{u"Dictionary_0", u"/td/Legal.TD"}));
    EXPECT_EQ(values[1], (PreferencePair{u"Dictionary_1", u"/td/Medical.TD"}));
    EXPECT_EQ(values[2],
              (PreferencePair{u"Dictionary_2", u"builtin://Zentrovia E to J Dictionary.sdej"}));
    EXPECT_EQ(values[3], (PreferencePair{u"Dictionary_3", u""}));
    // Nothing after the list's end marker belongs to it.
    EXPECT_EQ(std::count_if(values.begin(), values.end(), IsListEntry), 4);
    // Validation would rewrite any other name of a system dictionary to this one.
    EXPECT_EQ(NormalizeSystemDictionaryName(values[2].second), values[2].second);

    auto empty = DefaultPreferenceValues({});
    EXPECT_EQ(empty[0].first, u"Dictionary_0");
    EXPECT_EQ(empty[0].second, u"builtin://Zentrovia E to J Dictionary.sdej");
    EXPECT_EQ(empty[1], (PreferencePair{u"Dictionary_1", u""}));
}

// Every value reads as what it means: a keyword of its option, or a flag
// written "0" or "1". Names are set once each, and every keyword option the
// engine reads has a default.
TEST(DefaultPreferences, OptionsAreFlagsOrKeywordsTheEngineReads) {
    std::set<std::u16string> names;
    for (const auto& pair : DefaultPreferenceValues({})) {
        const auto& [name, value] = pair;
        EXPECT_TRUE(names.insert(name).second) << testing::PrintToString(name);
        if (IsListEntry(pair)) continue;
        const auto keywords = kKeywordOptions.find(name);
        if (keywords != kKeywordOptions.end()) {
            EXPECT_TRUE(keywords->second.contains(value)) << testing::PrintToString(pair);
        } else {
            EXPECT_TRUE(value == u"0" || value == u"1") << testing::PrintToString(pair);
        }
    }
    for (const auto& [name, keywords] : kKeywordOptions)
        EXPECT_TRUE(names.contains(std::u16string(name))) << testing::PrintToString(name);
}

// The factory style names no auxiliary-verb choice, so the engine chooses in
// every group: each group's switch is on.
TEST(DefaultPreferences, EveryAuxiliaryVerbGroupIsLeftToTheEngine) {
    std::size_t switches = 0;
    for (const auto& pair : DefaultPreferenceValues({})) {
        EXPECT_FALSE(pair.first.starts_with(u"AuxVerb")) << testing::PrintToString(pair);
        if (!pair.first.starts_with(u"AutoSelectAuxVerb")) continue;
        ++switches;
        EXPECT_EQ(pair.second, u"1") << testing::PrintToString(pair.first);
    }
    EXPECT_EQ(switches, EJTranslationOptions{}.autoSelectAuxVerb.size());
}
