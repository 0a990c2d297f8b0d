// HTML and SGML documents through the engine object: started translations, alternatives and
// the context between the pieces of a document, in this process and from another one.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/server/engine_registration.h"
#include "engine-server/server/translation_context.h"
#include "framework/sgml_catalog_prefs.h"
#include "framework/translation_engine_remoting.h"
#include "je-server/chains/src_helper_string.h"
#include "je-server/server/je_engine_identity.h"
#include "je-server/server/server_test_support.h"
#include "je-server/server/translation_engine.h"
#include "platform/com/activation.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/win32/codepage.h"

namespace {

using server_testing::ServerTest;
using server_testing::WaitingProgress;

// Markup is written to the sink as output too, so joining every entry gives the whole document.
std::u16string Joined(const std::vector<WrittenSentence>& sentences) {
    std::u16string text;
    for (const WrittenSentence& s : sentences) text += s.output;
    return text;
}

std::size_t WordCount(const std::vector<WrittenSentence>& sentences) {
    std::size_t words = 0;
    for (const WrittenSentence& s : sentences) words += s.target.size();
    return words;
}

// Runs one started translation to its end; the sink's sentences.
std::vector<WrittenSentence> Started(ITranslationEngine3* engine, const std::u16string& text,
                                     IDispatch* context = nullptr) {
    auto source = make_com<SrcHelper_String>(text);
    auto sink = make_com<FancySink>();
    auto progress = make_com<WaitingProgress>();
    ComPtr<IDispatch> job;
    EXPECT_EQ(engine->StartTranslation(static_cast<ITranslationSource*>(source.get()),
                                       static_cast<IFancyTranslationSink*>(sink.get()),
                                       progress.get(), context, job.put()),
              S_OK);
    LONG success = 0;
    // The translation runs on after StartTranslation returns, so the sink may be read only once
    // the progress object has been told of the end.
    EXPECT_TRUE(progress->WaitDone(&success));
    EXPECT_EQ(success, 1);
    return sink->sentences;
}

// Has the engine read the text as the start of a document, or as going on from initial, and
// returns the strings that describe where it stopped.
std::vector<std::u16string> Context(ITranslationContextProducer* engine, const std::u16string& text,
                                    IDispatch* initial = nullptr) {
    auto source = make_com<SrcHelper_String>(text);
    ComPtr<IDispatch> context;
    EXPECT_EQ(engine->BuildContext(initial, static_cast<ITranslationSource*>(source.get()),
                                   context.put()),
              S_OK);
    return ReadContextStrings(context.get());
}

// The engine runs in this process. Its error interface and preferences are set up before each
// test, and tests go on changing the preferences through prefs_ without giving them back to the
// engine.
class JEDocumentTranslation : public ServerTest {
  protected:
    JEDocumentTranslation() {
        engine_->put_ErrorInterface(log_.get());
        engine_->get_Preferences(prefs_.put());
        TranslationPreferencesRef(prefs_.get()).SetPreference(u"HTML", u"1");
    }
    // The alternatives' sentences with words.
    std::vector<std::u16string> Alternates(const std::u16string& text, UINT maxAlternates) {
        auto source = make_com<SrcHelper_String>(text);
        auto sink = make_com<FancySink>();
        EXPECT_EQ(engine_->GenerateAlternates(static_cast<ITranslationSource*>(source.get()),
                                              static_cast<IFancyTranslationSink*>(sink.get()),
                                              nullptr, maxAlternates, 0, 0, nullptr),
                  S_OK);
        std::vector<std::u16string> texts;
        // Pieces without target words, such as bare markup, are left out so that the size counts
        // alternatives only.
        for (const WrittenSentence& s : sink->sentences)
            if (!s.target.empty()) texts.push_back(s.output);
        return texts;
    }

