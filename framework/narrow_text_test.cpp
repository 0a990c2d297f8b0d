#include "framework/narrow_text.h"

#include <gtest/gtest.h>

TEST(NarrowText, EqualNoCaseASCII) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Word42x", "WORD42X", true},
        {"", "", true},
        {"abc", "abcd", false},
        {"abcd", "abc", false},
        {"a-b", "a_b", false},
        {"[", "{", false},  // differ by the case bit, but not letters
        {"\x82\xa0", "\x82\xa0", true},
        {"\xc1", "\xe1", false},  // Latin-1 letters are not folded
        {"a\x82", "A\x83", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EqualNoCaseASCII(c.a, c.b), c.equal) << c.a << "|" << c.b;
}

TEST(NarrowText, TrimTrailingWhitespace) {
    EXPECT_EQ(TrimTrailingWhitespace("word \t\r\n "), "word");
    EXPECT_EQ(TrimTrailingWhitespace(" \t\r\n"), "");
    EXPECT_EQ(TrimTrailingWhitespace(" lead"), " lead");
    // A trail byte that looks like a blank in ASCII is never reached: 0x81 stops.
    EXPECT_EQ(TrimTrailingWhitespace("x\x81 "), "x\x81");
    EXPECT_EQ(TrimTrailingWhitespace("\x83\x40"), "\x83\x40");
}
