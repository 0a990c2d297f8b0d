/*
 * Checks the way a client's text takes from its source object to single sentences: the pieces a
 * string source hands out, the settings helpers, and the lexer over characters and over tokens.
 * The lexer tests run with the style of the shared chain fixture and compare both the sentences
 * and the number of characters consumed. Several texts sit exactly on a limit, such as one piece
 * of 64000 characters or a window of 4096, because text would be lost or repeated there first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"
#include "je-server/chains/chains_test_support.h"
#include "je-server/chains/document_input_settings.h"
#include "je-server/chains/sentence_lexer.h"
#include "je-server/chains/src_helper_string.h"

namespace {

using chains_testing::ChainTest;
using chains_testing::Repeated;

// The empty piece that signals the end is recorded too, so a text of 5 characters gives 5 and 0.
// Five reads are enough for the longest case, which needs four.
std::vector<std::size_t> PieceLengths(const std::u16string& text) {
    auto source = make_com<SrcHelper_String>(text);
    std::vector<std::size_t> lengths;
    for (int i = 0; i < 5; ++i) {
        BStr piece;
        EXPECT_EQ(source->ReadCharacters(piece.put()), S_OK);
        lengths.push_back(SysStringLen(piece.get()));
        if (lengths.back() == 0) break;
    }
    return lengths;
}

// One character beyond a limit makes a piece of its own: 128001 splits into 64000, 64000 and 1.
// The end is reported with S_OK and an empty piece, not with an error.
TEST(SrcHelper_StringTest, HandsOutPiecesOfAtMost64000Characters) {
    struct Case {
        std::size_t length;
        std::vector<std::size_t> pieces;
    } cases[] = {
        {0, {0}},
        {5, {5, 0}},
        {64000, {64000, 0}},
        {64001, {64000, 1, 0}},
        {128001, {64000, 64000, 1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PieceLengths(std::u16string(c.length, u'あ')), c.pieces) << c.length;

    // A zero character is part of the piece, not its end.
    auto source = make_com<SrcHelper_String>(std::u16string(u"猫\0犬", 3));
    // The length must come from the BSTR itself: a reader that stopped at the zero character would
    // see 1 character instead of 3.
    BStr piece;
    ASSERT_EQ(source->ReadCharacters(piece.put()), S_OK);
    EXPECT_EQ(bstr_view(piece.get()), std::u16string_view(u"猫\0犬", 3));
    EXPECT_EQ(source->ReadCharacters(nullptr), STG_E_INVALIDPOINTER);
}

// Prefixes are overwritten with blanks, not removed, so offsets into the text stay valid: "> > "
// becomes four blanks and "-- " three. In the last line a letter comes before the ">", so it
// stays.
TEST(DocumentInputSettingsTest, NumbersAtTheStartDecideAndMailPrefixesDefaultOn) {
    EXPECT_EQ(LeadingDecimalNumber(u"12abc"), 12);
    EXPECT_EQ(LeadingDecimalNumber(u"abc"), 0);
    EXPECT_EQ(LeadingDecimalNumber(u""), 0);
    EXPECT_EQ(LeadingDecimalNumber(u"-3"), -3);
    std::u16string quoted = u"> > 猫\n-- 犬\n a>b";
    BlankEMailPrefixes(quoted);
    EXPECT_EQ(quoted, u"    猫\n   犬\n a>b");
}

class SentenceLexerTest : public ChainTest {
  protected:
    // Every sentence the reader finds in the text, read through a client's source.
    std::vector<std::u16string> Sentences(const std::u16string& text) {
        // A new lexer for each text, since its count of consumed characters only grows.
        SentenceLexer lexer(Style(), nullptr);
        auto source = make_com<SrcHelper_String>(text);
        auto stream = lexer.OpenSource(static_cast<ITranslationSource*>(source.get()), 0);
        std::vector<std::u16string> sentences;
        try {
            // EOFException is the only regular way out of this loop; an HResultError would leave
            // the helper and fail the test.
            for (;;) sentences.push_back(lexer.ReadNextSentence(*stream));
        } catch (const SentenceLexer::EOFException&) {
        }
        consumed_ = lexer.CharactersConsumed();
        return sentences;
    }
    std::uint64_t consumed_ = 0;
};

// The cases differ in what closes a window: the end of the text, a complete CR LF CR LF, or
// neither. The first text is consumed as 6 and 5 characters, which makes 11.
TEST_F(SentenceLexerTest, TheEngineCutsEachWindowAndOnlyTheSentenceIsConsumed) {
    using V = std::vector<std::u16string>;
    EXPECT_EQ(Sentences(u"今日は晴れ。明日は雨。"), (V{u"今日は晴れ。", u"明日は雨。"}));
    EXPECT_EQ(consumed_, 11u);
    EXPECT_EQ(Sentences(u""), V{});
    // A blank line ends the window, so the engine sees no further.
    EXPECT_EQ(Sentences(u"あ\r\n\r\nい"), (V{u"あ\r\n\r\n", u"い"}));
    // CR CR LF CR LF is no blank line: the second CR starts the count again.
    EXPECT_EQ(Sentences(u"あ\r\r\n\r\nい"), V{u"あ\r\r\n\r\nい"});
    // A zero character reads as a space and ends nothing.
    EXPECT_EQ(Sentences(std::u16string(u"猫が寝る。\0犬が走る。", 11)),
              (V{u"猫が寝る。", u" 犬が走る。"}));
}

// With neither an end mark nor a blank line the window's size makes the cut: 4096 characters, then
// the remaining 904.
TEST_F(SentenceLexerTest, TextWithoutEndsIsCutWithinEachWindow) {
    const std::vector<std::u16string> sentences = Sentences(std::u16string(5000, u'あ'));
    ASSERT_EQ(sentences.size(), 2u);
    EXPECT_EQ(sentences[0].size(), SentenceLexer::kWindowCharacters);
    EXPECT_EQ(sentences[1].size(), 5000 - SentenceLexer::kWindowCharacters);
    EXPECT_EQ(consumed_, 5000u);
}

// At 64000 characters the stream has dropped consumed text from its front many times, and the
// second text also needs another fill for its last character. Joining the sentences shows that
// neither step loses or repeats anything.
TEST_F(SentenceLexerTest, TextAcrossPiecesIsReadWholeInOrder) {
    // 64 sentences of 1000 characters fill the first piece exactly; the last one is a piece
    // of its own.
    const std::u16string sentence = Repeated(u"猫", 999) + u"。";
    for (const std::u16string& text : {Repeated(sentence, 64), Repeated(sentence, 64) + u"犬"}) {
        const std::vector<std::u16string> sentences = Sentences(text);
        std::u16string joined;
        for (const std::u16string& s : sentences) joined += s;
        EXPECT_EQ(joined, text);
        EXPECT_EQ(consumed_, text.size());
    }
}

// The two refusals come at different times: null when the stream is built, a wrong interface only
// when the first character is fetched.
TEST_F(SentenceLexerTest, ObjectsThatAreNoSourcesAreRefused) {
    SentenceLexer lexer(Style(), nullptr);
    EXPECT_THROW(lexer.OpenSource(nullptr, 0), HResultError);
    auto sink = make_com<TextSink>();
    try {
        // With n at 0 nothing is read here, so the sink is found out in ReadNextSentence.
        auto stream = lexer.OpenSource(static_cast<ITranslationSink*>(sink.get()), 0);
        lexer.ReadNextSentence(*stream);
        ADD_FAILURE() << "a sink was read";
    } catch (const HResultError& e) {
        EXPECT_EQ(e.Hr(), E_NOINTERFACE);
    }
}

}  // namespace

namespace {

using chains_testing::ChainTest;

// One counter and one store serve all producers of a test, so Text can look up tokens from either
// text.
class CollectSentenceTokensTest : public ChainTest {
  protected:
    std::u16string Text(const std::vector<Token>& tokens) {
        std::u16string text;
        for (Token t : tokens) {
            std::u16string_view piece;
            if (store_.FindView(t, &piece)) text += piece;
        }
        return text;
    }
    TokenIdCounter counter_;
    TokenTextStore store_;
};

// The string has no end-of-sentence token inside, so the first unit runs to the end of the text.
// The first call keeps one sentence and leaves the second with the end token in pending, the next
// call takes that sentence, and the third gets the end token alone.
TEST_F(CollectSentenceTokensTest, AUnitOfTwoSentencesGivesTheSecondFromPending) {
    StringProducer producer(u"猫が寝る。犬が走る。", &counter_, &store_);
    SentenceLexer lexer(Style(), nullptr);
    std::vector<Token> pending;
    EXPECT_EQ(Text(lexer.CollectSentenceTokens(&producer, pending)), u"猫が寝る。");
    EXPECT_FALSE(pending.empty());
    // One more engine call is expected although this text was in the first unit: what waits in
    // pending is cut anew.
    const int reads = count_("mt_get_src_sent");
    EXPECT_EQ(Text(lexer.CollectSentenceTokens(&producer, pending)), u"犬が走る。");
    EXPECT_EQ(count_("mt_get_src_sent"), reads + 1);
    // The end of the text is a unit of its own, then nothing is left.
    EXPECT_EQ(Text(lexer.CollectSentenceTokens(&producer, pending)), u"");
    EXPECT_EQ(lexer.CharactersConsumed(), 0u);

    // White space alone goes on whole, without the engine.
    StringProducer blanks(u"  ", &counter_, &store_);
    // Nothing of the first text may wait here, because pending is read before the producer.
    pending.clear();
    const int cuts = count_("mt_get_src_sent");
    EXPECT_EQ(Text(lexer.CollectSentenceTokens(&blanks, pending)), u"  ");
    EXPECT_EQ(count_("mt_get_src_sent"), cuts);
}

}  // namespace