    ComPtr<je::TranslationEngine> engine_ = make_com<je::TranslationEngine>();
    ComPtr<RecordingErrorLog> log_ = make_com<RecordingErrorLog>();
    ComPtr<IDispatch> prefs_;
};

TEST_F(JEDocumentTranslation, StartedPagesKeepTheirMarkup) {
    const std::vector<WrittenSentence> page = Started(
        engine_.get(), u"<html><body><p>猫が寝る。</p><p title=\"犬\">私</p></body></html>");
    // The title attribute is translated as well as the text between the tags.
    EXPECT_EQ(Joined(page),
              u"<html><body><p>The cat sleeps.</p><p title=\"The dog\">I</p></body></html>");
    // The first paragraph gives three and the second one; the word in the title attribute is not
    // counted.
    EXPECT_EQ(WordCount(page), 4u);  // the end mark too
    EXPECT_TRUE(log_->reports.empty());
}

TEST_F(JEDocumentTranslation, APieceAndItsContextGiveTheWholeDocument) {
    // The cut falls inside the bold text, so the second piece closes tags it never opened and
    // needs the context of the first.
    const std::u16string first = u"<html><body><p>猫が<b>寝る。";
    const std::u16string second = u"犬が走る。</b></p></body></html>";
    const std::vector<std::u16string> open = Context(engine_.get(), first);
    // The tags still open, outermost first, then an empty last string.
    EXPECT_EQ(open, (std::vector<std::u16string>{u"<html>", u"<body>", u"<p>", u"<b>", u""}));
    auto context = make_com<TranslationContext>(open);
    // Two translations joined must equal one translation of the joined text.
    EXPECT_EQ(Joined(Started(engine_.get(), first)) +
                  Joined(Started(engine_.get(), second,
                                 static_cast<IStringArrayTranslationContext*>(context.get()))),
              Joined(Started(engine_.get(), first + second)));
    // The context of the second piece goes on from the first's.
    EXPECT_EQ(
        Context(engine_.get(), second, static_cast<IStringArrayTranslationContext*>(context.get())),
        std::vector<std::u16string>{u""});
}

TEST_F(JEDocumentTranslation, AlternativesEndAtWhatWasAskedOrWhatTheEngineHas) {
    const std::u16string page = u"<p>猫が寝る。犬が走る。</p>";
    // Asking for 50 gives no more than asking for 2, and a page without words gives none; neither
    // counts as an error.
    EXPECT_EQ(Alternates(page, 2).size(), 2u);
    EXPECT_EQ(Alternates(page, 50).size(), 2u);
    EXPECT_TRUE(Alternates(u"<p></p>", 3).empty());
    EXPECT_TRUE(Alternates(u"", 3).empty());
    EXPECT_TRUE(log_->reports.empty());
}

TEST_F(JEDocumentTranslation, MarkupWarningsOfAlternativesGoToTheCallersErrorObjectOrTheEngines) {
    // The catalog names a scheme file that this test never creates, which is what draws the
    // warning.
    SGMLCatalogPrefFile catalog;
    catalog.WriteString("DocTypes0", "-//Test//DTD Gone//EN");
    catalog.WriteString("FilePath0", (env_.Root() / "gone.scheme").string().c_str());
    TranslationPreferencesRef style(prefs_.get());
    // HTML is turned off because the fixture turned it on; the document type id matches the
    // catalog entry above.
    style.SetPreference(u"HTML", u"0");
    style.SetPreference(u"SGML", u"1");
    style.SetPreference(u"SGMLPublicDocTypeID", u"-//Test//DTD Gone//EN");
    auto callers = make_com<RecordingErrorLog>();
    // In the first pass the caller's object gets the report. In the second null is given, and the
    // report goes to the engine's own log. That makes one in each at the end.
    for (ITranslationError* errors : {static_cast<ITranslationError*>(callers.get()),
                                      static_cast<ITranslationError*>(nullptr)}) {
        auto source = make_com<SrcHelper_String>(u"<para>猫が寝る。</para>");
        auto sink = make_com<FancySink>();
        EXPECT_EQ(engine_->GenerateAlternates(static_cast<ITranslationSource*>(source.get()),
                                              static_cast<IFancyTranslationSink*>(sink.get()),
                                              nullptr, 2, 0, 0, errors),
                  S_OK);
        EXPECT_FALSE(sink->sentences.empty());
    }
    EXPECT_EQ(callers->reports.size(), 1u);
    EXPECT_EQ(log_->reports.size(), 1u);
}

// Starts the same page 200 times and stops each run after a random wait, so that Terminate may
// land before, during or after the work. Whatever the moment, the end must be announced exactly
// once.
TEST_F(JEDocumentTranslation, TerminateAtAnyPointEndsAPageCleanly) {
    std::u16string page = u"<html><body>";
    for (int i = 0; i < 20; ++i) page += u"<p>猫が寝る。犬が走る。</p>";
    page += u"</body></html>";
    // The fixed seed repeats the same waits each time the test runs, though thread timing still
    // varies.
    std::mt19937 random(93);
    std::uniform_int_distribution<int> delay(0, 3000);
    for (int run = 0; run < 200; ++run) {
        // Source, sink and progress are new for each run, so DoneCount covers this run alone.
        auto source = make_com<SrcHelper_String>(page);
        auto sink = make_com<TextSink>();
        auto progress = make_com<WaitingProgress>();
        ComPtr<IDispatch> job;
        ASSERT_EQ(engine_->StartTranslation(static_cast<ITranslationSource*>(source.get()),
                                            static_cast<ITranslationSink*>(sink.get()),
                                            progress.get(), nullptr, job.put()),
                  S_OK);
        auto background = job.As<IBackgroundTranslation2>();
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        background->Terminate();
        ASSERT_TRUE(progress->WaitDone()) << run;
        EXPECT_EQ(progress->DoneCount(), 1);
    }
    // A stopped run may leave a report or none, but any report must carry code 7.
    for (const Report& report : log_->reports) EXPECT_EQ(report.code, 7);
}

using JEDocumentLocalServer = ServerTest;

// Repeats the page, context and manual checks with the engine in a program of its own, so that the
// source, sink, progress and preferences objects are called across processes.
TEST_F(JEDocumentLocalServer, AnotherProcessTranslatesPagesAndManuals) {
    auto log = make_com<RecordingErrorLog>();
    ComPtr<ITranslationEngine3> engine;
    ASSERT_NO_FATAL_FAILURE(
        server_testing::CreateEngineInServerProgram(ZT_JE_ENGINE_PROGRAM, log.get(), engine));
    // The client's own style, read by the server across the bus.
    ComPtr<IDispatch> style;
    ASSERT_EQ(engine->GetDefaultPreferences(style.put()), S_OK);
    TranslationPreferencesRef(style.get()).SetPreference(u"HTML", u"1");
    // Given once: the later switch from HTML to SGML changes this same style object and needs no
    // second put.
    ASSERT_EQ(engine->put_Preferences(style.get()), S_OK);

    // In the second page the list items stay unclosed in the output, as in the input, and the
    // title and the two items give one word each.
    const struct {
        std::u16string input, output;
        std::size_t words;
    } pages[] = {
        {u"<p>猫が寝る。</p>\n", u"<p>The cat sleeps.</p>\n", 3},
        {u"<html><head><title>本</title></head><body><ul><li>犬<li>私</ul></body></html>",
         u"<html><head><title>The book</title></head><body><ul><li>The dog<li>I</ul></body></html>",
         3},
    };
    for (const auto& page : pages) {
        const std::vector<WrittenSentence> sentences = Started(engine.get(), page.input);
        EXPECT_EQ(Joined(sentences), page.output);
        EXPECT_EQ(WordCount(sentences), page.words);
    }
    auto context = engine.As<ITranslationContextProducer>();
    ASSERT_TRUE(context);
    EXPECT_EQ(Context(context.get(), u"<p>猫が<b>寝る。"),
              (std::vector<std::u16string>{u"<p>", u"<b>", u""}));

    // A manual without a scheme in the catalog: its tags pass as text, its words are English.
    TranslationPreferencesRef(style.get()).SetPreference(u"HTML", u"0");
    TranslationPreferencesRef(style.get()).SetPreference(u"SGML", u"1");
    const std::u16string manual = Joined(Started(engine.get(), u"<para>猫が寝る。</para>"));
    EXPECT_NE(manual.find(u"The cat sleeps."), std::u16string::npos);
    EXPECT_TRUE(log->reports.empty());
    // Lets go of this reference while style and log are still alive; left to the end of the scope,
    // style would be destroyed before it.
    engine.reset();
}

}  // namespace
