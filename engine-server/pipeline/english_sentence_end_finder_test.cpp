/*
 * Runs short and very long texts through real pipeline stages and checks where the finder places
 * its end-of-sentence tokens. Both helpers build a fresh chain for each text and pull tokens until
 * end of input: one joins the sentence texts with bars, the other reduces each sentence to a token
 * count. Expected values are therefore plain strings, readable without token dumps. The dictionary
 * test wires its own chain because it must install a word list before the first token is pulled,
 * and the last test checks the punctuation predicate on hand-made tokens.
 */
#include "engine-server/pipeline/english_sentence_end_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine-server/pipeline/lex_tokenizer.h"
#include "engine-server/pipeline/measure_unit_splitter.h"
#include "engine-server/pipeline/pipeline_test_support.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

// The chain the finder reads from: characters, tokens, measure units split off.
struct FinderChain {
    // Members are built in declaration order, and each stage receives the addresses of members
    // above it. The counter and the store therefore have to stay first, and each stage has to stay
    // below the one it reads from.
    explicit FinderChain(const std::u16string& text) : chars(text, &counter, &store) {}
    TokenIdCounter counter;
    TokenTextStore store;
    StringProducer chars;
    LexTokenizer tokenizer{&chars, &counter, &store};
    MeasureUnitSplitter splitter{&tokenizer, &store, &counter};
    EnglishSentenceEndFinder finder{&splitter, &counter, &store};
};

// The texts of the sentences the finder cuts, separated by "|" (blanks between them trimmed).
std::string Sentences(const std::u16string& text, bool newlineEnds = true) {
    // Sentence-end tokens only cut the text and are never printed. Text that no end token follows
    // before end of input is dropped from the result.
    FinderChain chain(text);
    chain.finder.SetNewlineEndsSentence(newlineEnds);
    std::string out, sentence;
    // The cap turns a finder that never reaches end of input into a failed comparison instead of a
    // hang. It counts calls, ends included: the %CONT% case of the long-stretch test already takes
    // about 9,000, so a longer text would be cut off silently.
    for (int guard = 0; guard < 10000; ++guard) {
        const Token t = chain.finder.GetNextToken();
        if (KindOf(t) == kEOF) break;
        std::u16string_view piece;
        if (KindOf(t) != kEndOfSentence && chain.store.FindView(t, &piece))
            sentence += Printable(piece);
        if (KindOf(t) == kEndOfSentence) {
            // A sentence of blanks alone gives npos here and adds an empty piece. Later in the
            // text it still leaves its bar, but at the very start it leaves nothing, since a bar
            // is written only once there is output.
            const auto first = sentence.find_first_not_of(" \n");
            const auto last = sentence.find_last_not_of(" \n");
            if (!out.empty()) out += '|';
            out += first == std::string::npos ? "" : sentence.substr(first, last - first + 1);
            sentence.clear();
        }
    }
    return out;
}

TEST(EnglishSentenceEndFinder, EndsSentencesByTheRulesOfEnglishPunctuation) {
    // Several rows are near pairs that differ in the one thing a rule depends on: "5 p.m. Pacific"
    // against "5 p.m. Then", or the "agree;" line break with and without WHEREAS in front. %CONT%
    // cancels the end after a period and stays in the text, while %END% does not show in the
    // output.
    const struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"He left. She stayed.", "He left.|She stayed."},
        {u"See Fig. 3 here.", "See Fig. 3 here."},
        {u"No. 5 is out.", "No. 5 is out."},
        {u"It is 5 p.m. EST now.", "It is 5 p.m. EST now."},
        {u"We met at 5 p.m. Pacific time today.", "We met at 5 p.m. Pacific time today."},
        {u"We met at 5 p.m. Then we left.", "We met at 5 p.m.|Then we left."},
        {u"The U.S. Army won.", "The U.S. Army won."},
        {u"He went to the U.S. The end.", "He went to the U.S.|The end."},
        {u"Acme Inc. All rights reserved.", "Acme Inc.|All rights reserved."},
        {u"Acme Co. Chairman Smith spoke.", "Acme Co. Chairman Smith spoke."},
        {u"J. Smith came.", "J. Smith came."},
        {u"Why? Because.", "Why?|Because."},
        {u"He asked \"Why?\" and left.", "He asked \"Why?\" and left."},
        {u"He asked \"Why?\" Then he left.", "He asked \"Why?\"|Then he left."},
        {u"Introduction\nThis part explains how the whole thing works in practice.",
         "Introduction|This part explains how the whole thing works in practice."},
        {u"Subject: Hello\nThe meeting moves to Monday because of the holiday season.",
         "Subject: Hello|The meeting moves to Monday because of the holiday season."},
        {u"WHEREAS the parties agree;\nthe terms hold.",
         "WHEREAS the parties agree;|the terms hold."},
        {u"the parties agree;\nthe terms hold.", "the parties agree;\nthe terms hold."},
        {u"some words here\n\nmore words there", "some words here|more words there"},
        {u"text of the sentence\n----\nnext", "text of the sentence|----|next"},
        {u"It ended. \u2022 First item", "It ended.|<U+2022> First item"},
        {u"Bullet \u2022", "Bullet <U+2022>"},
        {u"Bullet \u2022\nNext line", "Bullet <U+2022>|Next line"},
        {u"It ended. \u00B7 Next item", "It ended.|<U+00B7> Next item"},
        {u"It ended. %CONT%Then more.", "It ended. %CONT%Then more."},
        {u"It ended.%END% Then more.", "It ended.|Then more."},
    };
    for (const auto& c : cases) EXPECT_EQ(Sentences(c.in), c.out) << Printable(c.in);
}

