/*
 * Checks how the string lexer cuts text into kinds and texts. Most cases go through SimpleTokens,
 * which drains a fresh lexer into one printable line. The overlong match drives the lexer by hand,
 * because its pieces have to be joined before they can be compared.
 */
#include "engine-server/pipeline/sentence_end_from_string_lexer.h"

#include <gtest/gtest.h>

#include "engine-server/pipeline/pipeline_test_support.h"

namespace {

std::string SimpleTokens(const std::u16string& text) {
    SentenceEndFromStringLexer lexer(text);
    std::string out;
    std::u16string_view token;
    for (unsigned kind = lexer.NextToken(&token); kind != kEOF; kind = lexer.NextToken(&token)) {
        if (!out.empty()) out += ' ';
        out += std::string(StandardTokenKindName(kind)) + "\u2039" + Printable(token) + "\u203A";
    }
    // Asked again after the end, the lexer must answer kEOF once more and leave the view empty.
    EXPECT_EQ(lexer.NextToken(&token), kEOF);
    EXPECT_TRUE(token.empty());
    return out;
}

// A closing bracket draws the blanks after it into the end: U+3002, U+300D and a blank make one
// EndOfSentence, but U+3002 and a blank make two tokens. With a letter right behind it, U+300D is
// just a Word.
TEST(SentenceEndFromStringLexer, SimpleTokensOfAString) {
    const struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"\u3053\u308C\u306F\u672C\u3067\u3059\u3002",
         "Word‹<U+3053>› Word‹<U+308C>› Word‹<U+306F>› Word‹<U+672C>› Word‹<U+3067>› "
         "Word‹<U+3059>› EndOfSentence‹<U+3002>›"},
        {u"\u6587\u3002\u300D \u6B21",
         "Word‹<U+6587>› EndOfSentence‹<U+3002><U+300D> › Word‹<U+6B21>›"},
        {u"\u6587\u3002 \u6B21", "Word‹<U+6587>› EndOfSentence‹<U+3002>› Space‹ › Word‹<U+6B21>›"},
        {u"\uFF01\uFF09\u3000x", "EndOfSentence‹<U+FF01><U+FF09><U+3000>› Word‹x›"},
        {u"\u300D a", "EndOfSentence‹<U+300D> › Word‹a›"},
        {u"\u300D\n\n a", "EndOfSentence‹<U+300D>\n\n › Word‹a›"},
        {u"\u300Da", "Word‹<U+300D>› Word‹a›"},
        {u"\u25A0 item", "EndOfSentence‹<U+25A0>› Space‹ › Word‹item›"},
        {u"\uFF08x\uFF09", "Word‹<U+FF08>› Word‹x› Word‹<U+FF09>›"},
        {u"(x)", "OpenParen‹(› Word‹x› CloseParen‹)›"},
        {u"**", "Bullet‹**›"},
        {u"***", "Separator‹***›"},
        {u"Hello world.", "Word‹Hello› Space‹ › Word‹world› Period‹.›"},
        {u"$100", "Word‹$› Number‹100›"},
        {u"555-1234.", "NumberSequence‹555-1234› Period‹.›"},
        {u"1-2x", "Number‹1› Dash‹-› Word‹2x›"},
        {u"mail john@example.com.",
         "Word‹mail› Space‹ › InternetName‹john@example.com› "
         "Period‹.›"},
        {u"http://example.com/a", "InternetName‹http://example.com/a›"},
        {u"a|b.txt", "InternetName‹a|b.txt›"},
        {u"%end%", "EndOfSentence‹%end%›"},
        {u"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SimpleTokens(c.in), c.out) << Printable(c.in);
}

// The number of pieces is left open: the Words that come first are joined and must give back all
// 70000 letters.
TEST(SentenceEndFromStringLexer, AMatchLongerThanTheBufferIsCutThere) {
    SentenceEndFromStringLexer lexer(std::u16string(70000, u'a') + u" b");
    std::u16string_view text;
    std::u16string joined;
    unsigned kind = lexer.NextToken(&text);
    for (; kind == kWord; kind = lexer.NextToken(&text)) joined += text;
    EXPECT_TRUE(joined == std::u16string(70000, u'a'));
    EXPECT_EQ(kind, kSpace);
    EXPECT_EQ(lexer.NextToken(&text), kWord);
    EXPECT_TRUE(text == u"b");
}

// A bar stays inside a name only when an address comes of it: a|b.txt is one InternetName above,
// but 3000 times "a|" falls apart into 6000 Words. The slash run does end in an address, so its
// 6003 characters must come out uncut.
TEST(SentenceEndFromStringLexer, RunsWithAddressMarksButNoAddress) {
    EXPECT_EQ(SimpleTokens(Repeat(u"a|", 3000)), Repeat("Word‹a› Word‹|›", 3000, " "));
    EXPECT_EQ(SimpleTokens(Repeat(u"a@", 2) + u"b"), "InternetName‹a@a@b›");
    EXPECT_EQ(SimpleTokens(Repeat(u"a/", 3000) + u"b.c"),
              "InternetName‹" + Repeat("a/", 3000, "") + "b.c›");
}

}  // namespace
