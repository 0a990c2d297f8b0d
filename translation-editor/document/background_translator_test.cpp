/*
 * Tests the background translator against an engine whose answers are small scripts. Start leads
 * the worker to ScriptedEngine::StartTranslation, which runs the script on a further thread; the
 * script reads the source, writes a translation and reports the end through the interfaces it was
 * handed. Meanwhile the test thread pumps through the fake host until the translator is finished,
 * then compares state, text and entries. What the script stored in its Request is read only after
 * Seen has joined that thread. The fixture has the same name as the class under test, hence the
 * leading :: before the real one.
 */
#include "translation-editor/document/background_translator.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

#include "framework/document-model/alignment_arrays.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/marshal.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/com/safearray.h"
#include "platform/win32/sync.h"
#include "translation-editor/document/background_test_support.h"

namespace translator_test {

// What the engine was handed, and the three client objects to call back through.
struct Request {
    // The engine clears these three when the script returns; after Seen, the text and settings
    // below are what is left to look at.
    ComPtr<IDispatch> source, sink, progress;
    std::u16string readText;
    std::vector<POSSettingEntry> readSettings;
};

using Script = std::function<void(Request&)>;

// Anything but an array of VT_UI4 gives an empty list instead of a failure, so a read that hands
// out no arrays can pass through here.
std::vector<std::uint32_t> UIntArray(const VARIANT& v) {
    std::vector<std::uint32_t> values;
    if (v.vt != (VT_ARRAY | VT_UI4)) return values;
    const auto* data = static_cast<const std::uint32_t*>(v.parray->pvData);
    values.assign(data, data + v.parray->rgsabound[0].cElements);
    return values;
}

// Takes the source and its part-of-speech settings in one call and keeps both in the Request. A
// failed ASSERT leaves just this function; the script that called it goes on with its next step.
void ReadSentence(Request& r) {
    ComPtr<IPOSSettingTranslationSource> source;
    ASSERT_EQ(r.source->QueryInterface(IID_IPOSSettingTranslationSource, source.put_void()), S_OK);
    BStr text;
    Variant starts, lengths, names;
    ASSERT_EQ(source->ReadSentence(text.put(), &starts, &lengths, &names), S_OK);
    r.readText = text.Str();
    auto s = UIntArray(starts), l = UIntArray(lengths);
    if (names.vt != (VT_ARRAY | VT_BSTR)) return;  // a read after the request ended
    auto* n = static_cast<BSTR*>(names.parray->pvData);
    // The shorter of starts and lengths bounds the loop. The positions count the text as the
    // engine sees it, with CR LF.
    for (std::size_t i = 0; i < s.size() && i < l.size(); ++i)
        r.readSettings.push_back({static_cast<std::int32_t>(s[i]), static_cast<std::int32_t>(l[i]),
                                  std::u16string(bstr_view(n[i]))});
}

// Sends one translated sentence, its entries flattened into parallel arrays. The ranges must fit
// the CR LF form of source and target, since the translator maps them back itself. The 0 before
// the text is the consumed input length.
void WriteSentence(Request& r, std::u16string_view text, const SharedWordEntries& entries) {
    ComPtr<IFancyTranslationSink> sink;
    ASSERT_EQ(r.sink->QueryInterface(IID_IFancyTranslationSink, sink.put_void()), S_OK);
    AlignmentArrays a;
    SharedWordEntriesToSafeArrays(entries, &a);
    BStr out(text);
    ASSERT_EQ(
        sink->WriteSentence(a.entryDictIDs, a.entryDictWordLens, a.sourceStarts, a.sourceLengths,
                            a.sourcePartsOfSpeech, a.sourceEntries, a.targetStarts, a.targetLengths,
                            a.targetPartsOfSpeech, a.targetEntries, 0, out.get()),
        S_OK);
}

// TRUE reports a normal end, FALSE an abnormal one. A script that never gets here leaves the
// translator running until it is stopped.
void Done(Request& r, LONG normally) {
    ComPtr<ISimpleTranslationProgress> progress;
    ASSERT_EQ(r.progress->QueryInterface(IID_ISimpleTranslationProgress, progress.put_void()),
              S_OK);
    ASSERT_EQ(progress->Done(normally), S_OK);
}

// An engine that runs its script on a thread of its own, as a real one answers later.
class ScriptedEngine final : public NoDispatchObject<ITranslationEngine3, IAgileObject> {
  public:
    // A manual-reset event, at first not signalled: once the script has ended it stays set,
    // however often it is waited on.
    explicit ScriptedEngine(Script script)
        : script_(std::move(script)), ended_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~ScriptedEngine() override {
        // The join comes first, because the thread still uses the script, the request and the
        // event, and because destroying a joinable std::thread would end the program.
        if (thread_.joinable()) thread_.join();
        CloseHandle(ended_);
    }
    HRESULT get_TranslationEngineSpecification(IDispatch**) override { return E_NOTIMPL; }
    HRESULT ShallowClone(IDispatch**) override { return E_NOTIMPL; }
    HRESULT get_Preferences(IDispatch**) override { return E_NOTIMPL; }
    HRESULT put_Preferences(IDispatch*) override { return E_NOTIMPL; }
    HRESULT get_ErrorInterface(IDispatch**) override { return E_NOTIMPL; }
    HRESULT put_ErrorInterface(IDispatch*) override { return S_OK; }
    HRESULT GetDefaultPreferences(IDispatch**) override { return E_NOTIMPL; }
    HRESULT Translate(BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT TranslateOneSentence(BSTR, BSTR*) override { return E_NOTIMPL; }
    // Returns at once and leaves the answers to the script's thread. The pointers are stored
    // before that thread starts, so the script finds them set. One engine object serves one
    // request: assigning to a thread_ that is still joinable would end the program.
    HRESULT StartTranslation(IDispatch* source, IDispatch* sink, IDispatch* progress,
                             IDispatch* context, IDispatch** request) override {
        *request = nullptr;
        gotContext_ = context != nullptr;
        request_.source = source;
        request_.sink = sink;
        request_.progress = progress;
        thread_ = std::thread([this] {
            script_(request_);
            // Released before the event is set, so that the engine holds no client object any more
            // when Seen returns.
            request_.source = request_.sink = request_.progress = nullptr;
            SetEvent(ended_);
        });
        return S_OK;
    }
    // Serves the script's last calls into this apartment, then gives what it saw.
    const Request& Seen() {
        // The client objects live in the test thread's apartment, so the script's calls may need
        // this thread to dispatch them. CoWaitForMultipleHandles does that while it waits, where a
        // bare join could leave both threads waiting for each other. With no thread to join,
        // because none was started or an earlier call joined it, the request is returned directly.
        DWORD index = 0;
        if (thread_.joinable()) {
            EXPECT_EQ(CoWaitForMultipleHandles(0, 20000, 1, &ended_, &index), S_OK);
            thread_.join();
        }
        return request_;
    }

  private:
    Script script_;
    Request request_;
    std::thread thread_;
    HANDLE ended_;

  public:
    bool gotContext_ = false;
};

// Answers IDispatch but is no translation engine.
class NotAnEngine final : public NoDispatchObject<ITranslationSink, IAgileObject> {
  public:
    HRESULT WriteCharacters(BSTR) override { return S_OK; }
};

// Builds an entry with one range on each side, given as {start, length}.
SharedWordEntry Entry(WordRange source, WordRange target) {
    SharedWordEntry entry;
    entry.sourceRanges = {source};
    entry.targetRanges = {target};
    entry.SetDictID(7);
    return entry;
}

class BackgroundTranslator : public ::testing::Test {
  protected:
    // S_FALSE, the answer on a thread that is already initialised, passes too; it needs its
    // CoUninitialize just the same.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override {
        // A worker can outlive its translator, which is a local of the test body. The wait for the
        // app lock therefore comes before CoUninitialize, while this apartment can still serve the
        // worker's calls.
        EXPECT_TRUE(host->PumpUntilUnlocked());
        CoUninitialize();
    }
    ComPtr<ScriptedEngine> Engine(Script script) {
        return make_com<ScriptedEngine>(std::move(script));
    }
    // Pumps the fixture's own host, so the translator must have been built with that one. True
    // says that the worker ended, not that it succeeded.
    bool Run(::BackgroundTranslator& translator) {
        translator.Start();
        return host->PumpUntilFinished(translator);
    }

    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
};

TEST_F(BackgroundTranslator, LineBreaksReachTheEngineAsCRLFAndComeBackAsLF) {
    auto engine = Engine([](Request& r) {
        ReadSentence(r);
        // "ef" after two line breaks, and its translation "Z" after one.
        WriteSentence(r, u"XY\r\nZ", {Entry({8, 2}, {4, 1})});
        Done(r, TRUE);
    });
    ::BackgroundTranslator translator(engine.get(), host);
    // In the LF text "ef" starts at 6. Two line breaks precede it and each grows by one character,
    // so the engine must read 8. On the way back the source range {8, 2} becomes {6, 2} again, and
    // "Z" moves from 4 to 3 for the one break before it.
    translator.SetSource(u"ab\ncd\nef", {{6, 2, u"noun"}});
    ASSERT_TRUE(Run(translator));
    EXPECT_EQ(translator.GetState(), ::BackgroundTranslator::Finished);
    EXPECT_FALSE(translator.IsPartial());
    EXPECT_EQ(translator.GetTranslation(), u"XY\nZ");
    auto entries = translator.GetSharedWordEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].sourceRanges, (std::vector<WordRange>{{6, 2}}));
    EXPECT_EQ(entries[0].targetRanges, (std::vector<WordRange>{{3, 1}}));
    const Request& seen = engine->Seen();
    EXPECT_EQ(seen.readText, u"ab\r\ncd\r\nef");
    EXPECT_EQ(seen.readSettings, (std::vector<POSSettingEntry>{{8, 2, u"noun"}}));
    EXPECT_FALSE(engine->gotContext_);
    EXPECT_TRUE(host->Lines().empty());
}

