/*
 * Checks the text helpers on short literals, among them two-byte characters whose second byte
 * equals an ASCII letter or a backslash, where plain byte-wise code would give another answer. The
 * tests share no state, and in places they pin exact return values, not just signs.
 */
#include "ej-engine/base/sjis_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ej {

namespace {

// CompareSJISNoCase takes ranges, so the terminators are measured off here and not compared.
int Compare(const char* a, const char* b) {
    return CompareSJISNoCase(a, a + std::strlen(a), b, b + std::strlen(b));
}

TEST(SJISText, Comparisons) {
    EXPECT_EQ(Compare("APPLE", "apple"), 0);
    EXPECT_EQ(Compare("apple", "apples"), -1);
    EXPECT_EQ(Compare("apples", "apple"), 1);
    EXPECT_NE(Compare("\x83\x41", "\x83\x61"), 0);  // trail bytes compare exactly
    EXPECT_LT(CompareHeadwords("a", "b"), 0);
    EXPECT_EQ(CompareHeadwords("Word", "wORD"), 0);
    EXPECT_EQ(CompareSJISNoCaseN("ab", "ABC", 2), 0);
    EXPECT_EQ(CompareSJISNoCaseN("ab", "aB", 5), 0);
    // The string ends at index 2 while the text has 'c' there, and the result is the negated text
    // byte, -99.
    EXPECT_EQ(CompareSJISNoCaseN("ab", "abc", 5), -'c');

    EXPECT_TRUE(EqualSJISFoldUpper("Apple", "apple"));
    EXPECT_FALSE(EqualSJISFoldUpper("apple", "Apple"));
    EXPECT_FALSE(EqualSJISFoldUpper("\x83\x41", "\x83\x42"));
    EXPECT_FALSE(EqualSJISFoldUpperString("Apple", "apples"));
    EXPECT_TRUE(EqualFirstWordNoCase("New York", "new Jersey"));
    // All three letters match, but the second word goes on with 'e' where the first ends.
    EXPECT_FALSE(EqualFirstWordNoCase("New", "newer"));

    const char16_t abc[] = u"abc", abcde[] = u"ABCde";
    // With -1 the second text is measured as five characters, which already differs from three;
    // with 3 the rest of it is ignored.
    EXPECT_FALSE(EqualWideNoCase(abc, 3, abcde, -1));
    EXPECT_TRUE(EqualWideNoCase(abc, 3, abcde, 3));
    // Whole characters compare: one that shares a letter's low byte is another.
    EXPECT_FALSE(EqualWideNoCase(u"\u0141", 1, u"A", 1));
    EXPECT_FALSE(EqualWideNoCase(u"\u3061", 1, u"A", 1));
}

TEST(SJISText, SuffixTests) {
    // A one-byte suffix never starts on a trail byte.
    const std::string yen = "\x95\x5C";  // a two-byte character ending in 0x5C
    EXPECT_FALSE(SJISSuffixStart(yen, 1).has_value());
    EXPECT_FALSE(EndsWithSJIS(yen, "\\"));
    EXPECT_TRUE(EndsWithSJIS("a\\", "\\"));
    EXPECT_EQ(SJISSuffixStart("abc", 0), 3u);
    EXPECT_FALSE(SJISSuffixStart("ab", 3).has_value());
    EXPECT_TRUE(EndsWithSJIS(yen, yen));
    EXPECT_TRUE(EndsWithSuffix("CATS", "s"));
    EXPECT_TRUE(EndsWithSuffix("cats and dogs", "s"));  // white space ends the word
    EXPECT_FALSE(EndsWithSuffix("cat dogs", "dogs"));
    // Here 's' is the trail byte after 0x83, so a suffix of length 1 finds no boundary.
    EXPECT_FALSE(EndsWithSuffix("\x83s", "s"));
    EXPECT_EQ(FindSJISSuffix("walked", "ED", SuffixCase::Exact), std::nullopt);
    EXPECT_EQ(LowerNarrowText("ABC\x83S"), "abc\x83S");
}

TEST(SJISText, WhiteSpaceAndWords) {
    EXPECT_EQ(CollapseWideWhitespace(u"a\t\nb  c "), u"a b c ");
    EXPECT_EQ(CollapseWhitespace("\x81\x40 x\r\ny"), "\x81\x40 x y");
    EXPECT_EQ(TrimLeadingSpace(" \tx "), "x ");
    EXPECT_EQ(WideStringHead(u"abc", 5), u"abc");
    EXPECT_EQ(WideStringTail(u"abc", 1), u"bc");
    EXPECT_EQ(WideStringTail(u"abc", 3), u"");
    std::string prefix;
    EXPECT_EQ(SplitLastWord("one two  ", prefix), "two");
    EXPECT_EQ(prefix, "one ");
    EXPECT_EQ(NthWordFromEnd("one two three", 1), "two");
    EXPECT_EQ(NthWordFromEnd("one two three", 0), "three");
    // Counting starts at 0, so 3 asks for a fourth word.
    EXPECT_EQ(NthWordFromEnd("one two three", 3), "");
    const char* cursor = "  N \"ga\"\xE3\x81\x82 x";
    EXPECT_EQ(ReadNextToken(cursor), "N");
    EXPECT_EQ(ReadNextToken(cursor), "\"ga\"\xE3\x81\x82");
    EXPECT_EQ(ReadNextToken(cursor), "x");
    EXPECT_EQ(ReadNextToken(cursor), "");
    // At the end the cursor stays on the terminator, so a further call gives an empty token again.
    EXPECT_EQ(*cursor, '\0');
}

}  // namespace

}  // namespace ej
