/*
 * Builds small word lattices by hand and checks how UnknownWordRules rewrites them: runs grouped,
 * covered unknown words dropped, katakana joined across a short word, digits moved between
 * neighbours. A test links words from index 0 to the end word, calls one rule, then looks at the
 * words appended past the earlier count, at which old words are still live and at the links
 * between them. The rules object works on the fixture's own lattice, so case loops empty it with
 * Reset or SetUp before building the next row.
 */
#include "je-engine/morphology/unknown_word_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

// top -> words of the sentence -> end, built by hand.
class UnknownRules : public ::testing::Test {
  protected:
    // Case loops call this again by hand: after Reset the top is word 0, so the first Add gives
    // word 1 each time.
    void SetUp() override {
        ASSERT_EQ(tables_.load_bunsetsu_dic(std::string(ZT_BINARY_DIR) + "/share/ztpro/je"), 0);
        lattice_.Reset();
    }
    // Starts count characters from 1, and the length is half the EUC bytes, so texts must consist
    // of two-byte characters: 二千 is four bytes, length 2. The word is not linked; that is left to
    // the caller.
    int Add(int start, const char* surface, const char* category, std::int32_t entry = 0) {
        const int w = lattice_.Append();
        const std::string euc = Euc(surface);
        std::strcpy(lattice_[w].surface, euc.c_str());
        std::strcpy(lattice_[w].category, Euc(category).c_str());
        lattice_[w].start = static_cast<std::uint8_t>(start);
        lattice_[w].length = static_cast<std::uint8_t>(euc.size() / 2);
        lattice_[w].entry_ref = entry;
        return w;
    }
    // The start must be the position just after the last word. Empty text gives length 0 in Add,
    // so the length is set to 1 here.
    int End(int start) {
        const int end = Add(start, "", "");
        lattice_[end].length = 1;
        lattice_.SetEnd(end);
        return end;
    }

    BunsetsuTables tables_;
    SourceWordLattice lattice_;
    // Declared after the tables and the lattice because it is built from them, and members are
    // initialised in order of declaration.
    UnknownWordRules rules_{tables_, lattice_};
};

TEST_F(UnknownRules, RunsOfOneClassBecomeOneWord) {
    struct Case {
        const char* parts[3];
        const char* joined;  // empty: no new word
    };
    const Case cases[] = {
        {{"二", "千", "五"}, "二千五"},
        {{"３", "万", nullptr}, "３万"},  // a multiplier after digits
        {{"３", "二", nullptr}, ""},      // a kanji digit after digits
        {{"〓", "〓", nullptr}, "〓〓"},
    };
    for (const auto& c : cases) {
        lattice_.Reset();
        int previous = 0, start = 1;
        for (const char* part : c.parts) {
            if (!part) break;
            // Even 〓 gets the number category, so the cases differ by their characters alone.
            const int w = Add(start++, part, "数字");
            lattice_.swlist_link(previous, w);
            previous = w;
        }
        // The start has moved on by one for each one-character part, so here it is the position
        // after the last of them.
        lattice_.swlist_link(previous, End(start));
        // The count is also the index of the next appended word: with the top at 0, three parts at
        // 1 to 3 and the end at 4, it is 5, and the joined word becomes word 5.
        const int before = lattice_.count();
        ASSERT_EQ(rules_.group_unknown_runs(), 0);
        if (*c.joined == 0) {
            EXPECT_EQ(lattice_.count(), before) << c.parts[0];
            continue;
        }
        ASSERT_EQ(lattice_.count(), before + 1) << c.parts[0];
        const SourceWord& joined = lattice_[before];
        EXPECT_EQ(std::string(joined.surface), Euc(c.joined));
        EXPECT_TRUE(lattice_[0].succ.contains(static_cast<std::uint8_t>(before)));
        EXPECT_TRUE(joined.succ.contains(static_cast<std::uint8_t>(lattice_.end())));
        EXPECT_FALSE(lattice_[1].Live());  // the parts go
    }
}

