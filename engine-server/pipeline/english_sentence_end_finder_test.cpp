#include "engine-server/pipeline/english_sentence_end_finder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine-server/pipeline/lex_tokenizer.h"
#include "engine-server/pipeline/measure_unit_splitter.h"
#include "engine-server/pipeline/pipeline_test_support.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

// The texts of the sentences the finder cuts, separated by "|" (blanks between them trimmed).
std::string Sentences(const std::u16string& text, bool newlineEnds = true) {
    TokenIdCounter counter;
    TokenTextStore store;
    StringProducer chars(text, &counter, &store);
    LexTokenizer tokenizer(&chars, &counter, &store);
    MeasureUnitSplitter splitter(&tokenizer, &store, &counter);
    EnglishSentenceEndFinder finder(&splitter, &counter, &store);
    finder.SetNewlineEndsSentence(newlineEnds);
    std::string out, sentence;
    for (int guard = 0; guard < 10000; ++guard) {
        const Token t = finder.GetNextToken();
        if (KindOf(t) == kEOF) break;
        std::u16string_view piece;
        if (KindOf(t) != kEndOfSentence && store.FindView(t, &piece)) sentence += Printable(piece);
        if (KindOf(t) == kEndOfSentence) {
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
        {u"It ended. %CONT%Then more.", "It ended. %CONT%Then more."},
        {u"It ended.%END% Then more.", "It ended.|Then more."},
    };
    for (const auto& c : cases) EXPECT_EQ(Sentences(c.in), c.out) << Printable(c.in);
}

TEST(EnglishSentenceEndFinder, MarkupChainsLetNoNewlineEndASentence) {
    EXPECT_EQ(Sentences(u"some words here\n\nmore words there", false),
              "some words here\n\nmore words there");
}

// A word list the dictionaries offer changes the decision: an entry marked as unable to end a
// sentence keeps the period after it inside the sentence.
TEST(EnglishSentenceEndFinder, DictionaryWordListsRefineTheRules) {
    for (bool marked : {false, true}) {
        Dictionary_EX dictionary;
        dictionary.CreateTemporary();
        dictionary.rep()->SetNumber(10001);
        const Entry_EX entry = dictionary.rep()->AddEntry("Dr");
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
        EXPECT_EQ(ends, marked ? 1 : 2);
    }
}

// Where more than 5,000 tokens come before the first end, the finder hands them on one by one
// (or up to an end a "ContinueSentence" took back) until the end is within reach; the rules that
// look at the window's start (first word, label lines, content before) decide each time as if
// from scratch. The counts are those the finder gave when it searched every window afresh.
TEST(EnglishSentenceEndFinder, LongStretchesWithoutEnds) {
    auto repeat = [](std::u16string_view piece, int times) {
        std::u16string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    const struct {
        std::u16string text;
        std::size_t sentences;
        std::string last;
    } cases[] = {
        {repeat(u"x ", 3000) + u"He left. She stayed.", 1006, "He left.|She stayed."},
        {u"Whereas " + repeat(u"y ", 3000) + u"we agree;\nthe terms hold.", 1014,
         "we agree;\nthe terms hold."},
        {repeat(u"it ended. %CONT%then more ", 700) + u"Done. Yes.", 2004, "Yes."},
        {repeat(u"Subject: word\n  ", 1300) + u"Then. Next one.", 1302, "Next one."},
        {repeat(u"if (a < b) { c = a; }\n", 300) + u"Fine. Good.", 1304, "Good."},
    };
    for (const auto& c : cases) {
        const std::string out = Sentences(c.text);
        const std::size_t count = static_cast<std::size_t>(std::count(out.begin(), out.end(), '|'));
        EXPECT_EQ(count + 1, c.sentences) << Printable(c.text.substr(0, 40));
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), c.last.size())), c.last);
    }
}

TEST(EndsWithSentencePunctuation, LooksPastSentenceEnds) {
    TokenIdCounter counter;
    auto make = [&](unsigned kind) { return counter.NewToken(kind); };
    EXPECT_TRUE(EndsWithSentencePunctuation(
        {make(kWord), make(kPeriod), make(kEndOfSentence), make(kEOF)}));
    EXPECT_TRUE(EndsWithSentencePunctuation({make(kWord), make(kQuestionMark), make(kCloseQuote)}));
    EXPECT_FALSE(EndsWithSentencePunctuation({make(kWord), make(kCloseQuote)}));
    EXPECT_FALSE(EndsWithSentencePunctuation({make(kEndOfSentence)}));
}

}  // namespace
