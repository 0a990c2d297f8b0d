/*
 * Pins down where Japanese sentences end, first in plain text and then in HTML. The helper
 * Sentences drives one detector over the whole text until the end-of-text token turns up, while
 * HTMLSentences asks for a single sentence at a time and starts again after the lengths it has
 * summed. The expected pieces join to the input, so they also show which sentence gets a blank, a
 * line end or a tag. The scanner is tested by itself through the match lengths it reports.
 */
#include "je-server/chains/eos_detector.h"

#include <gtest/gtest.h>

#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"
#include "je-server/chains/eos_detector_sgml.h"
#include "platform/win32/codepage.h"

namespace {

// Every sentence of the text, each as the text of its tokens.
std::vector<std::u16string> Sentences(const std::u16string& text, bool endAtNewlines = true) {
    TokenIdCounter counter;
    TokenTextStore store;
    StringProducer source(text, &counter, &store);
    std::unique_ptr<je::EOSDetectorBase> detector;
    if (endAtNewlines)
        detector = std::make_unique<je::EOSDetector>(&source, &counter, &store);
    else
        detector = std::make_unique<je::EOSDetectorNoEndAtNewlines>(&source, &counter, &store);
    std::vector<std::u16string> sentences;
    // The bound turns a detector that never reports the end of the text into a failing test
    // instead of a hanging one.
    for (int guard = 0; guard < 100000; ++guard) {
        std::u16string sentence;
        bool end = false;
        for (Token token : detector->ReadSentence()) {
            std::u16string_view piece;
            if (store.FindView(token, &piece)) sentence += piece;
            // The end token comes inside the last sentence, so the text gathered with it is still
            // kept before the loop stops.
            if (KindOf(token) == kEOF) end = true;
        }
        if (!sentence.empty()) sentences.push_back(sentence);
        if (end) break;
    }
    return sentences;
}

using V = std::vector<std::u16string>;

// Closers after an end mark stay with it, as in 「はい。」, while blanks and blank lines open the next
// sentence. A single newline ends nothing, and leading blank lines stay with the first text.
TEST(JapaneseSentenceEndTest, EndMarksClosersShapesAndBlankLines) {
    const struct {
        std::u16string text;
        V sentences;
    } cases[] = {
        {u"今日は晴れ。明日は雨。", {u"今日は晴れ。", u"明日は雨。"}},
        {u"「はい。」と言った。", {u"「はい。」", u"と言った。"}},
        {u"彼は（笑） 帰った", {u"彼は（笑）", u" 帰った"}},
        {u"彼は（笑）帰った", {u"彼は（笑）帰った"}},
        {u"■概要", {u"■", u"概要"}},
        {u"A\nB。", {u"A\nB。"}},
        {u"A\n\nB。", {u"A", u"\n\nB。"}},
        {u"\n\n  猫。", {u"\n\n  猫。"}},
        {u"猫。 犬。", {u"猫。", u" 犬。"}},
        {u"猫．犬! 鳥｡『本』", {u"猫．犬! 鳥｡『本』"}},
        {u"終わりなし", {u"終わりなし"}},
        {u"", {}},
        {u"  ", {u"  "}},
    };
    for (const auto& c : cases) EXPECT_EQ(Sentences(c.text), c.sentences) << Utf16ToUtf8(c.text);
}

TEST(JapaneseSentenceEndTest, MarkedUpTextEndsAtDashesNotAtBlankLines) {
    EXPECT_EQ(Sentences(u"A\n\nB。", false), V{u"A\n\nB。"});
    EXPECT_EQ(Sentences(u"A - B", false), (V{u"A -", u" B"}));
    EXPECT_EQ(Sentences(u"A\n- B", false), (V{u"A\n-", u" B"}));
    EXPECT_EQ(Sentences(u"」\n 次", false), (V{u"」", u"\n 次"}));
}

TEST(JapaneseSentenceEndTest, LongTextIsCutWithoutLosingOrRepeatingCharacters) {
    std::u16string text;
    for (int i = 0; i < 3000; ++i) text += u"猫が寝る。";
    const V sentences = Sentences(text);
    ASSERT_EQ(sentences.size(), 3000u);
    std::u16string joined;
    for (const auto& s : sentences) joined += s;
    EXPECT_EQ(joined, text);
}

// Offset 5 is the length of the first sentence. Offset 9 lies beyond the two characters of the
// short text and gives an empty result, not an error.
TEST(JapaneseSentenceEndTest, SearchesSkipToTheirStartAndEndersHandOutSentences) {
    TokenIdCounter counter;
    TokenTextStore store;
    StringProducer source(u"猫が寝る。犬が走る。", &counter, &store);
    EXPECT_EQ(je::NextSentenceText(&source, 5, &counter, &store), u"犬が走る。");
    StringProducer shortSource(u"猫。", &counter, &store);
    EXPECT_EQ(je::NextSentenceText(&shortSource, 9, &counter, &store), u"");

    StringProducer text(u"猫。犬。", &counter, &store);
    je::JSentenceEnder ender(&text, &counter, &store);
    std::vector<unsigned> kinds;
    for (Token t = ender.GetNextToken(); KindOf(t) != kEOF; t = ender.GetNextToken())
        kinds.push_back(KindOf(t));
    EXPECT_EQ(kinds,
              (std::vector<unsigned>{kWord, kWord, kEndOfSentence, kWord, kWord, kEndOfSentence}));
}

// In "。」 x" the match covers mark, closer and blank, hence 3. After "」" two newlines count only
// with a blank behind them: 4 with it, 1 without. A mark at the edge of unfinished text needs
// more, since a closer may follow. EndIndexInMatch splits the match: 1 leaves the blank to the
// next sentence.
TEST(JapaneseSentenceEndTest, TheScannerTakesTheLongestMatch) {
    auto scan = [](std::u16string_view text, bool atEnd = true) {
        return je::ScanEOS(text, atEnd, true);
    };
    EXPECT_EQ(scan(u"。」 x").length, 3u);
    EXPECT_TRUE(scan(u"。」 x").ends);
    EXPECT_EQ(scan(u"」\n\n x").length, 4u);
    EXPECT_EQ(scan(u"」\n\nx").length, 1u);
    EXPECT_FALSE(scan(u"」\n\nx").ends);
    EXPECT_TRUE(scan(u"。", false).needsMore);
    EXPECT_EQ(je::EndIndexInMatch(u"」 "), 1u);
    EXPECT_EQ(je::EndIndexInMatch(u"\n\n"), 0u);
}

}  // namespace

