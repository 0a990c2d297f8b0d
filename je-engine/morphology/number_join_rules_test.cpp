/*
 * Checks the number joins against the real tables: a quoted year, numbers with a middle dot, and a
 * range that passes its unit to the left. A test builds a chain of words, runs one rule, and then
 * looks either for an added word over the expected characters or for a changed text on an old one.
 * The rows that expect nothing matter as much, because they mark where a rule has to stop.
 */
#include "je-engine/morphology/number_join_rules.h"

#include <gtest/gtest.h>

#include "je-engine/morphology/lattice_test_builder.h"

namespace je {
namespace {

using testing::Euc;

class NumberJoin : public testing::LatticeRuleTest {
  protected:
    // The expected texts come from the number rules in the tables, so these must be loaded before
    // a rule runs.
    void SetUp() override { LoadTables(); }
    // The word over characters start..start+length-1 that a rule added.
    int Joined(int from, int start, int length) const {
        // Words of the chain have indexes below `from`, the count before the rule ran, so one of
        // them over the same characters is not mistaken for the result.
        for (const int w : At(start, length)) {
            if (w >= from) return w;
        }
        return -1;
    }

    NumberJoinRules rules_{tables_, lattice_, properties_};
};

TEST_F(NumberJoin, QuotedTwoDigitYearBecomesOneNumber) {
    build_.Chain({{"’", "記号"}, {"９８", "数字"}, {"年", "別尾"}});
    const int before = lattice_.count();
    ASSERT_EQ(rules_.join_year_numbers(), 0);
    const int year = Joined(before, 1, 3);
    ASSERT_GT(year, 0);
    EXPECT_EQ(lattice_[year].surface, Euc("’９８"));
    EXPECT_EQ(lattice_[year].tw_text, "'98\tdig\n");
    EXPECT_EQ(Prop(year, "digstr"), "year");
    EXPECT_TRUE(lattice_[0].succ.contains(static_cast<std::uint8_t>(year)));
    // The chain's words are records 1 to 3, so 年 is record 3, and the joined word must lead to it
    // past ９８.
    EXPECT_EQ(lattice_[year].succ[0], 3);  // on to 年

    // Three digits, or 年 that is no counter, make no year.
    for (const auto& words : {std::initializer_list<testing::TestWord>{
                                  {"’", "記号"}, {"１９８", "数字"}, {"年", "別尾"}},
                              {{"’", "記号"}, {"９８", "数字"}, {"年", "名"}}}) {
        build_.Chain(words);
        // Counted after the chain is built, so any difference comes from the rule.
        const int count = lattice_.count();
        ASSERT_EQ(rules_.join_year_numbers(), 0);
        EXPECT_EQ(lattice_.count(), count);
    }
}

TEST_F(NumberJoin, NumbersWithAMiddleDot) {
    struct Case {
        std::initializer_list<testing::TestWord> words;
        int length;  // of the joined number from character 1; 0 none
        const char* text;
    };
    // The telephone row has 2 + 4 + 4 digits and joins all 12 characters. In the row after it the
    // last part is a lone ７ and the first has no leading zero, so just １２・３４５６ is joined, 7
    // characters long.
    const Case cases[] = {
        // Consecutive small numbers before a counter stay an enumeration.
        {{{"１", "数字"}, {"・", "記号"}, {"２", "数字"}, {"冊", "別尾"}}, 0, ""},
        {{{"３", "数字"}, {"・", "記号"}, {"５", "数字"}, {"倍", "別尾"}}, 3, "3.5\tdig\n"},
        {{{"１", "数字"}, {"・", "記号"}, {"２", "数字"}, {"倍", "別尾", "NSFU"}}, 3, "1.2\tdig\n"},
        {{{"０３", "数字"},
          {"・", "記号"},
          {"１２３４", "数字"},
          {"・", "記号"},
          {"５６７８", "数字"}},
         12,
         "03-1234-5678\tdig\n"},
        {{{"１２", "数字"}, {"・", "記号"}, {"３４５６", "数字"}, {"・", "記号"}, {"７", "数字"}},
         7,
         "12-3456\tdig\n"},
        {{{"１２", "数字"}, {"・", "記号"}, {"３４", "数字"}, {"・", "記号"}}, 0, ""},
    };
    for (const auto& c : cases) {
        build_.Chain(c.words);
        const int before = lattice_.count();
        ASSERT_EQ(rules_.join_number_ranges(), 0);
        // For a row without a join this searches for length 0; the result is not used there, and
        // the unchanged count decides.
        const int joined = Joined(before, 1, c.length);
        if (c.length == 0) {
            EXPECT_EQ(lattice_.count(), before) << testing::Utf8(lattice_[1].surface);
            continue;
        }
        ASSERT_GT(joined, 0) << c.text;
        EXPECT_EQ(lattice_[joined].tw_text, c.text);
        EXPECT_EQ(lattice_[joined].category, Euc("数字"));
    }
}

TEST_F(NumberJoin, RangeGivesItsUnitToTheLeftNumber) {
    struct Case {
        const char* left;
        const char* own;  // the left word's text before
        const char* right;
        const char* text;  // and after
    };
    // The reading with the unit is expected in front of the word's own text. For ５千万 the left
    // number takes both multipliers, so ３ is read as ３千万.
    const Case cases[] = {
        {"３", "3\tdig\n", "５万", "30,000\tdig\n30000\tdig\n3\tdig\n"},
        {"３", "3\tdig\n", "５千万",
         "30 million\tdig,S\x02"
         "c\n30,000,000\tdig\n30000000\tdig\n3\tdig\n"},
        {"５", "5\tdig\n", "３万", "5\tdig\n"},      // the right number is smaller
        {"３", "3\tdig\n", "５万円", "3\tdig\n"},    // more than the multipliers
        {"１２", "12\tdig\n", "５万", "12\tdig\n"},  // the right digits are shorter
    };
    for (const auto& c : cases) {
        const auto words = build_.Chain({{c.left, "数字"}, {"〜", "記号"}, {c.right, "数字"}});
        lattice_.SetTargetText(lattice_[words[0]], c.own);
        rules_.join_number_expressions();
        EXPECT_EQ(lattice_[words[0]].tw_text, c.text) << c.left << c.right;
        // The left word must still cover just its own characters: the unit enters its text, not
        // its span.
        EXPECT_EQ(lattice_[words[0]].length, Euc(c.left).size() / 2);
    }
}

}  // namespace
}  // namespace je
