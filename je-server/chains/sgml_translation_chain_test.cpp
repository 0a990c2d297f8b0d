/*
 * Runs short Japanese documents in HTML and in a small SGML type through the translation chain and
 * compares the English, the tags, the word alignment and the character counts with known results.
 * The fixture builds a fresh source, sink and helper for each run, while settings and the error
 * log last for a whole test. Other tests count engine calls, continue a document from its second
 * half, ask for alternatives and cancel from inside the sink. One test drives the translation
 * filter alone with made-up word ranges.
 */
#include "je-server/chains/sgml_translation_chain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/markup/markup_detector_chains.h"
#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/pipeline/string_producer.h"
#include "framework/sgml_catalog_prefs.h"
#include "je-server/chains/chains_test_support.h"
#include "je-server/chains/src_helper_string.h"

namespace {

using chains_testing::ChainTest;

std::u16string Joined(const std::vector<WrittenSentence>& sentences) {
    std::u16string text;
    for (const WrittenSentence& s : sentences) text += s.output;
    return text;
}

// The tags of a text in their order.
std::vector<std::u16string> Tags(std::u16string_view text) {
    std::vector<std::u16string> tags;
    for (std::size_t at = text.find(u'<'); at != std::u16string_view::npos;
         at = text.find(u'<', at + 1)) {
        const std::size_t end = text.find(u'>', at);
        if (end == std::u16string_view::npos) break;
        tags.emplace_back(text.substr(at, end + 1 - at));
    }
    return tags;
}

bool HasJapanese(std::u16string_view text) {
    for (char16_t c : text)
        if (c >= 0x3000) return true;
    return false;
}

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Each English letter outside the tags lies in a target word, and every word's ranges stay
// inside its sentence.
void ExpectAlignedWords(const WrittenSentence& s) {
    std::vector<bool> covered(s.output.size(), false);
    // Target ranges count from the start of the sentence's output, tags included. The two asserts
    // come before the loop because covered[i] would otherwise be indexed outside the text. An
    // assert that fails leaves this function but not the test that called it.
    for (const WordArrayRecord& w : s.target) {
        ASSERT_GE(w.start, 0);
        ASSERT_LE(static_cast<std::size_t>(w.start + w.length), s.output.size());
        for (int i = w.start; i < w.start + w.length; ++i) covered[i] = true;
    }
    for (const WordArrayRecord& w : s.source) {
        ASSERT_GE(w.start, 0);
        ASSERT_LE(w.start + w.length, s.consumed);
    }
    EXPECT_EQ(s.source.size(), s.target.size());
    bool inTag = false;
    for (std::size_t i = 0; i < s.output.size(); ++i) {
        // The opening bracket sets the flag before the letter check and the closing one clears it
        // after, so tag names and attribute text need no word. Around a bold "sleeps" the letter b
        // of the tag is skipped, while the word itself must be covered.
        if (s.output[i] == u'<') inTag = true;
        if (!inTag && IsLetter(s.output[i])) {
            EXPECT_TRUE(covered[i]) << i;
        }
        if (s.output[i] == u'>') inTag = false;
    }
}

class DocumentChainTest : public ChainTest {
  protected:
    DocumentChainTest() { Set(u"HTML", u"1"); }

    // An SGML document type whose scheme the user's catalog names.
    void UseSGML() {
        const std::filesystem::path scheme = env_.Root() / "manual.scheme";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a run can read it.
        std::ofstream(scheme) << "<ZENTROVIASGML VERSION=0.0>\n"
                                 "<TRANSLATEATTRIBUTES> LABEL </TRANSLATEATTRIBUTES>\n"
                                 "<TAG NAME=MANUAL BREAKING>\n<TAG NAME=PARA BREAKING>\n"
                                 "<TAG NAME=EM>\n<TAG NAME=CODE DONTTRANSLATE>\n";
        SGMLCatalogPrefFile catalog;
        catalog.WriteString("DocTypes0", "-//Test//DTD Manual//EN");
        catalog.WriteString("FilePath0", scheme.string().c_str());
        Set(u"HTML", u"0");
        Set(u"SGML", u"1");
        Set(u"SGMLPublicDocTypeID", u"-//Test//DTD Manual//EN");
    }

