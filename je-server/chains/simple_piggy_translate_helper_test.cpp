/*
 * Steps a translation helper through short Japanese texts and checks what arrives at the sink:
 * English sentences, their alignment, progress notes and alternatives. Run builds a new source and
 * a new helper for its text, steps until Step returns false and leaves the character total in
 * consumed_. The sink belongs to the test and not to the run, so one sink can serve several runs.
 * A setting changed with Set is in place for the next Run, which makes its own helper.
 */
#include "je-server/chains/simple_piggy_translate_helper.h"

#include <gtest/gtest.h>

#include "engine-server/pipeline/chain_test_objects.h"
#include "je-server/chains/chains_test_support.h"
#include "je-server/chains/src_helper_string.h"

namespace {

using chains_testing::ChainTest;

using Helper = SimplePiggyTranslateHelperWithProgressAndNormalSink;

IUnknown* AsUnknown(ITranslationSource* source) { return source; }

class SentenceDriverTest : public ChainTest {
  protected:
    // Steps to the end of the source; the number of sentences translated.
    int Run(const std::u16string& text, IUnknown* sink, IUnknown* progress = nullptr) {
        // A source can be read through once, as its cursor does not go back; a new one for each
        // call lets the run start at the first character.
        auto source = make_com<SrcHelper_String>(text);
        Helper helper(AsUnknown(source.get()), sink, progress, Style(), nullptr);
        // The call of Step that returns false is not counted, so an empty text gives 0.
        int steps = 0;
        while (helper.Step()) ++steps;
        consumed_ = helper.CharactersConsumed();
        return steps;
    }
    std::uint64_t consumed_ = 0;
};

TEST_F(SentenceDriverTest, JapaneseSentencesComeOutEnglishWithTheirAlignment) {
    auto sink = make_com<FancySink>();
    EXPECT_EQ(Run(u"猫が寝る。犬が走る。", static_cast<IFancyTranslationSink*>(sink.get())), 2);
    ASSERT_EQ(sink->sentences.size(), 2u);
    const WrittenSentence& first = sink->sentences[0];
    EXPECT_EQ(first.output, u"The cat sleeps. ");
    EXPECT_EQ(first.consumed, 5);
    EXPECT_EQ(sink->sentences[1].output, u"The dog runs. ");
    EXPECT_EQ(consumed_, 10u);
    // 猫 (0, 1) is "The cat" (0, 7); 寝る (2, 2) is "sleeps" after its blank.
    ASSERT_EQ(first.source.size(), 2u);
    ASSERT_EQ(first.target.size(), 2u);
    // が, at 1, belongs to no range: the source ranges go from 0..1 straight to 2..4.
    EXPECT_EQ(first.source[0].start, 0);
    EXPECT_EQ(first.source[0].length, 1);
    EXPECT_EQ(first.target[0].start, 0);
    EXPECT_EQ(first.target[0].length, 7);
    EXPECT_EQ(first.source[1].start, 2);
    EXPECT_EQ(first.source[1].length, 2);
    // The range takes its leading blank along: " sleeps" is 7 characters from 7, and the full stop
    // at 14 lies outside.
    EXPECT_EQ(first.target[1].start, 7);
    EXPECT_EQ(first.target[1].length, 7);
    EXPECT_EQ(first.target[1].sharedEntry, first.source[1].sharedEntry);
}

TEST_F(SentenceDriverTest, PlainSinksGetTheTextAndOneBlankEndsEachTranslation) {
    auto sink = make_com<TextSink>();
    // ASCII text passes the engine by; a translation that ends in white space gets no blank.
    EXPECT_EQ(Run(u"猫が寝る。\r\n\r\n", static_cast<ITranslationSink*>(sink.get())), 2);
    EXPECT_EQ(sink->sentences, (std::vector<std::u16string>{u"The cat sleeps. ", u"\r\n\r\n"}));

    EXPECT_EQ(Run(u"", static_cast<ITranslationSink*>(sink.get())), 0);
    auto progress = make_com<Progress>(-1.0f);
    // A progress object stands where the sink is expected, and Run has to end in an exception.
    EXPECT_THROW(Run(u"猫。", static_cast<ISimpleTranslationProgress*>(progress.get())),
                 HResultError);
    EXPECT_THROW(Helper(nullptr, nullptr, nullptr, Style(), nullptr), HResultError);
}

TEST_F(SentenceDriverTest, MailQuotesAreBlankedUnlessTurnedOff) {
    auto sink = make_com<TextSink>();
    Run(u"> 猫が寝る。", static_cast<ITranslationSink*>(sink.get()));
    // The mark is overwritten with a blank, not cut out: two blanks and five double-byte
    // characters make 12 bytes, and the positions in the text stay as they were.
    EXPECT_EQ(std::string(Fake<const char* (*)()>("fake_last_source")()),
              "  \x94\x4c\x82\xaa\x90\x51\x82\xe9\x81\x42");
    Set(u"HandleInputEMailPrefixes", u"0");
    Run(u"> 猫が寝る。", static_cast<ITranslationSink*>(sink.get()));
    EXPECT_EQ(std::string(Fake<const char* (*)()>("fake_last_source")()).substr(0, 2), "> ");
}

TEST_F(SentenceDriverTest, ProgressIsNotedAtTheIntervalItAsksFor) {
    auto sink = make_com<TextSink>();
    auto often = make_com<Progress>(0.0f);
    Run(u"猫が寝る。犬が走る。", static_cast<ITranslationSink*>(sink.get()),
        static_cast<ISimpleTranslationProgress*>(often.get()));
    // The notes are running totals of the characters consumed: 5 after the first sentence, 10
    // after the second.
    EXPECT_EQ(often->notes, (std::vector<LONG>{5, 10}));

    auto seldom = make_com<Progress>(-1.0f);
    auto source = make_com<SrcHelper_String>(u"猫。");
    Helper helper(AsUnknown(source.get()), static_cast<ITranslationSink*>(sink.get()),
                  static_cast<ISimpleTranslationProgress*>(seldom.get()), Style(), nullptr);
    // A negative interval turns into this very long one, over four hours, so the short run below
    // ends before a note falls due.
    EXPECT_EQ(helper.NoteIntervalMs(), 0xFFFFFFu);
    while (helper.Step()) {
    }
    EXPECT_TRUE(seldom->notes.empty());

    auto half = make_com<Progress>(0.5f);
    // The source has been read to its end already; that does no harm, as this helper is asked for
    // its interval and never stepped. 0.5 seconds are 500 ms.
    Helper halfHelper(AsUnknown(source.get()), static_cast<ITranslationSink*>(sink.get()),
                      static_cast<ISimpleTranslationProgress*>(half.get()), Style(), nullptr);
    EXPECT_EQ(halfHelper.NoteIntervalMs(), 500u);
}

TEST_F(SentenceDriverTest, AlternativesFollowTheNormalTranslationAndChainsMarkTheirWords) {
    auto sink = make_com<FancySink>();
    auto source = make_com<SrcHelper_String>(u"猫が寝る。");
    Helper helper(AsUnknown(source.get()), static_cast<IFancyTranslationSink*>(sink.get()), nullptr,
                  Style(), nullptr);
    // Asking for 2 gives one sentence, because TranslateAlternatives leaves out index 0, the
    // normal translation. The lengths of 1 below match that alternative's index, which
    // ConvertResult stores as the dictionary word length.
    helper.EmitAlternatives(u"猫が寝る。", 2);
    ASSERT_EQ(sink->sentences.size(), 1u);
    EXPECT_EQ(sink->sentences[0].output, u"The cat sleeps.");
    EXPECT_EQ(sink->sentences[0].consumed, 5);
    EXPECT_EQ(sink->sentences[0].dictionaryWordLengths, (std::vector<std::int32_t>{1, 1}));

    std::u16string translation;
    SharedWordEntries entries;
    helper.TranslateForChain(u"猫が寝る。", translation, entries);
    EXPECT_EQ(translation, u"The cat sleeps. ");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(entries.empty());
    for (const SharedWordEntry& entry : entries) EXPECT_EQ(entry.GetDictID(), 30003);
}

}  // namespace
