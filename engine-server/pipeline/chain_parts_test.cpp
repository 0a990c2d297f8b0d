/*
 * Checks single links of the translation chains without running a full translation. The adapter
 * tests feed client objects to EJProducerFromITranslationSource and compare its tokens, written
 * out by Describe, with a literal string. The array, priority and settings tests compare plain
 * values. The detector tests run chains over a StringProducer, and those that look words up use a
 * GlossCore and the table from TestWordTable.
 */
#include <gtest/gtest.h>

#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/pipeline/detector_chains.h"
#include "engine-server/pipeline/gloss_test_core.h"
#include "engine-server/pipeline/pipeline_test_support.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_detector.h"
#include "engine-server/pipeline/translation_source_adapter.h"
#include "platform/com/hresult_error.h"

namespace {

// "Kind‹text›" of every token the adapter makes.
std::string Adapted(EJProducerFromITranslationSource& adapter) {
    // The adapter numbers its tokens with the counter and puts their text in the store, so both
    // are set before Describe pulls the first token.
    TokenIdCounter counter;
    TokenTextStore store;
    adapter.SetTokenIdCounter(&counter);
    adapter.SetTokenTextStore(&store);
    return Describe(adapter, store);
}

TEST(TranslationSourceAdapter, CRLFBecomesOneLineFeedAndSelectionsFollow) {
    auto source = make_com<PieceSource>(std::vector<std::u16string>{u"a\r\nbc"});
    EJProducerFromITranslationSource adapter(source.get());
    // Selections count the client's characters, with CR and LF as two: in a, CR, LF, b, c the
    // range from 3 up to 4 is b alone. The adapter's own text is one character shorter before b,
    // so its offset 2 maps back to client offset 3.
    adapter.SetSelections({{3, 4}});
    EXPECT_EQ(Adapted(adapter),
              "Word‹a› Word‹\n› StartSelectionRegion Word‹b› EndSelectionRegion Word‹c›");
    EXPECT_EQ(adapter.ClientOffset(2), 3u);
}

TEST(TranslationSourceAdapter, StripsOnlyQuotingPrefixes) {
    // A quoting > at the start of the line turns into a space, which keeps the character count: 13
    // characters go in and 13 tokens come out. The > between a and b stays, and neither minus sign
    // is taken for a prefix.
    auto source = make_com<PieceSource>(std::vector<std::u16string>{u"> > -5 a>b\n-5"});
    EJProducerFromITranslationSource adapter(source.get());
    adapter.SetStripEMailPrefixes(true);
    std::string out = Adapted(adapter);
    EXPECT_EQ(out,
              "Word‹ › Word‹ › Word‹ › Word‹ › Word‹-› Word‹5› Word‹ › Word‹a› Word‹>› Word‹b› "
              "Word‹\n› Word‹-› Word‹5›");
}

TEST(TranslationSourceAdapter, PartOfSpeechSettingsBracketTheirWords) {
    // Positions count both characters of the line break: the first setting covers all five
    // characters, the second starts at 3 with length 1 and covers b. The name Unknown comes out as
    // a plain POSGroup pair.
    auto source = make_com<SentenceSource>(std::vector<SentenceSource::Read>{
        {u"a\r\nbc", {0, 3}, {5, 1}, {u"Verb Phrase", u"Unknown"}}});
    // SentenceSource has two interface bases, so the cast names the one whose pointer is passed.
    EJProducerFromITranslationSource adapter(static_cast<ITranslationSource*>(source.get()));
    // Sends the adapter to ReadSentence, since this source fails ReadCharacters.
    adapter.SetSentencePerRead(true);
    EXPECT_EQ(Adapted(adapter),
              "POSVerbPhrase Word‹a› Word‹\n› POSGroup Word‹b› EndPOSGroup Word‹c› TokenBreak "
              "EndPOSVerbPhrase "
              "EndOfSentence");
}

TEST(TranslationSourceAdapter, FailuresOfTheClientEndTheRead) {
    auto sink = make_com<TextSink>();  // answers no source interface
    EJProducerFromITranslationSource adapter(sink.get());
    TokenIdCounter counter;
    TokenTextStore store;
    adapter.SetTokenIdCounter(&counter);
    adapter.SetTokenTextStore(&store);
    try {
        // Construction accepts the object; the missing interface shows only at the first pull, as
        // an exception that carries the HRESULT.
        adapter.GetNextToken();
        FAIL();
    } catch (const HResultError& e) {
        EXPECT_EQ(e.Hr(), E_NOINTERFACE);
    }
}

TEST(ReadWordArrays, RefusesArraysOfDifferentSizes) {
    std::vector<WordArrayRecord> records;
    // Record i takes element i of each array, so records[1] is built from 2, 4, 6 and 1.
    ReadWordArrays(&records, MakeIntArray({1, 2}), MakeIntArray({3, 4}), MakeIntArray({5, 6}),
                   MakeIntArray({0, 1}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].length, 4);
    try {
        ReadWordArrays(&records, MakeIntArray({1, 2}), MakeIntArray({3}), MakeIntArray({5, 6}),
                       MakeIntArray({0, 1}));
        FAIL();
    } catch (const HResultError& e) {
        EXPECT_EQ(e.Hr(), E_INVALIDARG);
    }
    EXPECT_THROW(ReadWordArrays(&records, Variant(std::int32_t{1}), MakeIntArray({3}),
                                MakeIntArray({5}), MakeIntArray({0})),
                 HResultError);
}

ej::Dictionary_EX Numbered(std::uint16_t number) { return MakeTestDictionary(number, {}); }

TEST(DictionaryPriorityTable, UserDictionariesComeFirst) {
    const DictionaryPriorityTable mixed({Numbered(10001), Numbered(1), Numbered(100)});
    EXPECT_DOUBLE_EQ(mixed.Weight(10001), 0.0);
    EXPECT_DOUBLE_EQ(mixed.Weight(1), 1.0);
    EXPECT_DOUBLE_EQ(mixed.Weight(100), 2.0);
    EXPECT_DOUBLE_EQ(mixed.Weight(30001), 3.0);  // temporary dictionaries after all
    // Dictionaries numbered like these two share one whole step and lie a hundredth apart in list
    // order, while 1 and 100 above take a full step each.
    const DictionaryPriorityTable users({Numbered(10005), Numbered(10002)});
    EXPECT_DOUBLE_EQ(users.Weight(10005), 0.0);
    EXPECT_NEAR(users.Weight(10002), 0.01, 1e-12);
}

TEST(AnalysisSettings, SpeedsGoOverAsTheyAlwaysHave) {
    // 0.01f widened to double is about 0.00999999978, so 75 gives about 74.999998 and the integer
    // cast cuts it to 74. Zero has nothing to lose.
    const std::pair<int, int> speeds[] = {{100, 99}, {75, 74}, {50, 49}, {25, 24}, {0, 0}};
    for (auto [style, handed] : speeds) {
        EJTranslationOptions options;
        options.speed = style;
        EXPECT_EQ(MakeAnalysisSettings(options).speed, handed);
    }
}

TEST(AnalysisSettings, TheyChoiceGoesOverAsItsCode) {
    // "Any" 0 to "Combined" 3; a value no style writes is taken as "Any".
    const std::pair<int, int> codes[] = {{0, 41}, {1, 42}, {2, 43}, {3, 44}, {7, 41}, {-1, 41}};
    for (auto [style, code] : codes) {
        EJTranslationOptions options;
        options.theyTranslation = style;
        EXPECT_EQ(MakeAnalysisSettings(options).theyTranslationCode, code) << style;
    }
}

// texts[i] belongs to kinds[i].
struct Detected {
    std::vector<std::int32_t> kinds;
    std::vector<std::u16string> texts;
};

Detected Detect(const std::u16string& text) {
    GlossCore core;
    EJTranslationOptions options;
    options.dictionaries = {TestWordTable()};
    options.core = &core;
    StringProducer chars(text);
    Detected d;
    EXPECT_TRUE(DetectTokens(&chars, options, &d.kinds, &d.texts));
    return d;
}

TEST(TokenDetector, CollectsTheTokensOfEverySentence) {
    EXPECT_TRUE(Detect(u"").kinds.empty());
    // The space between the sentences follows the first EndOfSentence, so it opens the second
    // sentence.
    const Detected d = Detect(u"The cat. A dog.");
    const std::vector<std::int32_t> kinds = {kWord, kSpace, kWord, kPeriod, kEndOfSentence, kSpace,
                                             kWord, kSpace, kWord, kPeriod, kEndOfSentence};
    EXPECT_EQ(d.kinds, kinds);
    EXPECT_EQ(d.texts[2], u"cat");
    EXPECT_EQ(d.texts[4], u"");  // no text: an empty string
}

TEST(FindNextSentenceText, ReturnsTheSentenceFromTheStartOffset) {
    const std::u16string text = u"The cat sleeps. The dog runs.";
    EJTranslationOptions options;
    // Reading uses a producer up, so each case gets a fresh one. The first sentence has 15
    // characters, so a start at 15 lands on the space before the second; 40 lies beyond the 29
    // characters of the text.
    StringProducer first(text);
    EXPECT_EQ(FindNextSentenceText(&first, 0, options), u"The cat sleeps.");
    StringProducer second(text);
    EXPECT_EQ(FindNextSentenceText(&second, 15, options), u" The dog runs.");
    StringProducer end(text);
    EXPECT_EQ(FindNextSentenceText(&end, 40, options), u"");
}

TEST(FindUndefinedWord, FindsTheFirstWordNoDictionaryKnows) {
    GlossCore core;
    EJTranslationOptions options;
    options.dictionaries = {TestWordTable()};
    options.core = &core;
    std::uint64_t offset = 0, length = 0;
    StringProducer known(u"The cat sleeps.");
    EXPECT_FALSE(FindUndefinedWord(&known, options, &offset, &length));
    StringProducer unknown(u"The cat sleeps. The dog barks loudly.");
    ASSERT_TRUE(FindUndefinedWord(&unknown, options, &offset, &length));
    // The first sentence gives 15 characters and the second has 9 more, spaces included, before
    // barks.
    EXPECT_EQ(offset, 24u);
    EXPECT_EQ(length, 5u);
}

}  // namespace