    // An empty state starts a document from its beginning, a filled one continues inside markup
    // that is already open. Errors go to log_, which a test can look at afterwards.
    std::vector<WrittenSentence> TranslateFancy(const std::u16string& text,
                                                std::vector<std::u16string> state = {},
                                                IUnknown* progress = nullptr) {
        auto source = make_com<SrcHelper_String>(text);
        auto sink = make_com<FancySink>();
        je::HalvornSGMLTranslationChainHelper helper(
            static_cast<ITranslationSource*>(source.get()), Style(),
            static_cast<IFancyTranslationSink*>(sink.get()), progress, std::move(state),
            static_cast<ITranslationError*>(log_.get()));
        helper.Run();
        return sink->sentences;
    }
    std::u16string TranslatePlain(const std::u16string& text) {
        auto source = make_com<SrcHelper_String>(text);
        auto sink = make_com<TextSink>();
        je::HalvornSGMLTranslationChainHelper helper(
            static_cast<ITranslationSource*>(source.get()), Style(),
            static_cast<ITranslationSink*>(sink.get()), nullptr, {}, nullptr);
        helper.Run();
        std::u16string joined;
        for (const std::u16string& s : sink->sentences) joined += s;
        return joined;
    }
    std::vector<WrittenSentence> Alternatives(const std::u16string& text, int maxAlternates) {
        auto source = make_com<SrcHelper_String>(text);
        auto sink = make_com<FancySink>();
        je::HalvornSGMLAltTranslationChainHelper helper(
            static_cast<ITranslationSource*>(source.get()), Style(),
            static_cast<IFancyTranslationSink*>(sink.get()), nullptr, {}, nullptr, 3, 1,
            maxAlternates);
        helper.Run();
        return sink->sentences;
    }
    // The sentences with text of a run.
    static std::vector<std::u16string> Texts(const std::vector<WrittenSentence>& sentences) {
        std::vector<std::u16string> texts;
        for (const WrittenSentence& s : sentences)
            if (!s.source.empty()) texts.push_back(s.output);
        return texts;
    }

