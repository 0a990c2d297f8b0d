/*
 * Runs each join over small hand-written lattices and checks the word it leaves behind. A test
 * lays out a chain of words, calls one rule, then looks for the result by its span, since the
 * index of a joined word is not known beforehand. Positions count characters from 1, so a chain's
 * lengths add up to the span a join must cover. Cases that must join nothing still expect a return
 * of 0, because -1 is kept for failure.
 */
#include "je-engine/morphology/alphabetic_word_joins.h"

#include <gtest/gtest.h>

#include <sstream>

#include "je-engine/morphology/lattice_test_builder.h"

namespace je {
namespace {

using testing::Euc;
using testing::TestWord;

// rules_ holds references to lattice_, properties_ and errors_, so one object serves every chain a
// test builds, and its error text can be read back. The numeral test answers false for every
// character, which keeps numerals out of these cases.
class AlphabeticWordJoinsFixture : public testing::LatticeRuleTest {
  protected:
    // The words of the chain whose category is "英未" are written in letters.
    std::vector<int> Chain(std::initializer_list<TestWord> words) {
        const auto indexes = build_.Chain(words);
        // join_garbage_runs asks for this property as well as the first byte of the surface; a
        // chain without it would never start a join.
        for (const int w : indexes) {
            if (std::string_view(lattice_[w].category) == Euc("英未"))
                properties_.Set(w, "swfrm", "alp");
        }
        return indexes;
    }
    // The live words the rule made (no dictionary entry) over the span.
    std::vector<int> Joined(int start, int length) const {
        std::vector<int> words;
        for (const int w : At(start, length)) {
            if (lattice_[w].entry_ref == 0) words.push_back(w);
        }
        return words;
    }