// A run goes on to a number before any other successor, wherever the
// number stands in the list.
TEST_F(UnknownRules, ARunGoesOnToANumberFirst) {
    const int two = Add(1, "二", "数字");
    const int other = Add(2, "三", "両未");
    const int thousand = Add(2, "千", "数字");
    const int end = End(3);
    lattice_.swlist_link(0, two);
    // The kanji digit word is linked before the thousand, yet the run must come out as 二千 and not
    // as 二三.
    for (const int w : {other, thousand}) {
        lattice_.swlist_link(two, w);
        lattice_.swlist_link(w, end);
    }
    const int before = lattice_.count();
    ASSERT_EQ(rules_.group_unknown_runs(), 0);
    // More than one new word is allowed here; only the first is read.
    ASSERT_GT(lattice_.count(), before);
    EXPECT_EQ(std::string(lattice_[before].surface), Euc("二千"));
}

TEST_F(UnknownRules, UnknownWordsThatAnotherWordCoversGo) {
    // Both words have the same text, span and neighbours; they differ in category and in the entry
    // reference, which stays 0 for the unknown one.
    const int unknown = Add(1, "カナ", "両未");
    const int known = Add(1, "カナ", "名", 5);
    const int end = End(3);
    for (const int w : {unknown, known}) {
        lattice_.swlist_link(0, w);
        lattice_.swlist_link(w, end);
    }
    rules_.drop_covered_unknowns();
    EXPECT_FALSE(lattice_[unknown].Live());
    EXPECT_TRUE(lattice_[known].Live());
    // The link from the top must go too, or a path would still lead into the dead word.
    EXPECT_FALSE(lattice_[0].succ.contains(static_cast<std::uint8_t>(unknown)));
}

TEST_F(UnknownRules, MixedUnknownsGoOnlyWhenTheSpanCoversAllTheirLinks) {
    // 「あい」 unknown, linked to two different followers that two known
    // words of the same span reach together.
    const int unknown = Add(1, "あい", "両未");
    const int first = Add(1, "あい", "名", 5);
    const int second = Add(1, "あい", "副", 6);
    const int a = Add(3, "は", "機能", 7);
    const int b = Add(3, "が", "機能", 8);
    const int end = End(4);
    for (const int w : {unknown, first, second}) lattice_.swlist_link(0, w);
    lattice_.swlist_link(unknown, a);
    lattice_.swlist_link(unknown, b);
    // The second known word gets no follower yet, so at first the known words reach only は.
    lattice_.swlist_link(first, a);
    lattice_.swlist_link(a, end);
    lattice_.swlist_link(b, end);

    rules_.drop_covered_mixed_unknowns();
    EXPECT_TRUE(lattice_[unknown].Live());  // nothing else reaches b
    lattice_.swlist_link(second, b);
    // Now one known word leads to は and the other to が: neither covers both links alone, but
    // together they do, so no path is lost with the unknown word.
    rules_.drop_covered_mixed_unknowns();
    EXPECT_FALSE(lattice_[unknown].Live());
}

}  // namespace
}  // namespace je

