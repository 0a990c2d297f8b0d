/*
 * Checks the texts and tables made from saved patterns by comparing them with the exact strings
 * the transfer is given. Saved parses match and target texts into a pattern without a dictionary
 * or a lattice, so each test starts from the same notation a dictionary entry uses. The tests go
 * from the tree texts and actions to condition rows and built tables, and include the cases where
 * a text or table is too large.
 */
#include "je-engine/patterns/pattern_rule_texts.h"

#include <gtest/gtest.h>

#include <sstream>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

// Reports parse failures with EXPECT because ASSERT returns without a value and can't be used in a
// function that returns one. Headword, ID and the match constraint are fixed, and some tests rely
// on them.
SavedPattern Saved(const std::string& mp, const std::string& tp, const std::string& tpcnst = "") {
    SavedPattern pattern;
    pattern.headword = Euc("について");
    pattern.id = 1;
    pattern.cat = "pp";
    EXPECT_TRUE(ptn_parse_match(mp, pattern.elements));
    EXPECT_TRUE(ptn_parse_target(tp, pattern.targets));
    pattern.tpcnst = tpcnst;
    pattern.mpcnst = "2.pos=n";
    return pattern;
}

TEST(PatternRuleTexts, StructuresOfMatchAndTarget) {
    PatternRuleTexts texts;
    // The last match element a variable: pas0 with the first free number.
    ASSERT_EQ(ptn_rule_texts(Saved(Euc("は") + "\x01" + Euc("について") +
                                       "\x01"
                                       "3",
                                   "c2:about\x01"
                                   "3"),
                             texts),
              0);
    // The highest number is 3, so pas0 takes 4 and "は" takes 5, while the head "について" has number
    // 1. Elements are written from last to first.
    EXPECT_EQ(texts.source, "0(pas0_4(psc1_3) pas1_1 pas2_5)");
    EXPECT_EQ(texts.matchConstraints, "2.pos=n");
    // Two literals then a variable.
    ASSERT_EQ(ptn_rule_texts(Saved("2\x01" + Euc("について"),
                                   "c2:talk\x01"
                                   "c3:about\x01"
                                   "4"),
                             texts),
              0);
    // "talk" and "about" are adjacent, so 2 is folded into the node of 3. Both still get their own
    // modf in the actions below.
    EXPECT_EQ(texts.target, "0(pat1_3(pseq_2) pat2_4)");
    EXPECT_EQ(texts.actions,
              "setf(0;(ptn;\"dmyrt\")(TW;(PtnRoot\tpp\n)));"
              "modf(2;(sw;\"talk\")(TW;(talk\tptn\n)));modf(3;(sw;\"about\")(TW;(about\tptn\n)));");
    // Special characters are escaped for the surface and the target word.
    ASSERT_EQ(ptn_rule_texts(Saved("2\x01" + Euc("について"),
                                   "c3:a(\"b\");\x01"
                                   "2"),
                             texts),
              0);
    // The surface has "@" for each double quote, the target word keeps the quotes; brackets and
    // the semicolon are escaped in both.
    EXPECT_NE(texts.actions.find("(sw;\"a\\(@b@\\)\\;\")(TW;(a\\(\"b\"\\)\\;\tptn\n))"),
              std::string::npos)
        << texts.actions;
}

TEST(PatternRuleTexts, TargetConstraintsBecomeActions) {
    const struct {
        const char* constraint;
        const char* action;  // empty: nothing, with a message
    } cases[] = {
        {"2.number=sg", "modf(2;(number;\"s\"));"},
        {"2.pos=v", "modf(2;(Tpos;\"v\"));"},
        {"3.number=2.number", "modf(3;(number;2.number));"},
        {"2.number=many", ""},
        {"3.number=2.det", ""},
        {"2.colour=red", ""},
        {"s_v(2,3)", "modf(2;(ptn_sv;\"subj\"));modf(3;(ptn_sv;\"verb\"));"},
        {"num(2,3)", "modf(3;(Tpos;\"n\")(number;2.number)(det;\"null\"));"},
        {"later(2,3)", ""},
    };
    // Each case gives one constraint as tpcnst, and messages go to a stream of its own, so the
    // test can tell a refused constraint from one that was turned into an action.
    for (const auto& c : cases) {
        std::ostringstream err;
        PatternRuleTexts texts;
        ASSERT_EQ(ptn_rule_texts(Saved("2\x01" + Euc("について"),
                                       "c3:about\x01"
                                       "2",
                                       c.constraint),
                                 texts, {false, nullptr, &err}),
                  0);
        // Constraint actions are appended after the word modifications, so whatever follows this
        // text comes from the constraint.
        const std::string prefix = "modf(3;(sw;\"about\")(TW;(about\tptn\n)));";
        const std::size_t at = texts.actions.find(prefix);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(texts.actions.substr(at + prefix.size()), c.action) << c.constraint;
        // A message must appear exactly when no action was made.
        EXPECT_EQ(err.str().empty(), *c.action != '\0') << c.constraint;
    }
}

