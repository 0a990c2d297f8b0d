/*
 * Drives the engine through its COM interfaces, with the class object registered by the test
 * process itself, and checks both ways of translating: the blocking Translate call and the
 * background job from StartTranslation. Background tests hand the engine a source, a sink and a
 * progress object, then wait on latches, because those objects are called while the test thread
 * goes on. Done is the meeting point: once it has opened its latch, the recorded outcome and the
 * error log can be compared. Text, markup and failures all pass through the one fixture, which
 * sets preferences by name.
 */
#include "engine-server/server/background_translation.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_identity.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/server/engine_registration.h"
#include "engine-server/server/engine_server.h"
#include "engine-server/server/translation_engine.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/win32/codepage.h"

namespace {

const std::filesystem::path kBuiltFolder = std::filesystem::path(ZT_BINARY_DIR) / "share/ztpro/ej";

// A one-shot flag a thread waits for.
class Latch {
  public:
    void Open() {
        // The flag is set under the lock and stays set, so a Wait that begins after Open returns
        // at once and no wakeup is lost.
        std::lock_guard lock(lock_);
        open_ = true;
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [this] { return open_; });
    }

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;
};

class RecordingProgress : public TestClientObject<ISimpleTranslationProgress> {
  public:
    HRESULT get_NotificationFrequency(float* seconds) override {
        *seconds = -1;
        return S_OK;
    }
    HRESULT NoteBytesProcessed(LONG) override { return S_OK; }
    HRESULT Done(LONG success) override {
        // The value is stored before the latch opens, so a test that returns from finished.Wait()
        // finds it in the vector.
        done.push_back(success);
        finished.Open();
        return S_OK;
    }
    std::vector<LONG> done;
    Latch finished;
};

// The first read gives a sentence; every later read waits until the test lets it go on.
class HeldSource : public TestClientObject<ITranslationSource> {
  public:
    // The source never reports an end of its text: after the release, each further read returns
    // the same sentence again. A translation over it therefore ends by being stopped, not by
    // running out of input.
    HRESULT ReadCharacters(BSTR* data) override {
        if (reads++ > 0) {
            // Opening this latch tells the test that the worker is inside a read and will stay
            // there, so the job is certain to be running.
            reading.Open();
            release.Wait();
        }
        const std::u16string text = u"The cat sleeps. ";
        *data = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return S_OK;
    }
    int reads = 0;
    Latch reading, release;
};

class BackgroundTranslationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv(kEngineDataFolderVariable, kBuiltFolder.c_str(), 1);
        ASSERT_EQ(RegisterEngineServer(u"/opt/ztpro/bin/ZPEJTranslationEngine"), S_OK);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        // The class object has to be registered after the apartment is entered and before
        // CoCreateInstance asks for the class.
        ASSERT_EQ(
            CoRegisterClassObject(CLSID_TranslationEngine, MakeTranslationEngineClassObject().get(),
                                  CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
            S_OK);
        CLSID clsid = CLSID_NULL;
        ASSERT_EQ(CLSIDFromProgID(u"ZPEJTranslationEngine.TranslationEngine", &clsid), S_OK);
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                                   engine.put_void()),
                  S_OK);
        ASSERT_EQ(engine->put_ErrorInterface(log.get()), S_OK);
        Put(u"Dictionary_0", u"builtin://Zentrovia E to J Dictionary.sdej");
    }
    void TearDown() override {
        // The engine pointer has to go before CoUninitialize, since a COM object must not be
        // released after the apartment is closed.
        engine.reset();
        CoRevokeClassObject(cookie_);
        CoUninitialize();
    }

    // The preferences object is fetched again for each change, and the tests count on the next
    // translation seeing the new value. A failed ASSERT here leaves this helper but not the test
    // that called it.
    void Put(std::u16string_view name, std::u16string_view value) {
        ComPtr<IDispatch> prefs;
        ASSERT_EQ(engine->get_Preferences(prefs.put()), S_OK);
        auto style = prefs.As<ITranslationPreferences2>();
        ASSERT_TRUE(style);
        BStr n(name), v(value);
        ASSERT_EQ(style->put_Preference(n.get(), v.get()), S_OK);
    }

    std::string Translate(std::u16string_view text, HRESULT expected = S_OK) {
        BStr source(text), result;
        EXPECT_EQ(engine->Translate(source.get(), result.put()), expected);
        return Utf16ToUtf8(bstr_view(result.get()));
    }

    // No error object is passed for the job. The tests expect its reports in the log that SetUp
    // gave the engine through put_ErrorInterface.
    ComPtr<IBackgroundTranslation2> Start(IDispatch* source, IDispatch* sink, IDispatch* progress) {
        ComPtr<IDispatch> job;
        EXPECT_EQ(engine->StartTranslation(source, sink, progress, nullptr, job.put()), S_OK);
        return job.As<IBackgroundTranslation2>();
    }

    engine_testing::EngineEnvironment environment_;
    ComPtr<ITranslationEngine3> engine;
    ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
    DWORD cookie_ = 0;
};

}  // namespace

