/*
 * Feeds the tokenizer pages cut into chunks and compares the tokens it hands out, written as one
 * line with each token's text in angle quotes. The fixture's Tokens covers the cases where only
 * the token stream matters. The failure and cancellation tests build the tokenizer themselves,
 * because they need an error log and a source of their own. Between them the cases reach the
 * scanner's own tags, the joining of comments and atomic elements, the repair of a lone '<' and
 * the placing of source tokens.
 */
#include "engine-server/markup/sgml_tokenizer.h"

#include <gtest/gtest.h>

#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/markup/markup_test_support.h"
#include "platform/com/comptr.h"

namespace {

// The tag scheme is loaded anew for each test, while several Tokens calls within one test share
// the counter, the store and the tags.
class SGMLTokens : public ::testing::Test {
  protected:
    void SetUp() override { LoadHTMLScheme(tags_, &store_); }

    // Each call gets a new source and tokenizer, so no leftover text, held back token or failure
    // state passes from one case to the next.
    std::string Tokens(std::vector<std::u16string> chunks) {
        ChunkProducer source(&counter_, &store_, std::move(chunks));
        SGMLTokenizer tokenizer(&source, &tags_, &counter_, &store_);
        return DescribeMarkup(tokenizer, store_);
    }

    TokenIdCounter counter_;
    TokenTextStore store_;
    SGMLMarkupTags tags_;
};

// Hands out its chunks, then is cancelled, as a client's source is by Terminate.
class CancelledProducer : public ChunkProducer {
  public:
    using ChunkProducer::ChunkProducer;
    // With left_ at 1 the first call hands out a token and the second throws. The count then
    // stands at -1, so the exception comes once.
    Token GetNextToken() override {
        if (left_-- == 0) throw UserCanceledException();
        return ChunkProducer::GetNextToken();
    }
    int left_ = 1;
};

}  // namespace

TEST_F(SGMLTokens, CutsMarkupAndCharacters) {
    struct Case {
        const char* text;
        const char* tokens;
    };
    // Neighbouring cases differ in one detail. The line feed behind the br tag belongs to the
    // tag's text, the one behind the closing b tag is a character of its own. An "&amp" without a
    // semicolon is a reference when a space follows, but four characters at the end of input. The
    // pair "<>" has to come from the scanner, since Repair does not test the first character
    // behind '<' for being the closing one.
    const Case cases[] = {
        {"<P>Hi</P>",
         "StartTag\u2039<P>\u203A TokenBreak Word\u2039H\u203A Word\u2039i\u203A "
         "EndTag\u2039</P>\u203A "
         "TokenBreak"},
        {"<b>x</b>\n",
         "StartTag\u2039<b>\u203A Word\u2039x\u203A EndTag\u2039</b>\u203A Word\u2039\n\u203A"},
        {"<br>\nx", "StartTag\u2039<br>\n\u203A TokenBreak Word\u2039x\u203A"},
        {"a<!-- <b> -- c -->b",
         "Word\u2039a\u203A StartTag\u2039<!-- <b> -- c -->\u203A Word\u2039b\u203A"},
        {"<!-->x", "StartTag\u2039<!-->\u203A Word\u2039x\u203A"},
        {"<!-- open", "StartTag\u2039<!-- open\u203A"},
        {"&amp;&#38;&#x26;",
         "CharRef\u2039&amp;\u203A CharRef\u2039&#38;\u203A CharRef\u2039&#x26;\u203A"},
        {"&amp x", "CharRef\u2039&amp\u203A Word\u2039 \u203A Word\u2039x\u203A"},
        {"&amp", "Word\u2039&\u203A Word\u2039a\u203A Word\u2039m\u203A Word\u2039p\u203A"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">",
         "StartTag\u2039<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\u203A"},
        {"<a -- b>", "StartTag\u2039<a -- b>\u203A"},
        {"</x -- y>", "EndTag\u2039</x -- y>\u203A"},
        {"< ", "Word\u2039<\u203A Word\u2039 \u203A"},
        // A "<" that no tag name follows is text, even with a ">" further on.
        {"i < 3>",
         "Word\u2039i\u203A Word\u2039 \u203A Word\u2039<\u203A Word\u2039 \u203A "
         "Word\u20393\u203A Word\u2039>\u203A"},
        {"<a title='x>y'>", "StartTag\u2039<a title='x>y'>\u203A"},
        {"<>", "StartTag\u2039<>\u203A"},
    };
    for (const Case& c : cases) EXPECT_EQ(Tokens({U16(c.text)}), c.tokens) << c.text;
}

