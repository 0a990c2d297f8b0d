#include "je-engine/base/wildcard.h"

#include <gtest/gtest.h>

namespace je {
namespace {

// "あ" and "い" in EUC-JP.
#define A "\xA4\xA2"
#define I "\xA4\xA4"

TEST(WildcardMatch, Patterns) {
    struct Case {
        const char* text;
        const char* pattern;
        int result;
    };
    const Case cases[] = {
        {"", "*", 0},
        {"anything", "*", 0},
        {"", "", 0},
        {"a", "", 1},
        {"", "a", 1},
        {"abx", "*x", 0},
        {"abc", "*x", 1},
        {"x", "*x", 0},
        {"ab" A, "*" A, 0},
        {A I, "*" I, 0},
        {I A, "*" I, 1},
        {"abc", "a?c", 0},
        {"a" A "c", "a?c", 0},
        {"ac", "a?c", 1},
        {"?", "@?", 0},
        {"a", "@?", 1},
        {"*", "@*", 0},
        {"ab", "@*", 1},
        {"abc", "ABC", 1},
        {"abcabd", "*b*d", 0},
        {"abcabc", "a*b*d", 1},
        {"abc", "**c", 0},
        {A, "*?", 0},
        {"x" A "y", "*?y", 0},
        {"ab@", "*@@", 0},
        {"prefix-end", "pre*end", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
        EXPECT_EQ(wildcard_match(c.text, c.pattern), c.result);
    }
}

TEST(WildcardMatch, DetectsWildcards) {
    EXPECT_EQ(has_wildcard("a*"), 1);
    EXPECT_EQ(has_wildcard("a?"), 1);
    EXPECT_EQ(has_wildcard("@"), 1);
    EXPECT_EQ(has_wildcard("plain " A), 0);
}

TEST(PatternCapture, ClassesAndCaptures) {
    struct Case {
        const char* text;
        const char* pattern;
        int result;
        const char* captured;
    };
    const Case cases[] = {
        {"1,234.5", "#", 0, "1,234.5"},
        {"12-", "#", 1, ""},
        {"12.", "#", 1, ""},
        {"No.12 items", "No.# items", 0, "12"},
        {"ABC.D", "^", 0, "ABC.D"},
        {"AbC", "^", 1, ""},
        {"size x", "size ?", 0, "x"},
        {"size xy", "size ?", 1, ""},
        {"size xy", "size ??", 1, ""},  // a run of equal wildcards is one
        {"pre-post", "pre*post", 0, "-"},
        {"12:30 pm", "# *", 0, "12:30"},
        {"exact", "exact", 0, ""},
        {"exact!", "exact", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
        std::string out = "stale";
        EXPECT_EQ(pattern_capture(c.text, c.pattern, out), c.result);
        if (c.result == 0) {
            EXPECT_EQ(out, c.captured);
        }
    }
}

}  // namespace
}  // namespace je