    // googletest builds a new fixture for each test, so the reports start empty, but they add up
    // over the TranslateFancy calls of one test.
    ComPtr<RecordingErrorLog> log_ = make_com<RecordingErrorLog>();
};

struct Document {
    // True switches to the scheme of UseSGML before this row runs. The loop never switches back,
    // so such rows have to stand after the HTML ones.
    bool sgml;
    std::u16string input;
    std::u16string english;  // the whole output
};

TEST_F(DocumentChainTest, DocumentsComeOutEnglishWithTheirMarkupAndAlignment) {
    const Document documents[] = {
        {false, u"<p>猫が寝る。犬が走る。</p>", u"<p>The cat sleeps. The dog runs.</p>"},
        {false, u"<p>猫が<b>寝る。</b>犬が走る。\n私</p>",
         u"<p>The cat<b> sleeps.</b> The dog runs.\nI</p>"},
        {false,
         u"<html><head><title>本</title></head><body><p>今日は<b>晴れ</b>。</p>\n"
         u"<p>私は本を読む。</p></body></html>\n",
         u"<html><head><title>The book</title></head><body><p>Today<b> it is sunny</b>.</p>\n"
         u"<p>I the book reads.</p></body></html>\n"},
        {false, u"<ul><li>猫<li>犬</ul>", u"<ul><li>The cat<li>The dog</ul>"},
        {false,
         u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
         u"</head><body><p>猫が寝る。</p></body></html>",
         u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
         u"</head><body><p>The cat sleeps.</p></body></html>"},
        {false, u"<p>明日は雨。<br>猫が寝る</p>\n\n",
         u"<p>Tomorrow it rains.<br>The cat sleeps</p>\n\n"},
        {true, u"<manual><para>猫が<em>寝る</em>。</para><para>犬が走る。</para></manual>",
         u"<manual><para>The cat<em> sleeps</em>.</para><para>The dog runs.</para></manual>"},
    };
    for (const Document& d : documents) {
        SCOPED_TRACE(std::string(d.input.begin(), d.input.end()));
        if (d.sgml) UseSGML();
        const std::vector<WrittenSentence> sentences = TranslateFancy(d.input);
        const std::u16string output = Joined(sentences);
        EXPECT_EQ(output, d.english);
        EXPECT_EQ(Tags(output), Tags(d.input));
        EXPECT_FALSE(HasJapanese(output));
        // Each piece says how many input characters it used up. For the first document the sum has
        // to be 17: 3 for the opening tag, 5 for each of the two sentences with its full stop, and
        // 4 for the closing tag.
        std::int64_t consumed = 0;
        for (const WrittenSentence& s : sentences) {
            ExpectAlignedWords(s);
            // Nothing is written that holds nothing.
            EXPECT_FALSE(s.output.empty() && s.consumed == 0);
            consumed += s.consumed;
        }
        // Every character of the input is counted once, the markup after the last sentence too.
        EXPECT_EQ(consumed, static_cast<std::int64_t>(d.input.size()));
        // A sink without alignment gets the same text.
        EXPECT_EQ(TranslatePlain(d.input), output);
    }
    EXPECT_TRUE(log_->reports.empty());
}

TEST_F(DocumentChainTest, AttributesMarkedForTranslationGoThroughTheEngine) {
    EXPECT_EQ(Joined(TranslateFancy(u"<p title=\"猫\">犬</p>")),
              u"<p title=\"The cat\">The dog</p>");
    // From here LABEL is translated because the scheme file lists it under TRANSLATEATTRIBUTES,
    // and the text in CODE keeps its Japanese because that tag is marked DONTTRANSLATE.
    UseSGML();
    EXPECT_EQ(Joined(TranslateFancy(u"<para label='本'>私</para><code>猫</code>")),
              u"<para label='The book'>I</para><code>猫</code>");
}

TEST_F(DocumentChainTest, MarkupAloneMakesNoEngineCall) {
    const int before = count_("mt_exc_trans");
    EXPECT_TRUE(TranslateFancy(u"").empty());
    EXPECT_EQ(Joined(TranslateFancy(u"<html><body>\n<p> </p></body></html>")),
              u"<html><body>\n<p> </p></body></html>");
    EXPECT_EQ(count_("mt_exc_trans"), before);
}

TEST_F(DocumentChainTest, ASchemeTheCatalogDoesNotListLoadsNothingAndTheRunGoesOn) {
    UseSGML();
    Set(u"SGMLPublicDocTypeID", u"-//Nobody//DTD None//EN");
    EXPECT_FALSE(HasJapanese(Joined(TranslateFancy(u"<para>猫が寝る。</para>"))));
    // "HTML" wins over "SGML": the built-in scheme knows that BR breaks.
    Set(u"HTML", u"1");
    // SGML is still on and its identifier still unlisted, and the text has no full stop to cut at,
    // so the two sentences have to come from the break tag.
    EXPECT_EQ(Texts(TranslateFancy(u"猫が寝る<br>犬が走る")).size(), 2u);
}

TEST_F(DocumentChainTest, ASourceOfWholeSentencesIsNotCutAgain) {
    auto source = make_com<SentenceSource>(std::vector<SentenceSource::Read>{
        {u"<p>猫が寝る", {}, {}, {}}, {u"。</p>", {}, {}, {}}, {u"<p>犬が走る。</p>", {}, {}, {}}});
    auto sink = make_com<FancySink>();
    const int cuts = count_("mt_get_src_sent");
    je::HalvornSGMLTranslationChainHelper helper(
        static_cast<ITranslationSource*>(source.get()), Style(),
        static_cast<IFancyTranslationSink*>(sink.get()), nullptr, {}, nullptr);
    helper.Run();
    EXPECT_EQ(count_("mt_get_src_sent"), cuts);
    // Each read is one sentence: the first is cut before its end mark, which is one of its own.
    EXPECT_EQ(Texts(sink->sentences), (std::vector<std::u16string>{u"<p>The cat sleeps", u".</p>",
                                                                   u" <p>The dog runs.</p>"}));
}

TEST_F(DocumentChainTest, ProgressCountsTheClientsCharacters) {
    auto progress = make_com<Progress>(0.0f);
    const std::u16string page = u"<p>猫が寝る。</p>\r\n<p>犬が走る。</p>\r\n";
    TranslateFancy(page, {}, static_cast<ISimpleTranslationProgress*>(progress.get()));
    ASSERT_FALSE(progress->notes.empty());
    EXPECT_TRUE(std::is_sorted(progress->notes.begin(), progress->notes.end()));
    // The last note has to be 28: each of the two lines has 7 characters of tags, 5 of text and 2
    // of line end. Tags and both characters of the CR LF count, not just the translated text.
    EXPECT_EQ(progress->notes.back(), static_cast<LONG>(page.size()));
}

TEST_F(DocumentChainTest, ADocumentCutAtASentenceEndContinuesFromItsState) {
    const std::u16string first = u"<html><body><p>猫が寝る。";
    const std::u16string second = u"犬が<b>走る</b>。</p><p>私は本を読む。</p></body></html>";
    StringProducer characters(first);
    // Reading the first half yields the markup still open at its end: HTML, BODY and P. The second
    // half closes these tags without opening them, so it has to be given this state.
    const std::vector<std::u16string> state = NextHTMLState(&characters, nullptr, {});
    EXPECT_EQ(state, (std::vector<std::u16string>{u"<html>", u"<body>", u"<p>", u""}));
    const std::u16string whole = Joined(TranslateFancy(first + second));
    EXPECT_EQ(Joined(TranslateFancy(first)) + Joined(TranslateFancy(second, state)), whole);
}

TEST_F(DocumentChainTest, AlternativesOfTheFirstSentenceOnlyAtMostAsManyAsAsked) {
    const std::u16string page = u"<p>猫が寝る。犬が走る。</p>";
    // The stand-in engine has one further translation of each sentence.
    const struct {
        // The limit counts the main translation too: 1 gives that one alone, 2 adds the one
        // further translation, 3 and 10 find no more to add, and 0 gives nothing.
        int maxAlternates;
        std::size_t expected;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {10, 2}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxAlternates);
        const std::vector<std::u16string> texts = Texts(Alternatives(page, c.maxAlternates));
        EXPECT_EQ(texts.size(), c.expected);
        // Each starts from the same open markup.
        for (const std::u16string& text : texts) EXPECT_EQ(text, u"<p>The cat sleeps.");
    }
    // Markup alone has nothing to hand out: the run ends.
    EXPECT_TRUE(Texts(Alternatives(u"<p></p>", 3)).empty());
    EXPECT_TRUE(Alternatives(u"", 3).empty());
}