TEST_F(SGMLTokens, AtomicElementsAreOneTokenAndNestedStartTagsAreCounted) {
    // The closing p tag inside the script's string does not end the script, and the '<' of the
    // comparison is joined as content.
    EXPECT_EQ(Tokens({u"<script type=x>if (a<b) x='</p>';</script>z"}),
              "StartTag\u2039<script type=x>if (a<b) x='</p>';\u203A TokenBreak "
              "EndTag\u2039</script>\u203A TokenBreak Word\u2039z\u203A");
    // The first closing tag belongs to the inner script, so the element ends only at the second;
    // upper and lower case count as the same name.
    EXPECT_EQ(Tokens({u"<SCRIPT>a<script>b</script>c</SCRIPT>d"}),
              "StartTag\u2039<SCRIPT>a<script>b</script>c\u203A TokenBreak "
              "EndTag\u2039</SCRIPT>\u203A TokenBreak Word\u2039d\u203A");
    // Without an end tag the element reaches to the end of input, and no end tag is made up for
    // it.
    EXPECT_EQ(Tokens({u"<style>p {}"}), "StartTag\u2039<style>p {}\u203A TokenBreak");
    // A commented-out script stays inside its comment.
    EXPECT_EQ(Tokens({u"<!-- <script> -->x"}),
              "StartTag\u2039<!-- <script> -->\u203A Word\u2039x\u203A");
}

// A '<' whose tag cannot match, read character by character as the source delivers a page:
// the tag rules' outcome is shared between the '<' of one stretch of text, which must not change
// the tokens.
TEST_F(SGMLTokens, ManyOpenersWithoutATagEndStayText) {
    // One chunk for each code unit, so a tag arrives in as many pieces as it has characters.
    auto byCharacter = [](const std::u16string& text) {
        std::vector<std::u16string> chunks;
        for (char16_t c : text) chunks.emplace_back(1, c);
        return chunks;
    };
    // The expected line for a text in which each code unit stays a word of its own.
    auto words = [](const std::u16string& text) {
        std::string out;
        for (char16_t c : text)
            out += (out.empty() ? "Word\u2039" : " Word\u2039") + Printable({&c, 1}) + "\u203A";
        return out;
    };
    struct Case {
        std::u16string text;
        std::string tokens;
    };
    // For the 300 openers alone, the first '<' makes Repair read up to the end of input and give
    // everything back; the other 299 come out as they were collected and are not repaired one by
    // one.
    const std::u16string openers(300, u'<');
    std::u16string code;
    for (int i = 0; i < 40; ++i) code += u"if (a < b) c = d;\n";
    std::u16string script;
    // Inside a script these '<' never reach Repair, because ReadJoined reads from the scanner
    // directly and appends what it gets.
    for (int i = 0; i < 40; ++i) script += u"a<b; ";
    const Case cases[] = {
        {openers + u"<b>x", words(openers) + " StartTag\u2039<b>\u203A Word\u2039x\u203A"},
        {openers, words(openers)},                      // no '>' up to the end
        {code, words(code)},                            // comparisons in code
        {openers + u"]>", words(openers + u"]>")},      // a bracket ends every tag body
        {openers + u"'x'>", words(openers + u"'x'>")},  // a quote the rules read two ways
        // An attribute quote without its end: no tag up to the line end; the repair rebuilds it.
        {u"<a title=\"xx>\n<b>y",
         "StartTag\u2039<a title=\"xx>\u203A Word\u2039\n\u203A StartTag\u2039<b>\u203A "
         "Word\u2039y\u203A"},
        {u"<script>" + script + u"</script>z",
         "StartTag\u2039<script>" + std::string(script.begin(), script.end()) +
             "\u203A TokenBreak EndTag\u2039</script>\u203A TokenBreak Word\u2039z\u203A"},
    };
    // Both ways of delivery must give the same tokens, so the result cannot depend on where the
    // input is cut.
    for (const Case& c : cases) {
        EXPECT_EQ(Tokens(byCharacter(c.text)), c.tokens) << Printable(c.text).substr(0, 40);
        EXPECT_EQ(Tokens({c.text}), c.tokens) << Printable(c.text).substr(0, 40);
    }
}