// Each case pairs a script with the state, text, entry count and number of error lines it must
// lead to. The state and IsPartial are separate answers: an irregular end may still have delivered
// the whole sentence.
TEST_F(BackgroundTranslator, IrregularEngineAnswers) {
    struct Case {
        const char* name;
        Script script;
        int state;
        bool partial;
        std::u16string translation;
        std::size_t entries, lines;
    };
    const Case cases[] = {
        {"second sentence is ignored",
         [](Request& r) {
             ReadSentence(r);
             WriteSentence(r, u"one", {Entry({0, 1}, {0, 3})});
             // The first sentence stands, text and entries alike. The second costs one error line
             // and makes the end irregular, but not partial.
             WriteSentence(r, u"two", {});
             Done(r, TRUE);
         },
         ::BackgroundTranslator::FinishedIrregular, false, u"one", 1, 1},
        {"Done with FALSE keeps what arrived",
         [](Request& r) {
             ReadSentence(r);
             WriteSentence(r, u"half", {});
             // The text that arrived is kept, yet the sentence counts as partial and so still
             // needs a machine translation. No error line is written for this.
             Done(r, FALSE);
         },
         ::BackgroundTranslator::FinishedIrregular, true, u"half", 0, 0},
        {"characters after the sentence drop the entries",
         [](Request& r) {
             ReadSentence(r);
             WriteSentence(r, u"one", {Entry({0, 1}, {0, 3})});
             ComPtr<ITranslationSink> sink;
             ASSERT_EQ(r.sink->QueryInterface(IID_ITranslationSink, sink.put_void()), S_OK);
             // The characters are appended to the text. The entries described the sentence alone,
             // so none is left, while the end still counts as regular.
             ASSERT_EQ(sink->WriteCharacters(BStr(u" more").get()), S_OK);
             Done(r, TRUE);
         },
         ::BackgroundTranslator::Finished, false, u"one more", 0, 0},
        {"a second read gets nothing",
         [](Request& r) {
             ReadSentence(r);
             ComPtr<ITranslationSource> source;
             ASSERT_EQ(r.source->QueryInterface(IID_ITranslationSource, source.put_void()), S_OK);
             BStr again;
             // The source was handed out by the first read. The brackets make the empty answer
             // visible in the translation: "[]".
             ASSERT_EQ(source->ReadCharacters(again.put()), S_OK);
             ComPtr<ITranslationSink> sink;
             ASSERT_EQ(r.sink->QueryInterface(IID_ITranslationSink, sink.put_void()), S_OK);
             ASSERT_EQ(sink->WriteCharacters(BStr(u"[" + again.Str() + u"]").get()), S_OK);
             Done(r, TRUE);
         },
         ::BackgroundTranslator::Finished, false, u"[]", 0, 0},
        {"an entry without words is logged and kept",
         [](Request& r) {
             ReadSentence(r);
             SharedWordEntry empty;
             // Only the dictionary ID is set, with no range on either side; the entry must survive
             // the trip through the arrays.
             empty.SetDictID(3);
             WriteSentence(r, u"x", {empty});
             Done(r, TRUE);
         },
         ::BackgroundTranslator::Finished, false, u"x", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = Engine(c.script);
        // A host for each case keeps the count of error lines from adding up over the table.
        auto caseHost = std::make_shared<FakeHost>();
        ::BackgroundTranslator translator(engine.get(), caseHost);
        translator.SetSource(u"abc", {});
        translator.Start();
        ASSERT_TRUE(caseHost->PumpUntilFinished(translator));
        EXPECT_EQ(translator.GetState(), c.state);
        EXPECT_EQ(translator.IsPartial(), c.partial);
        EXPECT_EQ(translator.GetTranslation(), c.translation);
        EXPECT_EQ(translator.GetSharedWordEntries().size(), c.entries);
        EXPECT_EQ(caseHost->Lines().size(), c.lines);
        engine->Seen();
        // TearDown waits for the fixture's host only, so this one has to be waited for here.
        EXPECT_TRUE(caseHost->PumpUntilUnlocked());
    }
}

TEST_F(BackgroundTranslator, LongSentenceIsCutOutsideASurrogatePairAndComesBackPartial) {
    struct Case {
        std::u16string source;
        std::size_t handedOut;
        bool partial;
    };
    // 31999 letters put the two halves of the emoji at 31999 and 32000. A cut at the limit of
    // 32000 would part them, so one character less is handed out.
    std::u16string pairAtCut(::BackgroundTranslator::kMaxSourceChars - 1, u'a');
    pairAtCut += u"\U0001F600tail";
    // Above the limit, above it with a pair on the cut, and exactly at the limit, where nothing is
    // cut and the result is not partial.
    const Case cases[] = {
        {std::u16string(40000, u'a'), ::BackgroundTranslator::kMaxSourceChars, true},
        {pairAtCut, ::BackgroundTranslator::kMaxSourceChars - 1, true},
        {std::u16string(::BackgroundTranslator::kMaxSourceChars, u'a'),
         ::BackgroundTranslator::kMaxSourceChars, false},
    };
    for (const Case& c : cases) {
        auto engine = Engine([](Request& r) {
            ReadSentence(r);
            WriteSentence(r, u"t", {});
            Done(r, TRUE);
        });
        ::BackgroundTranslator translator(engine.get(), host);
        translator.SetSource(c.source, {});
        ASSERT_TRUE(Run(translator));
        // Seen comes before the look at readText, because the script's thread wrote it.
        EXPECT_EQ(engine->Seen().readText.size(), c.handedOut);
        EXPECT_EQ(translator.IsPartial(), c.partial);
        // A cut source is no irregular end; IsPartial alone tells of it.
        EXPECT_EQ(translator.GetState(), ::BackgroundTranslator::Finished);
    }
}

// The object can be handed to the worker but lacks the engine interface, so the failure shows up
// as a state after Start and not as an exception.
TEST_F(BackgroundTranslator, NoTranslationEngineFails) {
    auto notEngine = make_com<NotAnEngine>();
    ::BackgroundTranslator translator(notEngine.get(), host);
    translator.SetSource(u"abc", {});
    ASSERT_TRUE(Run(translator));
    EXPECT_EQ(translator.GetState(), ::BackgroundTranslator::Failed);
}

TEST_F(BackgroundTranslator, EngineThatNeverFinishesIsCancelledAndTheLockGoes) {
    // Reads and returns without Done, so nothing but Stop can end the request.
    auto engine = Engine([](Request& r) { ReadSentence(r); });
    {
        ::BackgroundTranslator translator(engine.get(), host);
        translator.SetSource(u"abc", {});
        translator.Start();
        EXPECT_EQ(translator.GetState(), ::BackgroundTranslator::Running);
        // Stop drops the worker at once, hence NoWorker, although its thread may still be winding
        // up.
        translator.Stop();
        EXPECT_EQ(translator.GetState(), ::BackgroundTranslator::NoWorker);
    }
    // The translator is already destroyed here, so the worker's thread must give back the app lock
    // on its own. Only then is the engine asked, when no StartTranslation can still be on its way.
    EXPECT_TRUE(host->PumpUntilUnlocked());
    engine->Seen();
}

// With a null engine the source itself becomes the translation. The state is Finished straight
// after Start, with no pumping, and the setting yields no word entry.
TEST_F(BackgroundTranslator, CopySourceNeedsNoEngine) {
    ::BackgroundTranslator translator(nullptr, host);
    translator.SetSource(u"as is", {{0, 2, u"noun"}});
    translator.SetCopySource(true);
    translator.Start();
    EXPECT_EQ(translator.GetState(), ::BackgroundTranslator::Finished);
    EXPECT_EQ(translator.GetTranslation(), u"as is");
    EXPECT_TRUE(translator.GetSharedWordEntries().empty());
}

TEST_F(BackgroundTranslator, ContextReachesTheEngineAndSettersDropTheWorker) {
    auto engine = Engine([](Request& r) {
        ReadSentence(r);
        Done(r, TRUE);
    });
    // Any object with IDispatch will do as context, since the engine only notes whether it got
    // one.
    auto context = make_com<NotAnEngine>();
    ::BackgroundTranslator translator(engine.get(), host);
    translator.SetSource(u"abc", {});
    translator.SetContext(context.get());
    ASSERT_TRUE(Run(translator));
    EXPECT_TRUE(engine->gotContext_);
    // A finished result belongs to the old source, so the setter drops the worker and the state
    // falls back to NoWorker.
    translator.SetSourceText(u"new");
    EXPECT_EQ(translator.GetState(), ::BackgroundTranslator::NoWorker);
    EXPECT_EQ(translator.GetSource(), u"new");
}

}  // namespace translator_test