    std::ostringstream errors_;
    AlphabeticWordJoins rules_{lattice_, properties_, [](std::uint16_t) { return false; },
                               false,    std::cout,   errors_};
};

TEST_F(AlphabeticWordJoinsFixture, LettersAndSymbolRunsBecomeOneWord) {
    const auto words = Chain({{"ＡＢＣ", "英未", "MUD"},
                              {"−−", "記号", "ZKK"},
                              {"ＤＥＦ", "英未", "MUD"},
                              {"＝", "記号", "ZKK"},
                              {"ＧＨ", "英未", "MUD"},
                              {"を", "助"}});
    ASSERT_EQ(rules_.join_garbage_runs(), 0);
    // 3 + 2 + 3 + 1 + 2 characters make the span of 11; を lies outside it at 12.
    const auto joined = Joined(1, 11);
    ASSERT_EQ(joined.size(), 1u);
    const SourceWord& word = lattice_[joined[0]];
    EXPECT_EQ(word.surface, Euc("ＡＢＣ−−ＤＥＦ＝ＧＨ"));
    EXPECT_EQ(word.tw_text, "ABC--DEF=GH\tnud\n");
    EXPECT_STREQ(word.pos, "MUD");
    EXPECT_EQ(Prop(joined[0], "swfrm"), "alp");
    EXPECT_TRUE(word.pred.contains(0));
    EXPECT_TRUE(word.succ.contains(static_cast<std::uint8_t>(words[5])));
    // The later letters do not start a shorter join of their own, and the
    // parts stay.
    EXPECT_TRUE(Joined(6, 6).empty());
    // Only five parts were joined, too few for their removal.
    EXPECT_TRUE(lattice_[words[2]].Live());
}

TEST_F(AlphabeticWordJoinsFixture, WhatIsNoSymbolRunJoinsNothing) {
    const std::initializer_list<TestWord> cases[] = {
        // mixed symbols
        {{"ＡＢ", "英未", "MUD"}, {"−＝", "記号", "ZKK"}, {"ＣＤ", "英未", "MUD"}},
        // a bracket
        {{"ＡＢ", "英未", "MUD"}, {"（", "記号", "ZKK"}, {"ＣＤ", "英未", "MUD"}},
        // not a symbol by its part of speech
        {{"ＡＢ", "英未", "MUD"}, {"−", "記号", "MUD"}, {"ＣＤ", "英未", "MUD"}},
        // spaces that are an unknown symbol
        {{"ＡＢ", "英未", "MUD"}, {"　　", "記未", "ZKK"}, {"ＣＤ", "英未", "MUD"}},
        // kana after the symbol
        {{"ＡＢ", "英未", "MUD"}, {"−", "記号", "ZKK"}, {"かな", "名"}},
    };
    // The symbol starts at 3 in each chain, so it is not refused merely for standing at the head
    // of the sentence. A join would append a word, so an unchanged count shows that none was made.
    for (const auto& chain : cases) {
        Chain(chain);
        const int before = lattice_.count();
        ASSERT_EQ(rules_.join_garbage_runs(), 0);
        EXPECT_EQ(lattice_.count(), before);
    }
}

TEST_F(AlphabeticWordJoinsFixture, LongJoinsShortenTheSurfaceAndTwentyPartsReplaceTheParts) {
    Chain({{"ＡＢＣＤＥＦＧＨＩＪ", "英未", "MUD"},
           {"−−", "記号", "ZKK"},
           {"ＫＬＭＮＯＰＱＲＳＴ", "英未", "MUD"}});
    ASSERT_EQ(rules_.join_garbage_runs(), 0);
    const auto joined = Joined(1, 22);
    ASSERT_EQ(joined.size(), 1u);
    // The 22 characters take 44 bytes, past the 40-byte limit. The first and last 18 bytes are
    // nine letters each, so Ｊ, −− and Ｋ give way to "…". The translation is built separately and
    // keeps everything.
    EXPECT_EQ(lattice_[joined[0]].surface, Euc("ＡＢＣＤＥＦＧＨＩ…ＬＭＮＯＰＱＲＳＴ"));
    EXPECT_EQ(lattice_[joined[0]].tw_text, "ABCDEFGHIJ--KLMNOPQRST\tnud\n");

    // Eleven letters and ten dots: 21 parts give way to the one word, and the
    // table is squeezed.
    lattice_.Reset();
    sentence_.sentence_chars.clear();
    int previous = 0;
    // One character per word: even k gives a letter, odd k a dot, at positions 1 to 21. Each word
    // is linked to the one before, starting from word 0.
    for (int k = 0; k < 21; ++k) {
        const TestWord part =
            k % 2 == 0 ? TestWord{"Ａ", "英未", "MUD"} : TestWord{"．", "記号", "ZKK"};
        const int w = build_.Add(k + 1, part);
        sentence_.sentence_chars += Euc(part.surface);
        if (k % 2 == 0) properties_.Set(w, "swfrm", "alp");
        lattice_.swlist_link(previous, w);
        previous = w;
    }
    sentence_.sentence_char_flags.assign(21, 0);
    // The end word must sit just past the last character, at 22, and be linked by hand like the
    // others.
    const int end = lattice_.Append();
    lattice_[end].start = 22;
    lattice_[end].length = 1;
    lattice_.SetEnd(end);
    lattice_.swlist_link(previous, end);
    ASSERT_EQ(rules_.join_garbage_runs(), 0);
    // Word 0, 21 parts, the end and the join make 24 words; dropping the parts leaves 3.
    ASSERT_EQ(lattice_.count(), 3);
    const auto whole = Joined(1, 21);
    ASSERT_EQ(whole.size(), 1u);
    const SourceWord& word = lattice_[whole[0]];
    EXPECT_EQ(word.tw_text, "A.A.A.A.A.A.A.A.A.A.A\tnud\n");
    EXPECT_TRUE(word.pred.contains(0));
    // Squeezing moves the words, so the end is asked for again; the index saved above is stale.
    EXPECT_TRUE(word.succ.contains(static_cast<std::uint8_t>(lattice_.end())));
}

TEST_F(AlphabeticWordJoinsFixture, LettersInBracketsOfOneKindBecomeOneWord) {
    struct Case {
        std::initializer_list<TestWord> chain;
        int start, length;
        const char* translation;  // nullptr: nothing joined
    };
    const Case cases[] = {
        {{{"（", "記号", "ZKK"}, {"ＡＢＣ", "英未", "MUD"}, {"）", "記号", "ZKK"}},
         1,
         5,
         "(ABC)\tnud\n"},
        // the inner pair first, then the outer one
        {{{"【", "記号", "ZKK"},
          {"〈", "記号", "ZKK"},
          {"ｘ", "英未", "MUD"},
          {"〉", "記号", "ZKK"},
          {"】", "記号", "ZKK"}},
         1,
         5,
         "[<x>]\tnud\n"},
        {{{"（", "記号", "ZKK"}, {"ＡＢＣ", "英未", "MUD"}, {"】", "記号", "ZKK"}}, 1, 5, nullptr},
        {{{"（", "記号", "MUD"}, {"ＡＢＣ", "英未", "MUD"}, {"）", "記号", "ZKK"}}, 1, 5, nullptr},
        {{{"（", "記号", "ZKK"}, {"あい", "名"}, {"）", "記号", "ZKK"}}, 1, 4, nullptr},
    };
    // In the nested case 〈ｘ〉 becomes an unknown alphabetic word with the text "<x>". JoinAround
    // rereads the count as it goes, so that new word is itself tried as a middle, between 【 and 】.
    for (const auto& c : cases) {
        Chain(c.chain);
        ASSERT_EQ(rules_.join_bracketed_alpha(), 0);
        const auto joined = Joined(c.start, c.length);
        if (c.translation == nullptr) {
            EXPECT_TRUE(joined.empty());
            continue;
        }
        ASSERT_EQ(joined.size(), 1u) << c.translation;
        const SourceWord& word = lattice_[joined[0]];
        EXPECT_EQ(word.tw_text, c.translation);
        EXPECT_EQ(word.category, Euc("英未"));
        EXPECT_STREQ(word.pos, "MUD");
        EXPECT_EQ(Prop(joined[0], "swfrm"), "alp");
        // JoinAround recognises its earlier joins partly by this -1 when it looks for a duplicate
        // span.
        EXPECT_EQ(word.tw_count, -1);
    }
}

TEST_F(AlphabeticWordJoinsFixture, WordsAroundAnApostropheBecomeOneWord) {
    struct Case {
        std::initializer_list<TestWord> chain;
        int length;
        const char* translation;  // nullptr: nothing joined
    };
    const Case cases[] = {
        {{{"Ｄｏｎ", "英未", "MUD"}, {"’", "記号", "ZKK"}, {"ｔ", "英未", "MUD"}},
         5,
         "Don't\tnud\n"},
        // three parts give one word over the whole span
        {{{"Ａ", "英未", "MUD"},
          {"’", "記号", "ZKK"},
          {"Ｂ", "英未", "MUD"},
          {"‘", "記号", "ZKK"},
          {"Ｃ", "英未", "MUD"}},
         5,
         "A'B'C\tnud\n"},
        // letters of no ASCII form are written as a double quote
        {{{"ΑΒ", "英未", "MUD"}, {"’", "記号", "ZKK"}, {"ｓ", "英未", "MUD"}}, 4, "\"'s\tnud\n"},
        {{{"Ｄｏｎ", "名", "MUD"}, {"’", "記号", "ZKK"}, {"ｔ", "英未", "MUD"}}, 5, nullptr},
        {{{"Ｄｏｎ", "英未", "MUD"}, {"・", "記号", "ZKK"}, {"ｔ", "英未", "MUD"}}, 5, nullptr},
    };
    // Ａ’Ｂ‘Ｃ can be reached through Ａ’Ｂ or through Ｂ‘Ｃ; the span check keeps the second route from
    // adding another word. ΑΒ gives a single quote mark for the whole word, not one per letter.
    for (const auto& c : cases) {
        Chain(c.chain);
        ASSERT_EQ(rules_.join_apostrophe_words(), 0);
        const auto joined = Joined(1, c.length);
        if (c.translation == nullptr) {
            EXPECT_TRUE(joined.empty());
            continue;
        }
        ASSERT_EQ(joined.size(), 1u) << c.translation;
        EXPECT_EQ(lattice_[joined[0]].tw_text, c.translation);
        EXPECT_EQ(lattice_[joined[0]].category, Euc("英未"));
        EXPECT_EQ(Prop(joined[0], "swfrm"), "alp");
    }
}

TEST_F(AlphabeticWordJoinsFixture, ATranslationThatPassesTheFieldFails) {
    const auto words =
        Chain({{"（", "記号", "ZKK"}, {"ＡＢＣ", "英未", "MUD"}, {"）", "記号", "ZKK"}});
    // English stops at the TAB, leaving 598 bytes; two brackets and the five-byte tail make 605,
    // over the limit of 600. With 593 letters it would just fit.
    lattice_.SetTargetText(lattice_[words[1]], std::string(598, 'x') + "\tnam\n");
    EXPECT_EQ(rules_.join_bracketed_alpha(), -1);
}

TEST_F(AlphabeticWordJoinsFixture, SequenceSearchFindsTheFirstWordAndRefusesBadRanges) {
    const auto words = Chain({{"ＡＢ", "英未"}, {"か", "助"}, {"ＣＤ", "英未"}});
    const auto alphabetic = [this](int w) {
        return std::string_view(lattice_[w].category) == Euc("英未");
    };
    EXPECT_EQ(rules_.cxx_check_swlist_seq(1, lattice_.count(), alphabetic), words[0]);
    // The range includes its first word, but か fails the test, so the search moves on.
    EXPECT_EQ(rules_.cxx_check_swlist_seq(words[1], lattice_.count(), alphabetic), words[2]);
    EXPECT_EQ(rules_.FirstSuccessor(words[1], alphabetic), words[2]);
    EXPECT_EQ(rules_.FirstSuccessor(words[0], alphabetic), 0);
    EXPECT_TRUE(errors_.str().empty());
    // A refused range returns 0 just as a fruitless search does; only the message tells them
    // apart.
    EXPECT_EQ(rules_.cxx_check_swlist_seq(3, 2, alphabetic), 0);
    EXPECT_EQ(errors_.str(), "cxx_check_swlist_seq: ilegal range: \n");
}

}  // namespace
}  // namespace je