TEST_F(SGMLTokens, SourceTokensKeepTheirPlaceBetweenChunks) {
    // ChunkProducer turns this pair, a 1 followed by a token kind, into a token without text.
    const std::u16string select{u'\x01', char16_t(kStartSelectionRegion)};
    // The selection token stands behind 5 characters: "a" brings the produced count to 1 and the
    // tag of 4 characters to 5. The tag's break is queued together with the tag and so comes out
    // first.
    EXPECT_EQ(Tokens({u"a<b", u"r>", select, u"c"}),
              "Word\u2039a\u203A StartTag\u2039<br>\u203A TokenBreak StartSelectionRegion "
              "Word\u2039c\u203A");
    // Held at position 2, the token is due once "a" and "b" are out and before "c".
    EXPECT_EQ(Tokens({u"ab", select, u"cd"}),
              "Word\u2039a\u203A Word\u2039b\u203A StartSelectionRegion Word\u2039c\u203A "
              "Word\u2039d\u203A");
    // A lone '<' followed by a space and a non-text token stays a character.
    EXPECT_EQ(Tokens({u"< ", select}), "Word\u2039<\u203A Word\u2039 \u203A StartSelectionRegion");
}

TEST_F(SGMLTokens, AScannerFailureIsReportedAndKeepsTheRestOfThePageUntranslated) {
    // A tag longer than the scanner's buffer.
    const std::u16string huge = u"<img src=\"data:" + std::u16string(70000, u'A') + u"\">";
    // The page is cut after 5 characters, behind "Hi", so the oversized tag of 70017 characters
    // lies wholly in the second chunk.
    const std::u16string page = u"<p>Hi</p>" + huge + u"<p>after</p>";
    auto log = make_com<RecordingErrorLog>();
    ITranslationErrorHelper helper(static_cast<ITranslationError*>(log.get()));
    ChunkProducer source(&counter_, &store_, {page.substr(0, 5), page.substr(5)});
    SGMLTokenizer tokenizer(&source, &tags_, &counter_, &store_);
    // Without a helper the failure would not be logged and the check of the reports below could
    // not hold.
    tokenizer.SetErrorHelper(&helper);
    std::vector<unsigned> kinds;
    std::u16string text;
    for (;;) {
        const Token t = tokenizer.GetNextToken();
        if (KindOf(t) == kEOF) break;
        kinds.push_back(KindOf(t));
        std::u16string_view piece;
        if (store_.FindView(t, &piece)) text += piece;
    }
    // Break and mark tokens carry no text, so the pieces add up to the page only if nothing is
    // lost or doubled between the scanner's text, leftover_ and the source.
    EXPECT_EQ(text, page);
    ASSERT_EQ(log->reports.size(), 1u);
    // The number under which the tokenizer logs InternalEngineError.
    EXPECT_EQ(log->reports[0].code, 23);
    // Stops the test here if there are too few tokens, as the index size() - 3 would otherwise
    // wrap around.
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds[kinds.size() - 3], kStopTranslating);
    EXPECT_EQ(kinds[kinds.size() - 2], kBad);
    EXPECT_EQ(kinds.back(), kStartTranslating);
    // The end of input can be asked for again after a failure and gives the same answer.
    EXPECT_EQ(KindOf(tokenizer.GetNextToken()), kEOF);
}

TEST_F(SGMLTokens, ACancellationPassesThroughAndIsNoScannerFailure) {
    // Cancelled in plain text, and inside a comment that is being joined.
    for (const char16_t* chunk : {u"ab", u"<!-- open"}) {
        auto log = make_com<RecordingErrorLog>();
        ITranslationErrorHelper helper(static_cast<ITranslationError*>(log.get()));
        CancelledProducer source(&counter_, &store_, {chunk});
        SGMLTokenizer tokenizer(&source, &tags_, &counter_, &store_);
        tokenizer.SetErrorHelper(&helper);
        // The loop is bounded, so a tokenizer that swallowed the exception would fail the
        // expectation instead of hanging the test.
        EXPECT_THROW(
            for (int guard = 0; guard < 100; ++guard) {
                if (KindOf(tokenizer.GetNextToken()) == kEOF) break;
            },
            UserCanceledException)
            << Printable(chunk);
        // An empty log shows that neither ReadOne nor ReadJoined took the cancellation for a
        // scanner failure.
        EXPECT_TRUE(log->reports.empty()) << Printable(chunk);
    }
}