TEST(PatternRuleTexts, TextsThatDoNotFitTheTransferAreRefused) {
    std::string tp;
    // Twenty elements carry their 30 bytes twice each, as surface and as target word. That alone
    // is 1200 bytes, more than the 1104 of the action buffer.
    for (int i = 3; i < 23; ++i)
        tp += (i > 3 ? "\x01" : "") + std::string("c") + std::to_string(i) + ":" +
              std::string(30, 'x');
    PatternRuleTexts texts;
    EXPECT_EQ(ptn_rule_texts(Saved("2\x01" + Euc("について"), tp), texts), 1);
}

TEST(PatternRuleTexts, SurfaceConstraintsBecomeConditionRows) {
    const std::string mpcnst = "2.sw=\"" + Euc("書く(5)|読む(5)") +
                               "\"\x01"
                               "2.pos=n\x01"
                               "2.sw=\"" +
                               Euc("勉強する(s)") +
                               "\"\x01"
                               "3.sw=4.sw";
    const auto rows = ptn_mpcnst_to_conditions(mpcnst);
    // Three "sw" items give two rows because two of them concern variable 2; "2.pos=n" gives none.
    // The verbs lose their one-character ending, "勉強する" loses two characters.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (PatternConditionRow{
                           "2", "2.sw<(" + Euc("書;読") + ")&2.sw=\"" + Euc("勉強") + "\""}));
    EXPECT_EQ(rows[1], (PatternConditionRow{"3", "3.sw=4.sw"}));
}

TEST(PatternRuleTexts, RuleTextsBuildTheTransferTables) {
    SavedPattern pattern = Saved("2\x01" + Euc("について"),
                                 "c3:about\x01"
                                 "2");
    PatternRuleTexts texts;
    ASSERT_EQ(ptn_rule_texts(pattern, texts), 0);
    PatternRuleTables tables;
    // A row left from earlier use must be gone afterwards, which the size of 1 below shows.
    tables.conditions.rows.push_back({"9", "left from another rule"});
    // Used in place of the pattern's own constraint, which has no "sw" item and would give no row.
    const std::string mpcnst = "2.sw=\"" + Euc("会議") + "\"\x01" + "2.pos=n";
    ASSERT_EQ(ptn_rule_conditions(tables, texts.source, texts.target, mpcnst), 0);
    ASSERT_EQ(tables.conditions.rows.size(), 1u);
    EXPECT_EQ(tables.conditions.rows[0].name, "2");
    EXPECT_EQ(tables.conditions.rows[0].value, "2.sw=\"" + Euc("会議") + "\"");
    // Names are joined with commas so that a missing one shows in the failure message. Variable 2
    // must come from the source tree and element 3 from the target tree.
    std::string sourceNames, targetNames;
    for (const PatternElement& row : tables.source.rows) sourceNames += row.name + ",";
    for (const PatternElement& row : tables.target.rows) targetNames += row.name + ",";
    EXPECT_NE(sourceNames.find("2,"), std::string::npos) << sourceNames;
    EXPECT_NE(targetNames.find("3,"), std::string::npos) << targetNames;

    // More surface constraints than the condition table holds: not applied.
    std::string many;
    // Every item has a variable of its own, since items on the same variable would be merged into
    // one row. This gives kConditionTableRows rows, one more than fit beside the end row.
    for (int v = 2; v < 2 + static_cast<int>(kConditionTableRows); ++v)
        many += std::to_string(v) + ".sw=\"" + Euc("会議") + "\"\x01";
    EXPECT_EQ(ptn_rule_conditions(tables, texts.source, texts.target, many), 1);
    EXPECT_TRUE(tables.conditions.full);
}

TEST(PatternRuleTexts, SavedPatternByHeadwordAndId) {
    PatternMatchTables tables;
    tables.saved.push_back(Saved("2\x01" + Euc("について"),
                                 "c3:about\x01"
                                 "2"));
    SavedPattern found;
    EXPECT_EQ(ptn_saved_find(tables, Euc("について"), 1, found), 0);
    EXPECT_EQ(found.cat, "pp");
    // The headword agrees but the ID does not, so the pattern is not found.
    EXPECT_EQ(ptn_saved_find(tables, Euc("について"), 2, found), 1);
}

TEST(PatternRuleTexts, MergeMarkOfTargetWordLines) {
    const struct {
        const char* line;
        bool hash;
        int merge;
    } cases[] = {
        {"about\tmrg=n", false, 1},    {"about\tmrg=r1", false, 1},
        {"about\tmrg=r0", false, 0},   {"about\tmrg=x", false, 0},
        {"mrg=n\tx", false, 0},        {"about\x01#mrg=n", true, 1},
        {"about\x01#mrg=n", false, 0}, {"about\tx\x02\tmrg=n", false, 0},
        {"about", false, 0},
    };
    // The cases include a mark in the first field and one after \x02, neither of which counts, and
    // a "#" field that counts just when hash is true.
    for (const auto& c : cases) EXPECT_EQ(tw_merge_mark(c.line, c.hash), c.merge) << c.line;
}

}  // namespace
}  // namespace je