// A translation stage with a translation of its own, to give ranges no engine gives.
class CannedTranslationFilter final : public je::SGMLTranslationFilter {
  public:
    CannedTranslationFilter(SGMLMarkupTags* tags, je::SentenceWordLinks* links, std::u16string text,
                            SharedWordEntries entries)
        : SGMLTranslationFilter(tags, links, nullptr, nullptr),
          text_(std::move(text)),
          entries_(std::move(entries)) {}

  protected:
    // Ignores the sentence and reports the given text and word entries as a successful
    // translation, so the base class has to cope with whatever ranges the test made up.
    bool Translate(const je::CollectedSentence&, std::u16string& translated,
                   SharedWordEntries& wordEntries) override {
        translated = text_;
        wordEntries = entries_;
        return true;
    }

  private:
    std::u16string text_;
    SharedWordEntries entries_;
};

SharedWordEntry Entry(std::vector<WordRange> source, std::vector<WordRange> target) {
    SharedWordEntry entry;
    entry.sourceRanges = std::move(source);
    entry.targetRanges = std::move(target);
    return entry;
}

TEST(SGMLTranslationFilter, EachCharacterOfTheTranslationIsWrittenOnce) {
    const struct {
        // A range is a start and a length. In the second row the words cover characters 0 to 4 and
        // 3 to 7, so 3 and 4 are claimed twice but written once. In the fourth, 8 with length 50
        // is cut to the last two characters; the other word's source range, -3 with length 2, lies
        // wholly before the text, so one link is left. A word with no source range makes no link.
        std::u16string source, english;
        SharedWordEntries entries;
        // The number of word links expected for the sentence. In "The cat. " with a word over
        // characters 0 to 6, the full stop at 7 is free and pairs with the free Japanese mark,
        // which makes 2. When the word takes both source characters, no mark is free and it stays
        // at 1.
        std::size_t links;
    } cases[] = {
        {u"猫が寝る", u"abcdefghij", {}, 0},
        {u"猫が寝る", u"abcdefghij", {Entry({{0, 1}}, {{0, 5}}), Entry({{1, 1}}, {{3, 5}})}, 2},
        {u"猫が寝る",
         u"abcdefghij",
         {Entry({{0, 2}}, {{2, 8}}), Entry({{2, 1}}, {{0, 4}}), Entry({{3, 1}}, {{4, 2}})},
         3},
        // Ranges outside the texts are cut to them.
        {u"猫が寝る", u"abcdefghij", {Entry({{0, 1}}, {{8, 50}}), Entry({{-3, 2}}, {{-2, 3}})}, 1},
        {u"猫が寝る", u"abcdefghij", {Entry({}, {{1, 2}})}, 0},
        // The end mark no word took goes with the Japanese one.
        {u"猫。", u"The cat. ", {Entry({{0, 1}}, {{0, 7}})}, 2},
        {u"猫。", u"The cat. ", {Entry({{0, 2}}, {{0, 7}})}, 1},
    };
    for (const auto& c : cases) {
        TokenIdCounter counter;
        TokenTextStore store;
        SGMLMarkupTags tags;
        je::SentenceWordLinks links;
        // Source and filter share one counter and one store, so ids given out by either do not
        // collide and the loop below can look up the text of both in one place.
        StringProducer source(c.source, &counter, &store);
        CannedTranslationFilter filter(&tags, &links, c.english, c.entries);
        filter.SetSource(&source);
        filter.SetTokenIdCounter(&counter);
        filter.SetTokenTextStore(&store);
        std::u16string written;
        Token t;
        while (KindOf(t = filter.GetNextToken()) != kEOF) {
            std::u16string_view text;
            if (store.FindView(t, &text)) written += text;
        }
        EXPECT_EQ(written, c.english);
        // There is one entry per sentence, even when that entry has no word links. This is an
        // assert because the next line dereferences begin().
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links.begin()->second.size(), c.links);
    }
}

