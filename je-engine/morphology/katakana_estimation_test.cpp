/*
 * Runs both estimation methods on small chains of words and checks the words added, their links
 * and the properties set. Each case builds its chain first, notes the lattice count, then calls
 * the rule, so a changed count shows exactly what the rule appended.
 */
#include "je-engine/morphology/katakana_estimation.h"

#include <gtest/gtest.h>

#include "je-engine/morphology/lattice_test_builder.h"

namespace je {
namespace {

using testing::Euc;

class KatakanaEstimationFixture : public testing::LatticeRuleTest {
  protected:
    KatakanaEstimation rules_{lattice_, sentence_, properties_};
};

TEST_F(KatakanaEstimationFixture, EnglishInParenthesesBecomesAWord) {
    const auto words = build_.Chain({{"コンピュータ", "名"},
                                     {"（", "記号"},
                                     {"ｃｏｍｐｕｔｅｒ", "英未"},
                                     {"）", "記号"},
                                     {"を", "助"}});
    // The count before the call is also the index the appended word will get.
    const int before = lattice_.count();
    ASSERT_EQ(rules_.estimate_katakana_words(), 0);
    ASSERT_EQ(lattice_.count(), before + 1);
    const SourceWord& word = lattice_[before];
    EXPECT_EQ(word.surface, Euc("（ｃｏｍｐｕｔｅｒ）"));
    // The opening parenthesis is the seventh character, and eight letters with two parentheses
    // make ten.
    EXPECT_EQ(word.start, 7);
    EXPECT_EQ(word.length, 10);
    EXPECT_EQ(word.tw_text, "(computer)\tnud\n");
    EXPECT_EQ(word.category, Euc("英未"));
    EXPECT_EQ(Prop(before, "estkata"), "1 6");
    EXPECT_EQ(Prop(words[0], "esttw"), "computer");
    // を starts at 17, beyond the katakana run, so it must not learn the English.
    EXPECT_EQ(Prop(words[4], "esttw"), "none");
    // The new word takes in both parentheses, so it leads from the katakana straight to を, beside
    // the path through the separate words.
    EXPECT_TRUE(word.pred.contains(static_cast<std::uint8_t>(words[0])));
    EXPECT_TRUE(word.succ.contains(static_cast<std::uint8_t>(words[4])));
}

TEST_F(KatakanaEstimationFixture, LettersOfAnotherWordOrNoKatakanaGiveNothing) {
    // One chain for each way to fail: letters that do not match the katakana, no katakana before
    // the parenthesis, and no closing parenthesis.
    for (const auto& chain :
         {std::initializer_list<testing::TestWord>{
              {"コンピュータ", "名"}, {"（", "記号"}, {"ｐｒｉｎｔｅｒ", "英未"}, {"）", "記号"}},
          {{"計算機", "名"}, {"（", "記号"}, {"ｃｏｍｐｕｔｅｒ", "英未"}, {"）", "記号"}},
          {{"コンピュータ", "名"}, {"（", "記号"}, {"ｃｏｍｐｕｔｅｒ", "英未"}}}) {
        build_.Chain(chain);
        const int before = lattice_.count();
        ASSERT_EQ(rules_.estimate_katakana_words(), 0);
        EXPECT_EQ(lattice_.count(), before);
    }
}

TEST_F(KatakanaEstimationFixture, LettersExplainedByKatakanaLearnWhereItIs) {
    const auto words = build_.Chain({{"ｃｏｍｐｕｔｅｒ", "英未"},
                                     {"（", "記号"},
                                     {"コンピュータ", "名"},
                                     {"）", "記号"},
                                     {"を", "助"}});
    const int before = lattice_.count();
    ASSERT_EQ(rules_.estimate_katakana_compounds(), 0);
    // A single word already covers the letters, so it is reused and nothing is appended.
    EXPECT_EQ(lattice_.count(), before);
    // Eight letters and the parenthesis fill positions 1 to 9, so the six katakana start at 10.
    EXPECT_EQ(Prop(words[0], "estkata"), "10 6");
    EXPECT_EQ(Prop(words[1], "estk"), "l");
    EXPECT_EQ(Prop(words[3], "estk"), "r");
    EXPECT_EQ(Prop(words[2], "esttw"), "computer");
    EXPECT_EQ(Prop(words[4], "esttw"), "none");

    // Letters that no one word covers get a word of their own.
    const auto split = build_.Chain({{"ＣＯＭ", "英未"},
                                     {"ＰＵＴＥＲ", "英未"},
                                     {"（", "記号"},
                                     {"コンピュータ", "名"},
                                     {"）", "記号"}});
    const int added = lattice_.count();
    ASSERT_EQ(rules_.estimate_katakana_compounds(), 0);
    ASSERT_EQ(lattice_.count(), added + 1);
    const SourceWord& letters = lattice_[added];
    EXPECT_EQ(letters.surface, Euc("ＣＯＭＰＵＴＥＲ"));
    EXPECT_EQ(letters.category, Euc("英未"));
    EXPECT_STREQ(letters.pos, "MUD");
    // Here the translation keeps the capitals and has no parentheses, while the esttw value
    // checked below is in lower case.
    EXPECT_EQ(letters.tw_text, "COMPUTER\tnud\n");
    EXPECT_EQ(Prop(added, "estkata"), "10 6");
    // The added word covers positions 1 to 8, and the opening parenthesis starts at 9, where it
    // ends.
    EXPECT_TRUE(letters.succ.contains(static_cast<std::uint8_t>(split[2])));
    EXPECT_EQ(Prop(split[3], "esttw"), "computer");
}

// The shape is right but the match fails, which must leave the existing words without properties
// as well as add none.
TEST_F(KatakanaEstimationFixture, KatakanaOfOtherLettersGivesNothing) {
    const auto words = build_.Chain(
        {{"ｐｒｉｎｔｅｒ", "英未"}, {"（", "記号"}, {"コンピュータ", "名"}, {"）", "記号"}});
    const int before = lattice_.count();
    ASSERT_EQ(rules_.estimate_katakana_compounds(), 0);
    EXPECT_EQ(lattice_.count(), before);
    EXPECT_EQ(Prop(words[0], "estkata"), "none");
    EXPECT_EQ(Prop(words[2], "esttw"), "none");
}

}  // namespace
}  // namespace je
