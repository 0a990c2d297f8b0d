/*
 * Checks how feature strings turn into bundles and back, what a bad letter leaves behind, and how
 * bundles sort. Each test builds its bundles from the shared test grammar, so the expected sizes,
 * letters and codes hold for that grammar only.
 */
#include "ej-engine/parse/feature_bundle.h"

#include <gtest/gtest.h>

#include "ej-engine/lexical/engine_diagnostics.h"
#include "ej-engine/parse/free_feature_registry.h"
#include "ej-engine/parse/parse_test_grammar.h"

namespace ej {
namespace {

using testing::CategoryNamed;
using testing::TestGrammar;

const FeatureTables& Features() { return TestGrammar().Features(); }

TEST(FeatureBundle, StringsBecomePartsWithDefaultsAndStayAbsentWhenEmpty) {
    const std::uint16_t noun = CategoryNamed("N");
    struct Case {
        FeatureStrings strings;
        // Counts the header too: 4 is the header plus three words for the noun's set, and 2 is the
        // header plus the single word of a free feature.
        std::size_t words;
        const char* part1;
    };
    const Case cases[] = {
        {{"", "", ""}, 1, ""},          // every part absent: the header alone
        {{"#", "", ""}, 4, "C"},        // the part with its defaults
        {{"?", "", ""}, 4, "C"},        // '?' takes the default too
        {{"SP", "", ""}, 4, "S"},       // letters past the set's features are not read
        {{"into", "", ""}, 2, "into"},  // a free feature whatever the category's set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strings[0]);
        const FeatureBundle bundle = BuildBundle(Features(), noun, c.strings);
        EXPECT_EQ(bundle.size, c.words);
        EXPECT_EQ(FeatureStringOf(Features(), bundle.View(), 1), c.part1);
    }
    // A free feature is stored as its registry number, so the word holds 106 and the registry
    // leads back to the name.
    const FeatureBundle into = BuildBundle(Features(), noun, {"into", "", ""});
    EXPECT_EQ(into.words[1], 106);
    EXPECT_EQ(FreeFeatureRegistry::Instance().NameOf(106), "into");
    EXPECT_EQ(NormalizeFeatureString(Features(), 1, noun, "?x"), "C");
}

TEST(FeatureBundle, BadLettersLeaveZeroBitsAndADiagnostic) {
    const FeatureBundle bundle = BuildBundle(Features(), CategoryNamed("N"), {"Q", "", ""});
    EXPECT_EQ(bundle.words[1], 0);
    EXPECT_EQ(LastDiagnostic(), "string Q, char 1 has illegal value Q for set XNP1");
    EXPECT_EQ(LastBriefDiagnostic(), "Q, 1, Q, XNP1");
}

TEST(FeatureBundle, ValuesWithoutALetterReadAsUnderscore) {
    FeatureBundle bundle = BuildBundle(Features(), CategoryNamed("ART"), {"S", "", ""});
    // Set 3 is named directly, not read from the header, so the test relies on ART using that set
    // for part 1.
    const FeatureDef& num = Features().FeaturesOf(3)[0];
    EXPECT_EQ(ReadFeature(std::span(bundle.words).subspan(1, 1), num), 4);
    WriteFeature(std::span(bundle.words).subspan(1, 1), num, 3);  // no letter has code 3
    EXPECT_EQ(FeatureStringOf(Features(), bundle.View(), 1), "_");
}

TEST(FeatureBundle, ComparisonPutsNoBundleFirstThenHeaderThenWords) {
    // A default bundle still has its header word, which is why it sorts after the empty view.
    const FeatureBundle empty;
    const FeatureBundle singular = BuildBundle(Features(), CategoryNamed("N"), {"S", "", ""});
    const FeatureBundle plural = BuildBundle(Features(), CategoryNamed("N"), {"P", "", ""});
    EXPECT_EQ(CompareBundles({}, {}), 0);
    EXPECT_LT(CompareBundles({}, empty.View()), 0);
    EXPECT_LT(CompareBundles(empty.View(), singular.View()), 0);
    // Both have the same header, so the first differing word decides.
    EXPECT_GT(CompareBundles(singular.View(), plural.View()), 0);
    EXPECT_EQ(CompareBundles(plural.View(), plural.View()), 0);
}

}  // namespace
}  // namespace ej