namespace {

// Each pass reads a new source from the beginning and skips to start. Adding the sentence's size
// works only because references come back as written: "猫&amp;犬。" must advance by 8 characters, not
// by 4.
std::vector<std::u16string> HTMLSentences(const std::u16string& text) {
    std::vector<std::u16string> sentences;
    std::uint64_t start = 0;
    for (int guard = 0; guard < 100; ++guard) {
        StringProducer source(text);
        const std::u16string sentence = je::NextSentenceTextInHTML(&source, start, nullptr);
        if (sentence.empty()) break;
        sentences.push_back(sentence);
        start += sentence.size();
    }
    return sentences;
}

TEST(JapaneseSentenceEndTest, HTMLSentencesKeepTheirMarkupAndEndAtBreakingTags) {
    using V = std::vector<std::u16string>;
    // A breaking tag ends the sentence before it; what follows the last text is a piece of
    // its own, so that every character of the text is in some sentence.
    EXPECT_EQ(HTMLSentences(u"<p>猫が寝る。犬が走る。</p>"),
              (V{u"<p>猫が寝る。", u"犬が走る。", u"</p>"}));
    EXPECT_EQ(HTMLSentences(u"A\n\nB。"), V{u"A\n\nB。"});
    EXPECT_EQ(HTMLSentences(u"<p>猫</p><p>犬</p>"), (V{u"<p>猫", u"</p><p>犬", u"</p>"}));
    EXPECT_EQ(HTMLSentences(u"<b>猫</b>が寝る。"), V{u"<b>猫</b>が寝る。"});
    EXPECT_EQ(HTMLSentences(u"猫&amp;犬。"), V{u"猫&amp;犬。"});
}

}  // namespace
