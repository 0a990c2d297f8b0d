/*
 * Prints tokens as text to check both directions of reference handling: markup run through the
 * tokenizer and the substituter, and characters written back as named references. The stages of a
 * chain share the fixture's id counter, text store and scheme, so a token made by one stage can be
 * looked up and printed at the end. Each test gets a new fixture, so ids and stored text don't
 * carry over.
 */
#include "engine-server/markup/html_char_refs.h"

#include <gtest/gtest.h>

#include "engine-server/markup/markup_test_support.h"
#include "engine-server/markup/sgml_tokenizer.h"
#include "engine-server/pipeline/compound_token_database.h"

namespace {

class CharRefs : public ::testing::Test {
  protected:
    void SetUp() override { LoadHTMLScheme(tags_, &store_); }

    // Each output token with its parts in the reference database: "Kind‹text›[Part‹text›]".
    std::string Substituted(const char* text) {
        ChunkProducer source(&counter_, &store_, {U16(text)});
        SGMLTokenizer tokenizer(&source, &tags_, &counter_, &store_);
        HTMLRefSubstituter substituter(&tokenizer, &tags_, &counter_, &store_, &references_, true);
        std::string out;
        for (Token t = substituter.GetNextToken(); KindOf(t) != kEOF;
             t = substituter.GetNextToken()) {
            if (!out.empty()) out += ' ';
            out += DescribeToken(t, store_);
            std::vector<Token> parts;
            // A token without an entry in the reference database prints without brackets, which is
            // how the expected strings tell a replaced reference from a token that passed through.
            if (!references_.GetParts(t, &parts)) continue;
            out += '[';
            for (Token p : parts) out += DescribeToken(p, store_);
            out += ']';
        }
        return out;
    }

    TokenIdCounter counter_;
    TokenTextStore store_;
    SGMLMarkupTags tags_;
    CompoundTokenDatabase references_;
};

}  // namespace

TEST_F(CharRefs, ReferencesBecomeTheirCharactersWithTheReferenceAsPart) {
    struct Case {
        const char* text;
        const char* tokens;
    };
    // 147 and 151 are control codes in Unicode, but are expected as the curly quote and the dash
    // that windows-1252 has at those numbers. "&sup;" and "&supe;" share a beginning, so a match
    // on the shorter name alone would fail here. An unknown name with its semicolon stays one
    // CharRef, while without it the text falls apart into words of one character.
    const Case cases[] = {
        {"&amp;", "Word\u2039&\u203A[CharRef\u2039&amp;\u203A]"},
        {"&nbsp;",
         "StartTag\u2039&nbsp;\u203A[Word\u2039\u203A] Space\u2039 "
         "\u203A[StartTag\u2039&nbsp;\u203A]"},
        {"&#233;", "Word\u2039<U+00E9>\u203A[CharRef\u2039&#233;\u203A]"},
        {"&#xE9;", "Word\u2039<U+00E9>\u203A[CharRef\u2039&#xE9;\u203A]"},
        {"&#XE9;", "Word\u2039<U+00E9>\u203A[CharRef\u2039&#XE9;\u203A]"},
        {"&#x4a;", "Word\u2039J\u203A[CharRef\u2039&#x4a;\u203A]"},
        {"&#147;", "OpenQuote\u2039<U+201C>\u203A[CharRef\u2039&#147;\u203A]"},
        {"&#151;", "Dash\u2039<U+2014>\u203A[CharRef\u2039&#151;\u203A]"},
        {"&#32;", "Word\u2039 \u203A[CharRef\u2039&#32;\u203A]"},
        {"&supe;", "Word\u2039<U+2287>\u203A[CharRef\u2039&supe;\u203A]"},
        {"&sup;", "Word\u2039<U+2283>\u203A[CharRef\u2039&sup;\u203A]"},
        {"&notin;", "Word\u2039<U+2209>\u203A[CharRef\u2039&notin;\u203A]"},
        {"&bogus;", "CharRef\u2039&bogus;\u203A"},
        {"&bogus x",
         "Word\u2039&\u203A Word\u2039b\u203A Word\u2039o\u203A Word\u2039g\u203A "
         "Word\u2039u\u203A Word\u2039s\u203A Word\u2039 \u203A Word\u2039x\u203A"},
        {"<p>", "StartTag\u2039<p>\u203A TokenBreak"},
    };
    for (const Case& c : cases) EXPECT_EQ(Substituted(c.text), c.tokens) << c.text;
}

TEST_F(CharRefs, TranslatedTextGetsNamedReferencesBack) {
    HTMLCharSetFilter filter(nullptr, &tags_, &counter_, &store_);
    std::u16string text = u"caf\u00E9 & \u65E5\u672C";
    EXPECT_TRUE(filter.EncodeReferences(text));
    EXPECT_EQ(text, u"caf&eacute; &amp; \u65E5\u672C");
    // A quote in text is written as a character, as the source wrote it.
    std::u16string quoted = u"\"\u65E5\u672C\" <b>";
    EXPECT_TRUE(filter.EncodeReferences(quoted));
    EXPECT_EQ(quoted, u"\"\u65E5\u672C\" &lt;b&gt;");
    std::u16string plain = u"\u65E5\u672C";
    EXPECT_FALSE(filter.EncodeReferences(plain));

    const Token word = counter_.NewToken(kWord);
    const Token tag = counter_.NewToken(kStartTag);
    // Gets no stored text, so the filter must hand it on without any.
    const Token bare = counter_.NewToken(kWord);
    store_.Store(word, u"<\u00E9>");
    store_.Store(tag, u"<img alt=\"\u00E9\">");
    ListProducer source({word, tag, bare});
    // The filter was built without a source because EncodeReferences needs none; pulling tokens
    // does.
    filter.SetSource(&source);
    // The letter inside the tag stays a character: references are written into the word only.
    EXPECT_EQ(DescribeMarkup(filter, store_),
              "Word\u2039&lt;&eacute;&gt;\u203A StartTag\u2039<img alt=\"<U+00E9>\">\u203A Word");
}
