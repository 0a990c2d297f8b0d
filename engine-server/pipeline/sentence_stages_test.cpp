/*
 * Runs single pipeline stages over short inputs and compares what they deliver with the expected
 * tokens. Chain supplies characters and tokens to the stages that read real text. The
 * skipped-sentence and retriever tests feed hand-made tokens through a ListProducer instead, since
 * they need exact kinds or ids. Within a test the stages share one counter and, where texts
 * matter, one text store, so a token stored by one stage can be looked up by the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/english_quote_closer.h"
#include "engine-server/pipeline/english_sentence_ender.h"
#include "engine-server/pipeline/lex_tokenizer.h"
#include "engine-server/pipeline/measure_unit_splitter.h"
#include "engine-server/pipeline/pipeline_test_support.h"
#include "engine-server/pipeline/sentence_retriever.h"
#include "engine-server/pipeline/string_producer.h"

namespace {

struct Case {
    std::u16string in;
    std::string out;
};

// Characters → tokenizer → the stage under test.
struct Chain {
    explicit Chain(std::u16string text)
        : chars(std::move(text), &counter, &store), tokenizer(&chars, &counter, &store) {}
    // The order of the members matters: chars and tokenizer are given the addresses of members
    // above them, so those are built first and destroyed last.
    TokenIdCounter counter;
    TokenTextStore store;
    StringProducer chars;
    LexTokenizer tokenizer;
};

std::string QuoteClosed(const std::u16string& text) {
    Chain chain(text);
    EnglishQuoteCloser closer(&chain.store, &chain.counter, &chain.tokenizer);
    return Describe(closer, chain.store);
}

// Its neighbours settle what a sign becomes: the hyphen is a Minus in -5, a Dash between blanks, a
// Word inside well-known and a NonClosingHyphen in "pre- and". A straight apostrophe joins the
// letters after it, so don't gives don and 't, whereas U+2019 stays a token apart.
TEST(EnglishQuoteCloser, SettlesQuotesApostrophesHyphensAndSigns) {
    const Case cases[] = {
        {u"He said \"yes\" and \"no\".",
         "Word‹He› Space‹ › Word‹said› Space‹ › OpenQuote‹\"› Word‹yes› CloseQuote‹\"› Space‹ › "
         "Word‹and› Space‹ › OpenQuote‹\"› Word‹no› CloseQuote‹\"› Period‹.›"},
        {u"It's", "Word‹It› Word‹'s›"},
        {u"don't", "Word‹don› Word‹'t›"},
        {u"rock'n'roll", "Word‹rock› Word‹'n› Word‹'roll›"},
        {u"don\u2019t", "Word‹don› Word‹'› Word‹t›"},
        {u"'Hi,' he said",
         "OpenQuote‹'› Word‹Hi› Word‹,› CloseQuote‹'› Space‹ › Word‹he› "
         "Space‹ › Word‹said›"},
        {u"well-known", "Word‹well› Word‹-› Word‹known›"},
        {u"-5", "Minus‹-› Number‹5›"},
        {u"pre- and post-war",
         "Word‹pre› NonClosingHyphen‹-› Space‹ › Word‹and› Space‹ › "
         "Word‹post› Word‹-› Word‹war›"},
        {u"a - b", "Word‹a› Space‹ › Dash‹-› Space‹ › Word‹b›"},
        {u"+5", "Plus‹+› Number‹5›"},
        {u"a + b", "Word‹a› Space‹ › Word‹+› Space‹ › Word‹b›"},
        {u"a+b", "Word‹a› Word‹+› Word‹b›"},
        {u"a* b", "Word‹a› Word‹*› Space‹ › Word‹b›"},
        {u"* b", "Bullet‹*› Space‹ › Word‹b›"},
        {u"see .NET now", "Word‹see› Space‹ › Word‹.NET› Space‹ › Word‹now›"},
        {u"Why?' he", "Word‹Why› QuestionMark‹?› CloseQuote‹'› Space‹ › Word‹he›"},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteClosed(c.in), c.out) << Printable(c.in);
}

std::string Sentences(const std::u16string& text, const std::string& conditions = {}) {
    Chain chain(text);
    EnglishSentenceEnder ender(&chain.tokenizer, &chain.counter, &chain.store);
    ender.SetUserConditionsFile(conditions);
    return Describe(ender, chain.store);
}

// Text without a final line break gets a textless Newline before its last EndOfSentence; "Hi\n"
// keeps its own. %END% is accepted right after content, as in a%END%, but ignored at the start,
// behind blanks alone or after %CONT%.
TEST(EnglishSentenceEnder, ExplicitEndsOnly) {
    const Case cases[] = {
        {u"Hi there", "Word‹Hi› Space‹ › Word‹there› Newline EndOfSentence"},
        {u"Hi\n", "Word‹Hi› Newline‹\n› EndOfSentence"},
        {u"%END%a", "IgnoredEndOfSentence‹%END%› Word‹a› Newline EndOfSentence"},
        {u"  %END%a", "Space‹  › IgnoredEndOfSentence‹%END%› Word‹a› Newline EndOfSentence"},
        {u"a %CONT% %END%b",
         "Word‹a› Space‹ › ContinueSentence‹%CONT%› Space‹ › "
         "IgnoredEndOfSentence‹%END%› Word‹b› Newline EndOfSentence"},
        {u"a%END% b", "Word‹a› EndOfSentence‹%END%› Space‹ › Word‹b› Newline EndOfSentence"},
        {u"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Sentences(c.in), c.out) << Printable(c.in);
}

// Without an end among the first 5,000 window positions each token goes on alone; the search
// behind it goes on from where it stopped, and finds an explicit end that comes later: accepted
// after content, ignored after blank lines only.
TEST(EnglishSentenceEnder, LongStretchesWithoutEnds) {
    std::u16string contents;
    for (int i = 0; i < 400; ++i) contents += u"Chapter 12 ........ 345\n";
    const struct {
        std::u16string text;
        bool ignored;
    } cases[] = {{contents + u"%END%x", false}, {std::u16string(6000, u'\n') + u"%END%x", true}};
    for (const auto& c : cases) {
        Chain tokens(c.text);
        std::string expected = Describe(tokens.tokenizer, tokens.store);
        // The ender must pass the tokenizer's tokens on unchanged except for the kind of the
        // explicit end. Putting "Ignored" before the last "EndOfSentence" turns that name into
        // IgnoredEndOfSentence.
        if (c.ignored) expected.insert(expected.rfind("EndOfSentence"), "Ignored");
        EXPECT_EQ(Sentences(c.text), expected + " Newline EndOfSentence") << c.ignored;
    }
}

// SkippedSent closes the first sentence by itself: no Newline or EndOfSentence is put before it,
// and only b, at the end of the input, gets that pair.
TEST(EnglishSentenceEnder, SkippedSentenceEndsTheFirst) {
    TokenIdCounter counter;
    TokenTextStore store;
    const Token a = counter.NewToken(kWord), b = counter.NewToken(kWord),
                skipped = counter.NewToken(kSkippedSent);
    store.Store(a, u"a");
    store.Store(b, u"b");
    ListProducer source({a, skipped, b});
    EnglishSentenceEnder ender(&source, &counter, &store);
    EXPECT_EQ(Describe(ender, store), "Word‹a› SkippedSent Word‹b› Newline EndOfSentence");
}

// None of these marks has a partner: the apostrophe behind boss or 6 becomes a Word, the double
// quote behind 12 a CloseQuote, and the apostrophe before 90 an OpenQuote.
TEST(EnglishSentenceEnder, QuotesArePairedPerSentence) {
    EXPECT_EQ(Sentences(u"the boss' car"),
              "Word‹the› Space‹ › Word‹boss› Word‹'› Space‹ › Word‹car› Newline EndOfSentence");
    EXPECT_EQ(Sentences(u"6' tall"), "Number‹6› Word‹'› Space‹ › Word‹tall› Newline EndOfSentence");
    EXPECT_EQ(Sentences(u"12\" long"),
              "Number‹12› CloseQuote‹\"› Space‹ › Word‹long› Newline EndOfSentence");
    EXPECT_EQ(Sentences(u"in '90 only"),
              "Word‹in› Space‹ › OpenQuote‹'› Number‹90› Space‹ › Word‹only› Newline "
              "EndOfSentence");
}

class ConditionFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable string; each test gets a
        // directory of its own.
        std::string pattern = ::testing::TempDir() + "enderXXXXXX";
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Writes UTF-16 with the low byte first and no byte order mark, so "1" becomes 0x31 0x00. The
    // stream closes on return, before an ender is given the path.
    std::string Write(std::u16string_view text) {
        const std::string path = dir_ + "/c.SEFEJ";
        std::ofstream out(path, std::ios::binary);
        for (char16_t c : text) {
            out.put(static_cast<char>(c & 0xFF));
            out.put(static_cast<char>(c >> 8));
        }
        return path;
    }
    std::string dir_;
};

// The file spells ok in small letters and still matches OK. The end it adds has no text and comes
// right after the word, before the blank.
TEST_F(ConditionFileTest, UserEndConditionMovesTheEnd) {
    const std::string path = Write(u"1\t1\tafter ok\t0\t1\t23\tok\t\t\t0\t1\n");
    EXPECT_EQ(Sentences(u"say OK then go", path),
              "Word‹say› Space‹ › Word‹OK› EndOfSentence Space‹ › Word‹then› Space‹ › "
              "Word‹go› Newline EndOfSentence");
    // An explicit end stays where the writer put it.
    EXPECT_EQ(Sentences(u"say OK then%END% go", path),
              "Word‹say› Space‹ › Word‹OK› Space‹ › Word‹then› EndOfSentence‹%END%› Space‹ › "
              "Word‹go› Newline EndOfSentence");
}

// The first Mr turns the %END% behind it into an IgnoredEndOfSentence; the second, last in the
// text, still gets the closing Newline and EndOfSentence.
TEST_F(ConditionFileTest, UserNoEndConditionRefusesExplicitEndsButNotTheEndOfInput) {
    const std::string path = Write(u"1\t1\tno end after Mr\t1\t1\t23\tMr\t\t\t0\t0\n");
    EXPECT_EQ(Sentences(u"Mr%END% Smith came. Mr", path),
              "Word‹Mr› IgnoredEndOfSentence‹%END%› Space‹ › Word‹Smith› Space‹ › Word‹came› "
              "Period‹.› Space‹ › Word‹Mr› Newline EndOfSentence");
}

// A unit may come out under another text than it was written in, as 1in gives m@. Case counts,
// since 5ft is split and 5FT is not. EUR and Euro are parted from their amounts, while USD100
// stays whole.
TEST(MeasureUnitSplitter, SplitsNumbersFromUnitsAndCurrencies) {
    const Case cases[] = {
        {u"5ft", "Number‹5› Word‹ft›"},
        {u"1in", "Number‹1› Word‹m@›"},
        {u"2ins", "Number‹2› Word‹mz@›"},
        {u"3.5kg", "Number‹3.5› Word‹kg›"},
        {u"5am", "Number‹5› Word‹q@›"},
        {u"EUR100", "Word‹EUR› Number‹100›"},
        {u"Euro1.5", "Word‹Euro› Number‹1.5›"},
        {u"USD100", "Word‹USD100›"},
        {u"5x", "Word‹5x›"},
        {u"1st", "Word‹1st›"},
        {u"1.5.2mm", "Number‹1.5.2› Word‹mm›"},
        {u"5FT", "Word‹5FT›"},
    };
    for (const Case& c : cases) {
        Chain chain(c.in);
        MeasureUnitSplitter splitter(&chain.tokenizer, &chain.store, &chain.counter);
        EXPECT_EQ(Describe(splitter, chain.store), c.out) << Printable(c.in);
    }
}

// The skipped sentence takes b with it: both tokens still reach the caller but are in no record,
// and end2 lists only c and itself.
TEST(SentenceRetriever, RecordsEachSentenceUnderItsEnd) {
    TokenIdCounter counter;
    TokenTextStore store;
    SentenceTokensDatabase sentences;
    const Token a = counter.NewToken(kWord), end1 = counter.NewToken(kEndOfSentence),
                b = counter.NewToken(kWord), skipped = counter.NewToken(kSkippedSent),
                c = counter.NewToken(kWord), end2 = counter.NewToken(kEndOfSentence);
    ListProducer source({a, end1, b, skipped, c, end2});
    SentenceRetriever retriever(&source, &counter, &sentences);
    for (Token expected : {a, end1, b, skipped, c, end2, Token(kEOF)})
        EXPECT_EQ(retriever.GetNextToken(), expected);
    std::vector<Token> parts;
    ASSERT_TRUE(sentences.GetParts(end1, &parts));
    EXPECT_EQ(parts, (std::vector<Token>{a, end1}));
    ASSERT_TRUE(sentences.GetParts(end2, &parts));
    EXPECT_EQ(parts, (std::vector<Token>{c, end2}));
    EXPECT_FALSE(sentences.GetParts(skipped, &parts));
}

}  // namespace
