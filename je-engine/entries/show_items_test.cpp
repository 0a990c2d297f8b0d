/*
 * Checks the steps behind the target lines one at a time: marks and priority from a stored text,
 * merging and sorting in ShowItems, and the usage functions that work on whole lines.
 */
#include "je-engine/entries/show_items.h"

#include <gtest/gtest.h>

namespace je {
namespace {

// Each text goes through tw_source_marks first and its result into tw_show_priority, so a wrong
// mark can fail both checks.
TEST(ShowPriority, ByFirstMarkAndItsNumber) {
    struct Case {
        const char* text;  // a stored target line
        const char* marks;
        int priority;
    };
    const Case cases[] = {
        {"school\tn\x02u", "(u)", 960},
        {"school\tn\x02u2", "(u2)", 920},
        {"school\tn\x02u9", "(u9)", 800},
        {"school\tn\x02"
         "c",
         "(c)", 560},
        {"school\tn\x02kc", "(k)(c)", 200},
        {"school\tn", "", 200},
        {"school\tn\x02g", "(g)", 962},
        {"school\tn\x02y3t", "(y3)(t)", 901},
        {"school\tn\x02uu1u\nnext\x02t", "(u)(u1)", 960},
    };
    for (const auto& c : cases) {
        const std::string marks = tw_source_marks(c.text);
        EXPECT_EQ(marks, c.marks) << c.text;
        EXPECT_EQ(tw_show_priority(marks, 0, false, false, false), c.priority) << c.text;
    }
    // Fields add their priority, except in field-only mode without a selected one.
    EXPECT_EQ(tw_show_priority("(u)", 10, true, false, false), 970);
    // The pair differs only in the exclusive flag: without it the bonus of 160 is lost, with it
    // 960 stays.
    EXPECT_EQ(tw_show_priority("(u)", 0, true, false, true), 800);
    EXPECT_EQ(tw_show_priority("(u)", 0, true, true, true), 960);
}

TEST(ShowItems, SameWordMergesAndOrdersByPriority) {
    ShowItems items;
    items.Add("apple", "(u)", 960);
    items.Add("pear", "(k)", 0);
    items.Add("apple\xA1\xFA", "(g)", 962);  // apple★ of a template dictionary
    items.Add("fruit", "(c)", 560);
    // The lower priority must not pull the item down from the 962 that the starred word gave it.
    items.Add("apple", "(u)", 100);  // marks already there: nothing added
    const auto ordered = items.Ordered();
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0].word, "apple");
    EXPECT_EQ(ordered[0].marks, "(u)(g)");
    EXPECT_EQ(ordered[0].priority, 962);
    EXPECT_EQ(ordered[1].word, "fruit");
    EXPECT_EQ(ordered[2].word, "pear");  // the co-occurrence word last
}

// The digits 1, 2 and 4 are the flags for u, t and c, and an unmarked line answers to 4 alone.
TEST(UsageMarks, LinesByWantedMarksAndTheirOrder) {
    const std::string plain = "word\tn";
    const std::string both = "word\tn\x02ut";
    EXPECT_TRUE(line_has_marks(4, plain));
    EXPECT_FALSE(line_has_marks(1 | 2, plain));
    EXPECT_TRUE(line_has_marks(1, both));
    EXPECT_TRUE(line_has_marks(2, both));
    EXPECT_FALSE(line_has_marks(4, both));
    EXPECT_TRUE(
        has_ct_mark("a\tn\x02u\nb\tn\x02"
                    "c\n"));
    // The space ends the marks, so the c behind it does not count.
    EXPECT_FALSE(has_ct_mark("a\tn\x02u c\n"));
    // The unmarked "b" shares the group of c and stays behind "a", while "e" with k alone goes
    // last.
    EXPECT_EQ(order_by_usage({"a\x02"
                              "c",
                              "b", "c\x02ut", "d\x02t", "e\x02k", "f\x02u"}),
              (std::vector<std::string>{"c\x02ut", "f\x02u", "d\x02t",
                                        "a\x02"
                                        "c",
                                        "b", "e\x02k"}));
}

}  // namespace
}  // namespace je