TEST(EnglishSentenceEndFinder, MarkupChainsLetNoNewlineEndASentence) {
    // The same text gives two sentences in the table above, where newlines may end one.
    EXPECT_EQ(Sentences(u"some words here\n\nmore words there", false),
              "some words here\n\nmore words there");
}

// A word list the dictionaries offer changes the decision: an entry marked as unable to end a
// sentence keeps the period after it inside the sentence.
TEST(EnglishSentenceEndFinder, DictionaryWordListsRefineTheRules) {
    // Each pass builds a new dictionary, so the two runs differ only in the mark on the entry.
    for (bool marked : {false, true}) {
        ej::Dictionary_EX dictionary;
        dictionary.CreateTemporary();
        dictionary.rep()->SetNumber(10001);
        // The entry is the bare word, without its period.
        const ej::Entry_EX entry = dictionary.rep()->AddEntry("Dr");
        entry.rep()->SetFinePOSAttrBit3(entry.AddFinePOS().key(), marked);
        TokenIdCounter counter;
        TokenTextStore store;
        StringProducer chars(u"Ask Dr. Brown now.", &counter, &store);
        LexTokenizer tokenizer(&chars, &counter, &store);
        EnglishSentenceEndFinder finder(&tokenizer, &counter, &store);
        finder.SetDictionaries({dictionary});
        int ends = 0;
        for (Token t = finder.GetNextToken(); KindOf(t) != kEOF; t = finder.GetNextToken())
            ends += KindOf(t) == kEndOfSentence;
        // Unmarked, the text splits after "Dr." and again at its last period, giving 2; marked,
        // only the last period counts.
        EXPECT_EQ(ends, marked ? 1 : 2);
    }
}

// Where more than 5,000 tokens come before the first end, the finder hands them on one by one
// (or up to an end a "ContinueSentence" took back) until the end is within reach; the rules that
// look at the window's start (first word, label lines, content before) decide each time as if
// from scratch. The counts are those the finder gave when it searched every window afresh.
TEST(EnglishSentenceEndFinder, LongStretchesWithoutEnds) {
    // Blanks are tokens too. In the first row, 6,000 tokens plus the four of "He left." make
    // 6,004: 1,004 go out singly, the remaining 5,000 form one sentence and "She stayed." is
    // another, 1,006 in all. In the second, "Whereas" has already left the window when the
    // semicolon is reached, so that line break ends nothing.
    const struct {
        std::u16string text;
        std::size_t sentences;
        std::string last;
    } cases[] = {
        {Repeat(u"x ", 3000) + u"He left. She stayed.", 1006, "He left.|She stayed."},
        {u"Whereas " + Repeat(u"y ", 3000) + u"we agree;\nthe terms hold.", 1014,
         "we agree;\nthe terms hold."},
        {Repeat(u"it ended. %CONT%then more ", 700) + u"Done. Yes.", 2004, "Yes."},
        {Repeat(u"Subject: word\n  ", 1300) + u"Then. Next one.", 1302, "Next one."},
        {Repeat(u"if (a < b) { c = a; }\n", 300) + u"Fine. Good.", 1304, "Good."},
    };
    for (const auto& c : cases) {
        const std::string out = Sentences(c.text);
        // Counting bars works because each text starts with a word, so the first piece is not
        // empty, and none contains a bar itself.
        const std::size_t count = static_cast<std::size_t>(std::count(out.begin(), out.end(), '|'));
        EXPECT_EQ(count + 1, c.sentences) << Printable(c.text.substr(0, 40));
        // The min keeps the unsigned subtraction from wrapping when the output is shorter than the
        // expected tail.
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), c.last.size())), c.last);
    }
}

