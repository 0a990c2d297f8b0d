#include "framework/caret_args.h"

#include <gtest/gtest.h>

TEST(CaretArgs, ReplaceAllAndFirstMarkers) {
    struct Case {
        const char* text;
        const char* arg0;
        const char* arg1;
        const char* all;    // ReplaceCaretArgs
        const char* first;  // what the alert dialog shows
    };
    const Case cases[] = {
        {"The file '^0' does not exist and cannot be opened.", "C:\\a.txt", "",
         "The file 'C:\\a.txt' does not exist and cannot be opened.",
         "The file 'C:\\a.txt' does not exist and cannot be opened."},
        {"^0 and ^0", "x", "", "x and x", "x and ^0"},
        // A first argument holding "^1" gets the second argument in its place.
        {"[^0]", "a^1b", "Z", "[aZb]", "[aZb]"},
        // An argument holding its own marker is inserted once.
        {"<^0>", "^0", "", "<^0>", "<^0>"},
        {"no markers", "x", "y", "no markers", "no markers"},
        {"^1^0", "A", "B", "BA", "BA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceCaretArgs(c.text, c.arg0, c.arg1), c.all) << c.text;
        EXPECT_EQ(ReplaceFirstCaretMarkers(c.text, c.arg0, c.arg1), c.first) << c.text;
    }
    EXPECT_EQ(ReplaceCaretArgs("^2-^3", "", "", "two", "three"), "two-three");
}

TEST(CaretArgs, StringReplaceAllDoesNotRescanReplacements) {
    EXPECT_EQ(StringReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(StringReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(StringReplaceAll("abab", "ab", ""), "");
}
