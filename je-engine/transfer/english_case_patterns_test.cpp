/*
 * Tests the case-pattern parser, the two slot strings built from its result, and small helpers for
 * tree text. The parser returns 0 on success and 1 for a malformed pattern; the slots it fills go
 * straight into english_case_slot_texts, which numbers them from 2. The line helpers are checked
 * for both the text they append and the count they return.
 */
#include "je-engine/transfer/english_case_patterns.h"

#include <gtest/gtest.h>

#include "je-engine/rules/euc_text.h"

namespace je {
namespace {

TEST(EnglishCasePatterns, SlotsWithAndWithoutLabels) {
    std::vector<case_slot> slots;
    std::string normalised;
    // Starting from -1 shows that the parser sets the count itself.
    int count = -1;
    ASSERT_EQ(english_case_pattern_parse(slots, EucText("[が]/[を]/[に]=to"), normalised, count),
              0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(slots[0].code, "ga");
    EXPECT_EQ(slots[0].label, "subj");  // the marker's own label
    EXPECT_EQ(slots[2].label, "tto");
    EXPECT_EQ(normalised, EucText("[が][][][ga]/[を][][][wo]/[に][][][ni]"));
    std::string codes, cases;
    english_case_slot_texts(codes, cases, slots);
    EXPECT_EQ(codes, "(?ga_2 ?wo_3 ?ni_4)");
    EXPECT_EQ(cases, "(subj_2 obj_3 tto_4)");
    // An empty pattern is valid and brings the count back to 0.
    ASSERT_EQ(english_case_pattern_parse(slots, "", normalised, count), 0);
    EXPECT_EQ(count, 0);
}

TEST(EnglishCasePatterns, MalformedPatternsFail) {
    std::vector<case_slot> slots;
    std::string normalised;
    int count = 0;
    for (const char* pattern :
         {"[が", "が]", "[が]/に]", "[ぬ]", "[が]=nowhere", "[が]=subjectivity"})
        EXPECT_EQ(english_case_pattern_parse(slots, EucText(pattern), normalised, count), 1)
            << pattern;
}

// Numbers start at 2, so the ninth slot gets _10 and the tenth keeps a bare underscore.
TEST(EnglishCasePatterns, TenthSlotHasNoNumber) {
    std::vector<case_slot> slots(10, case_slot{"x", "ni", "tto"});
    std::string codes, cases;
    english_case_slot_texts(codes, cases, slots);
    EXPECT_TRUE(codes.ends_with(" ?ni_10 ?ni_)"));
    EXPECT_TRUE(cases.ends_with(" tto_10 tto_)"));
}

TEST(TreeTextHelpers, LinesAndEncoding) {
    std::string out, label;
    // The 9 covers everything up to and including the LF; the label stops before _2.
    EXPECT_EQ(tree_line_label("1\tsubj_2\nrest", out, label), 9u);
    EXPECT_EQ(out, "1\tsubj_2\n");
    EXPECT_EQ(label, "subj");
    out.clear();
    EXPECT_EQ(tree_line_label("x(obj", out, label), 5u);
    EXPECT_EQ(out, "x(obj)");  // closed as its opener asks
    EXPECT_EQ(label, "obj");
    std::string tail;
    out.clear();
    EXPECT_EQ(tree_line_tail("a\tb c\nd", out, tail), 6u);
    EXPECT_EQ(tail, "b c");
    // (v) turns into a tab, v and LF, and the slash into \x01, while escaped parentheses stay as
    // they are.
    std::string text = "[1.pos=\"n\"][modf(1;(TW;(eat(v)/x\\(y\\))));]";
    tree_text_encode(text);
    // The literal is split after \x81 because the 1 that follows would be read as part of the hex
    // escape.
    EXPECT_EQ(text,
              "\x81"
              "1.pos=\"n\"\x82\x81modf(1;(TW;(eat\tv\n\x01x\\(y\\))));\x82");
    EXPECT_EQ(concat_texts(out = "a", {"bc", "", "d"}), 3u);
    EXPECT_EQ(out, "abcd");
}

}  // namespace
}  // namespace je