// Where the finder ends sentences: the tokens each sentence holds, a run of equal counts
// written once with "*times".
std::string SentenceLengths(const std::u16string& text) {
    FinderChain chain(text);
    std::vector<std::size_t> lengths;
    std::size_t length = 0;
    for (Token t = chain.finder.GetNextToken(); KindOf(t) != kEOF;
         t = chain.finder.GetNextToken()) {
        // Only an end token records a length, so tokens after the last end, such as trailing
        // newlines, appear in no count.
        if (KindOf(t) != kEndOfSentence) {
            ++length;
            continue;
        }
        lengths.push_back(length);
        length = 0;
    }
    std::string out;
    // Equal neighbours are folded: 4, eight ones and 5000 become "4 1*8 5000".
    for (std::size_t i = 0; i < lengths.size();) {
        std::size_t j = i;
        while (j < lengths.size() && lengths[j] == lengths[i]) ++j;
        if (!out.empty()) out += ' ';
        out += std::to_string(lengths[i]);
        if (j - i > 1) out += "*" + std::to_string(j - i);
        i = j;
    }
    return out;
}

// Runs of blank lines of every length, with the other whitespace and the lines around them that
// the rules look at, end sentences where the finder always ended them; the ends were recorded
// from the finder that read each run afresh for every position.
TEST(EnglishSentenceEndFinder, RunsOfBlankLinesKeepTheirEnds) {
    // In the first row "Line one." is 4 tokens, blank included, and both newlines open the next
    // sentence, making it 6. With 4,999 extra newlines, 5,004 tokens follow the first end, so four
    // go out singly before a sentence of 5,000. A "\r\n" pair counts as one token.
    const struct {
        std::u16string text;
        std::string lengths;
    } cases[] = {
        {u"Line one.\n" + Repeat(u"\n", 1) + u"Line two.\n", "4 6"},
        {u"Line one.\n" + Repeat(u"\n", 3) + u"Line two.\n", "4 8"},
        {u"Line one.\n" + Repeat(u"\n", 1000) + u"Line two.\n", "4 1005"},
        {u"Line one.\n" + Repeat(u"\n", 4999) + u"Line two.\n", "4 1*4 5000"},
        {u"Line one.\n" + Repeat(u"\n", 5003) + u"Line two.\n", "4 1*8 5000"},
        {u"Line one.\r\n" + Repeat(u"\r\n", 5003) + u"Line two.\r\n", "4 1*8 5000"},
        {u"Line one.\n" + Repeat(u" \t\n  \n", 1003) + u"Line two.", "4 4017"},
        {u"Line one.\n" + Repeat(u"  \n", 2510) + u"Line two.", "4 1*25 5000"},
        {Repeat(u"\n", 3000) + u"Starts after blank lines. Yes.", "3008 3"},
        {u"Ends before blank lines.\n" + Repeat(u"\n", 3000), "8"},
        {u"some words here\n" + Repeat(u"\n", 2000) + u"more words there", "5 2007"},
        {u"1. Introduction\n" + Repeat(u"\n", 2000) + u"The text starts here. It goes on.\n",
         "4 2009 7"},
        {u"Subject: Hello\n" + Repeat(u"\n", 2000) + u"The body text follows after a while.\n",
         "4 2015"},
        {u"Items:\n- one\n- two\n" + Repeat(u"\n", 2000) + u"3. three\n4. four\n", "2 8 2005 5"},
        {u"Whereas the parties agree;\n" + Repeat(u"\n", 2000) + u"the terms hold.", "8 2007"},
        {u"He said \"Stop.\n" + Repeat(u"\n", 2000) + u"Now.\" Then he left.", "7 2004 7"},
        {u"It ended. %CONT%\n" + Repeat(u"\n", 2000) + u"then more.", "2011"},
        {u"Title\n" + Repeat(u"\n", 2000) + u"Short line\n" + Repeat(u"\n", 2000) + u"Last one.",
         "1 2004 2005"},
        {Repeat(u"\n", 5005) + u"Starts after blank lines. Yes.", "1*13 5000 3"},
        {u"some words here\n" + Repeat(u"\n", 5006) + u"more words there", "5 1*13 5000"},
        {u"Items:\n- one\n- two\n" + Repeat(u"\n", 5004) + u"3. three\n4. four\n",
         "2 8 1*10 4999 5"},
        {u"Subject: Hello\r\n" + Repeat(u" \r\n", 2504) + u"The body text follows.\r\n",
         "4 1*17 5000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SentenceLengths(c.text), c.lengths) << Printable(c.text.substr(0, 20));
}

TEST(EndsWithSentencePunctuation, LooksPastSentenceEnds) {
    TokenIdCounter counter;
    // The tokens get a kind but no stored text, so the answers here rest on kinds alone.
    auto make = [&](unsigned kind) { return counter.NewToken(kind); };
    EXPECT_TRUE(EndsWithSentencePunctuation(
        {make(kWord), make(kPeriod), make(kEndOfSentence), make(kEOF)}));
    EXPECT_TRUE(EndsWithSentencePunctuation({make(kWord), make(kQuestionMark), make(kCloseQuote)}));
    // A closing quote counts only right after a period, question or exclamation mark; here a word
    // precedes it.
    EXPECT_FALSE(EndsWithSentencePunctuation({make(kWord), make(kCloseQuote)}));
    EXPECT_FALSE(EndsWithSentencePunctuation({make(kEndOfSentence)}));
}

}  // namespace