namespace je {
namespace {

// Words "before", "word", "after" in a row between the sentence start and end.
class KatakanaJoins : public UnknownRules {
  protected:
    // Each word starts where the one before it ends: ズィパ・ at 1, ドル at 5, ヴェ at 7 and the end at 9.
    // The end word's index is not among those returned.
    std::vector<int> Row(const char* before, const char* beforeCategory, const char* word,
                         const char* wordCategory, const char* after, const char* afterCategory) {
        const int a = Add(1, before, beforeCategory);
        const int b = Add(lattice_[a].End(), word, wordCategory);
        const int c = Add(lattice_[b].End(), after, afterCategory);
        const int end = End(lattice_[c].End());
        lattice_.swlist_link(0, a);
        lattice_.swlist_link(a, b);
        lattice_.swlist_link(b, c);
        lattice_.swlist_link(c, end);
        return {a, b, c};
    }
    // The surfaces of the live words after the given count, with categories.
    std::string NewWords(int from) const {
        std::string words;
        for (int w = from; w < lattice_.count(); ++w) {
            if (!lattice_[w].Live()) continue;
            // The space after each word stays, so expected strings end with one too.
            words += testing::Utf8(lattice_[w].surface) + "/" +
                     testing::Utf8(lattice_[w].category) + " ";
        }
        return words;
    }
};

TEST_F(KatakanaJoins, AShortKatakanaWordBetweenUnknownKatakanaJoinsThem) {
    struct Case {
        const char* word;
        const char* category;
        const char* joined;
    };
    // The later rows each change one thing about the first: the length, the category or the script
    // of the middle word.
    const Case cases[] = {
        {"ドル", "名", "ズィパ・ドルヴェ/両未 "},
        {"ドルドル", "名", ""},  // four characters
        {"ドル", "両未", ""},    // itself unknown
        {"どる", "名", ""},
    };
    for (const auto& c : cases) {
        SetUp();
        Row("ズィパ・", "両未", c.word, c.category, "ヴェ", "両未");
        const int count = lattice_.count();
        ASSERT_EQ(rules_.join_katakana_around_short_words(), 0);
        EXPECT_EQ(NewWords(count), c.joined) << c.word;
    }
}

TEST_F(KatakanaJoins, OneUnknownKatakanaInParenthesesBecomesOneItem) {
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    // The fixture's rules have no property area; this object gets one so that the new item's
    // properties can be read back below.
    UnknownWordRules rules(tables_, lattice_, area.get());
    const auto parts = Row("（", "記号", "ア", "両未", "）", "記号");
    const int count = lattice_.count();
    ASSERT_EQ(rules.join_parenthesized_katakana(), 0);
    ASSERT_EQ(NewWords(count), "（ア）/不項 ");
    const SourceWord& item = lattice_[count];
    EXPECT_STREQ(item.pos, "MNT");
    EXPECT_EQ(item.entry_ref, 0);
    EXPECT_TRUE(lattice_[0].succ.contains(static_cast<std::uint8_t>(count)));
    std::string form;
    EXPECT_EQ(prop_get(*area, item.props, "swfrm", form), 0);
    EXPECT_EQ(form, "kata");
    // The parentheses die along with the katakana, since the item's text contains all three.
    for (const int part : parts) EXPECT_FALSE(lattice_[part].Live());
    // Two katakana inside stay as they are.
    SetUp();
    Row("（", "記号", "アイ", "両未", "）", "記号");
    const int before = lattice_.count();
    ASSERT_EQ(rules.join_parenthesized_katakana(), 0);
    EXPECT_EQ(lattice_.count(), before);
}

}  // namespace
}  // namespace je

namespace je {
namespace {

TEST_F(KatakanaJoins, DigitsAtAWordsEdgeGoToTheDigitsBesideIt) {
    struct Case {
        const char* left;
        const char* leftCategory;
        const char* right;
        const char* rightCategory;
        const char* path;  // the new words in order; empty: none
    };
    // In the first row １ leaves ＡＢ１ and goes in front of ２３, so the border between the words moves
    // from position 4 to 3. What is left is an unknown word, with a category that follows its
    // script: 英未 for letters, 両未 for katakana.
    const Case cases[] = {
        {"ＡＢ１", "名", "２３", "数字", "ＡＢ/英未 １２３/数字 "},
        {"１２", "数字", "３ＡＢ", "名", "１２３/数字 ＡＢ/英未 "},
        {"カナ１", "名", "２", "数字", "カナ/両未 １２/数字 "},
        {"ＡＢ１", "不訳", "２３", "数字", ""},
        {"ＡＢ", "名", "２３", "数字", ""},  // no digits to move
        {"１", "数字", "２", "数字", ""},
    };
    for (const auto& c : cases) {
        SetUp();
        const int a = Add(1, c.left, c.leftCategory);
        const int b = Add(lattice_[a].End(), c.right, c.rightCategory);
        const int end = End(lattice_[b].End());
        lattice_.swlist_link(0, a);
        lattice_.swlist_link(a, b);
        lattice_.swlist_link(b, end);
        const int count = lattice_.count();
        rules_.regroup_edge_digits();
        // Words are listed by index, so this also requires the left one to be appended first; the
        // link checks below rely on that.
        EXPECT_EQ(NewWords(count), c.path) << c.left;
        if (lattice_.count() == count) continue;
        // The new words stand in the pair's place.
        EXPECT_FALSE(lattice_[a].succ.contains(static_cast<std::uint8_t>(b)));
        EXPECT_TRUE(lattice_[0].succ.contains(static_cast<std::uint8_t>(count)));
        EXPECT_TRUE(lattice_[count].succ.contains(static_cast<std::uint8_t>(count + 1)));
        EXPECT_TRUE(lattice_[end].pred.contains(static_cast<std::uint8_t>(count + 1)));
        // The outer span must not change: １２３ starts at 3 with length 3 and ends at 6, just where
        // ２３ with start 4 and length 2 ended.
        EXPECT_EQ(lattice_[count + 1].start + lattice_[count + 1].length, lattice_[b].End());
    }
}

}  // namespace
}  // namespace je