TEST_F(DocumentChainTest, CancelingAtAnyPointLeavesTheRun) {
    std::u16string page = u"<html><body>";
    for (int i = 0; i < 30; ++i) page += u"<p>猫が寝る。</p>";
    page += u"</body></html>";
    std::mt19937 random(92);
    for (int run = 0; run < 20; ++run) {
        const int after = std::uniform_int_distribution<int>(0, 40)(random);
        // Cancels from its sink after that many sentences.
        class CancelingSink : public NoDispatchObject<ITranslationSink> {
          public:
            CancelingSink(int after) : after_(after) {}
            HRESULT WriteCharacters(BSTR) override {
                // Counts down before comparing: a start of 3 cancels during the third write, and a
                // start of 0 goes to -1 and so does not cancel. The call returns S_OK all the
                // same, so the exception the test waits for comes from Terminate and not from a
                // failed write.
                if (--after_ == 0) helper->Terminate();
                return S_OK;
            }
            je::SGMLTranslationChainHelper* helper = nullptr;

          private:
            int after_;
        };
        auto source = make_com<SrcHelper_String>(page);
        auto sink = make_com<CancelingSink>(after);
        je::HalvornSGMLTranslationChainHelper helper(
            static_cast<ITranslationSource*>(source.get()), Style(),
            static_cast<ITranslationSink*>(sink.get()), nullptr, {}, nullptr);
        // The sink has to exist before the helper that writes to it, so the pointer back is set
        // here, before Run makes the first write.
        sink->helper = &helper;
        if (after == 0 || after > 92) {
            EXPECT_NO_THROW(helper.Run());
        } else {
            EXPECT_THROW(helper.Run(), UserCanceledException) << after;
        }
    }
}

}  // namespace
