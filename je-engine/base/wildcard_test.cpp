#include "je-engine/base/wildcard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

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

// The matcher as plain backtracking: '*' tries every character position of
// the rest of the text.
bool BacktrackingModel(std::string_view text, std::string_view pattern) {
    const auto width = [&](std::size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0x80) && at + 1 < text.size() ? 2 : 1;
    };
    if (pattern.empty()) return text.empty();
    if (pattern[0] == '*') {
        for (std::size_t from = 0;; from += width(from)) {
            if (BacktrackingModel(text.substr(from), pattern.substr(1))) return true;
            if (from >= text.size()) return false;
        }
    }
    if (text.empty()) return false;
    if (pattern[0] == '?') return BacktrackingModel(text.substr(width(0)), pattern.substr(1));
    const std::size_t literal = pattern[0] == '@' && pattern.size() > 1 ? 1 : 0;
    return text[0] == pattern[literal] &&
           BacktrackingModel(text.substr(1), pattern.substr(literal + 1));
}

TEST(WildcardMatch, AgreesWithBacktracking) {
    // Texts and patterns of these pieces, two-byte characters and a lone
    // lead byte among them.
    const std::string_view textPieces[] = {"a", "b", "*", "?", A, I, "\xA4"};
    const std::string_view patternPieces[] = {"a", "b", "*", "?", "@", A, "\xA4", "**"};
    std::uint32_t seed = 12345;
    const auto next = [&](std::size_t bound) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % bound;
    };
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        std::string pattern;
        for (std::size_t k = next(7); k-- > 0;) text += textPieces[next(std::size(textPieces))];
        for (std::size_t k = next(6); k-- > 0;)
            pattern += patternPieces[next(std::size(patternPieces))];
        ASSERT_EQ(WildcardMatches(text, pattern), BacktrackingModel(text, pattern))
            << text << " ~ " << pattern;
    }
}

// Stars that each could take many characters: backtracking would try every
// way of placing them.
TEST(WildcardMatch, ManyStarsOverALongText) {
    const std::string as(48, 'a');
    EXPECT_EQ(wildcard_match(as.c_str(), "*a*a*a*a*a*a*a*a*b"), 1);
    EXPECT_EQ(wildcard_match((as + "b").c_str(), "*a*a*a*a*a*a*a*a*b"), 0);
    const std::string longText = std::string(5000, 'x') + "end";
    EXPECT_TRUE(WildcardMatches(longText, "*x*x*?nd"));
    EXPECT_FALSE(WildcardMatches(longText, "*x*y*"));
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