TEST_F(BackgroundTranslationTest, TranslatesPlainTextHTMLAndSGMLSynchronously) {
    EXPECT_EQ(Translate(u""), "");
    const std::string plain = Translate(u"The cat sleeps.\nThe dog runs.");
    EXPECT_NE(plain.find("猫"), std::string::npos) << plain;
    EXPECT_NE(plain.find("犬"), std::string::npos) << plain;
    // Finding the Japanese nouns is not enough: the English word must also be gone, or an output
    // that kept the source beside the translation would pass.
    EXPECT_EQ(plain.find("cat"), std::string::npos) << plain;

    Put(u"HTML", u"1");
    const std::string html = Translate(u"<p>The cat sleeps.</p>\n<p><b>The dog</b> runs.</p>\n");
    EXPECT_NE(html.find("<p>"), std::string::npos) << html;
    EXPECT_NE(html.find("<b>"), std::string::npos) << html;
    EXPECT_NE(html.find("猫"), std::string::npos) << html;

    // HTML is switched off first so that the SGML text is not translated with both markup
    // preferences set.
    Put(u"HTML", u"0");
    Put(u"SGML", u"1");
    const std::string sgml = Translate(u"<doc><para>The cat sleeps.</para></doc>\n");
    EXPECT_NE(sgml.find("<para>"), std::string::npos) << sgml;
    EXPECT_NE(sgml.find("猫"), std::string::npos) << sgml;
    EXPECT_TRUE(log->reports.empty());
}

TEST_F(BackgroundTranslationTest, AFailedTranslationSaysSoInItsResultAndItsReport) {
    Put(u"Dictionary_0", u"");  // no system dictionary
    Translate(u"The cat sleeps.", E_FAIL);
    ASSERT_EQ(log->reports.size(), 1u);
    EXPECT_EQ(log->reports[0].severity, 3);

    // The same failure now takes the background path, where Start still succeeds and the failure
    // shows in Done.
    auto source = make_com<PieceSource>(std::vector<std::u16string>{u"The cat sleeps."});
    auto sink = make_com<TextSink>();
    auto progress = make_com<RecordingProgress>();
    auto job = Start(source.get(), sink.get(), progress.get());
    progress->finished.Wait();
    EXPECT_EQ(progress->done, std::vector<LONG>{0});
    // One report comes from the blocking call and one from the job. The log is read right after
    // Done, so the job's report has to be made before Done is called.
    EXPECT_EQ(log->reports.size(), 2u);
}

TEST_F(BackgroundTranslationTest, RunsInTheBackgroundAndSaysDoneOnce) {
    // The first sentence is cut across two pieces, so the translation has to join what it reads
    // before it can split sentences.
    auto source = make_com<PieceSource>(
        std::vector<std::u16string>{u"The cat ", u"sleeps.\r\nThe dog runs."});
    auto sink = make_com<TextSink>();
    auto progress = make_com<RecordingProgress>();
    auto job = Start(source.get(), sink.get(), progress.get());
    ASSERT_TRUE(job);
    progress->finished.Wait();
    job.reset();  // waits for the worker's last steps
    EXPECT_EQ(progress->done, std::vector<LONG>{1});
    std::u16string written;
    // The sink's pieces are joined because the test does not depend on how the output is divided
    // among them.
    for (const std::u16string& s : sink->sentences) written += s;
    EXPECT_NE(Utf16ToUtf8(written).find("犬"), std::string::npos);
    EXPECT_NE(written.find(u"\n"), std::u16string::npos) << Utf16ToUtf8(written);
    EXPECT_TRUE(log->reports.empty());
}

TEST_F(BackgroundTranslationTest, TerminateReportsOneCancellationAndDone) {
    auto source = make_com<HeldSource>();
    auto sink = make_com<TextSink>();
    auto progress = make_com<RecordingProgress>();
    auto job = Start(source.get(), sink.get(), progress.get());
    // Without this wait the second Start and the Running check could come before the worker has
    // begun to read.
    source->reading.Wait();
    // A second job on the same object while this one runs is refused.
    auto other = make_com<PieceSource>(std::vector<std::u16string>{u"x"});
    ComPtr<IDispatch> prefs;
    ASSERT_EQ(engine->get_Preferences(prefs.put()), S_OK);
    EXPECT_EQ(job->Start(prefs.get(), other.get(), sink.get(), nullptr, nullptr, nullptr),
              E_UNEXPECTED);
    LONG running = 0;
    EXPECT_EQ(job->get_Running(&running), S_OK);
    EXPECT_EQ(running, 1);

    // Terminate comes while the read is still held. Were the source released first, the worker
    // could translate more sentences before the cancel reached it.
    EXPECT_EQ(job->Terminate(), S_OK);
    source->release.Open();
    progress->finished.Wait();
    EXPECT_EQ(progress->done, std::vector<LONG>{0});
    ASSERT_EQ(log->reports.size(), 1u);
    EXPECT_EQ(log->reports[0].severity, 2);
    EXPECT_EQ(log->reports[0].code, 7);
    job.reset();
    // Releasing the job after it has ended must not bring a second Done.
    EXPECT_EQ(progress->done.size(), 1u);
}

TEST_F(BackgroundTranslationTest, TheLastReleaseWaitsForTheWorker) {
    auto source = make_com<HeldSource>();
    auto sink = make_com<TextSink>();
    auto progress = make_com<RecordingProgress>();
    auto job = Start(source.get(), sink.get(), progress.get());
    source->reading.Wait();
    // Another thread has to open the latch: job.reset() blocks until the worker ends, and the
    // worker is held in its read, so opening it after the reset on this thread would deadlock.
    std::thread releaser([&] { source->release.Open(); });
    job.reset();
    // The worker has ended: it said Done before the release came back.
    EXPECT_EQ(progress->done.size(), 1u);
    // The thread uses the local source by reference and has to be joined before that variable goes
    // out of scope.
    releaser.join();
}

TEST_F(BackgroundTranslationTest, AnObjectNeverStartedAnswersAtOnce) {
    auto job = make_com<BackgroundTranslation>();
    int progress = 0;
    EXPECT_EQ(job->get_Progress(&progress), S_OK);
    // With no job started there is no count to give, and -1 keeps that apart from a translation
    // that has read 0 characters.
    EXPECT_EQ(progress, -1);
    EXPECT_EQ(job->Terminate(), S_OK);
    EXPECT_EQ(job->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}
