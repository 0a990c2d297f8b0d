#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/rewriting_dictionary.h"
#include "ej-engine/parse/category_classes.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_identity.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/frame/ud_entry_group.h"
#include "engine-server/frame/user_dictionary_table.h"
#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/pipeline/gloss_test_core.h"
#include "engine-server/server/alternate_words_info.h"
#include "engine-server/server/background_translation.h"
#include "engine-server/server/code_page_stand_ins.h"
#include "engine-server/server/ej_background_run.h"
#include "engine-server/server/engine_registration.h"
#include "engine-server/server/engine_request.h"
#include "engine-server/server/engine_server.h"
#include "engine-server/server/translation_context.h"
#include "engine-server/server/translation_engine.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/win32/codepage.h"
#include "platform/win32/simple_file_lock.h"

namespace {

const std::filesystem::path kBuiltFolder = std::filesystem::path(ZT_BINARY_DIR) / "share/ztpro/ej";

// A one-shot flag a thread waits for.
class Latch {
  public:
    void Open() {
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

class RecordingProgress : public NoDispatchObject<ISimpleTranslationProgress> {
  public:
    HRESULT get_NotificationFrequency(float* seconds) override {
        *seconds = -1;
        return S_OK;
    }
    HRESULT NoteBytesProcessed(LONG) override { return S_OK; }
    HRESULT Done(LONG success) override {
        done.push_back(success);
        finished.Open();
        return S_OK;
    }
    std::vector<LONG> done;
    Latch finished;
};

// The first read gives a sentence; every later read waits until the test lets it go on.
class HeldSource : public NoDispatchObject<ITranslationSource> {
  public:
    HRESULT ReadCharacters(BSTR* data) override {
        if (reads++ > 0) {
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

class EngineRequestsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv(kEngineDataFolderVariable, kBuiltFolder.c_str(), 1);
        ASSERT_EQ(RegisterEngineServer(u"/opt/ztpro/bin/ZPEJTranslationEngine"), S_OK);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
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
        engine.reset();
        CoRevokeClassObject(cookie_);
        CoUninitialize();
    }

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

    ComPtr<IBackgroundTranslation2> Start(IDispatch* source, IDispatch* sink, IDispatch* progress) {
        ComPtr<IDispatch> job;
        EXPECT_EQ(engine->StartTranslation(source, sink, progress, nullptr, job.put()), S_OK);
        return job.As<IBackgroundTranslation2>();
    }

    ComPtr<ISentenceEndFinder3> Finder() { return engine.As<ISentenceEndFinder3>(); }

    // A new user dictionary of the engine's data folder, made through the engine's dictionary
    // interface; its file object takes new entries. The style does not list it yet.
    ComPtr<IUDFile> NewUserDictionary(std::u16string_view dictionaryName) {
        auto information = engine.As<IZTDictionaryInformation>();
        EXPECT_TRUE(information);
        BStr name(dictionaryName), path;
        int errCode = -1;
        EXPECT_EQ(information->CreateDictionary(kUserDictionaryKind, name.get(), &errCode), S_OK);
        EXPECT_EQ(errCode, 0);
        EXPECT_EQ(information->GetDictionaryFilePath(kUserDictionaryKind, name.get(), path.put()),
                  S_OK);
        return OpenUserDictionaryFile(bstr_view(path.get()), kOpenExistingUserDictionary)
            .As<IUDFile>();
    }
    // "Words" listed before the system dictionary.
    ComPtr<IUDFile> UserDictionary() {
        ComPtr<IUDFile> file = NewUserDictionary(u"Words");
        Put(u"Dictionary_0", u"file:///Words.ZPUEJ");
        Put(u"Dictionary_1", u"builtin://Zentrovia E to J Dictionary.sdej");
        return file;
    }
    static void AddNoun(IUDFile* file, std::u16string_view singular, std::u16string_view plural,
                        std::u16string_view translation) {
        ej::UDEntryInOSS_EX record;
        record.SourcePOS = ej::UDEntryInOSS_EX::Noun;
        record.SourceInflection[0] = singular;
        record.SourceInflection[1] = plural;
        record.TranslationBaseForm = translation;
        ASSERT_EQ(file->AddEntry(make_com<COM_UDEntryGroup_EJ>(record).get(), nullptr), S_OK);
    }

    // One sentence through the background translation into a fancy sink.
    WrittenSentence TranslateAligned(std::u16string_view text) {
        auto source = make_com<PieceSource>(std::vector<std::u16string>{std::u16string(text)});
        auto sink = make_com<FancySink>();
        auto progress = make_com<RecordingProgress>();
        auto job =
            Start(source.get(), static_cast<IFancyTranslationSink*>(sink.get()), progress.get());
        progress->finished.Wait();
        job.reset();
        EXPECT_EQ(sink->sentences.size(), 1u);
        return sink->sentences.empty() ? WrittenSentence{} : sink->sentences[0];
    }

    engine_testing::EngineEnvironment environment_;
    ComPtr<ITranslationEngine3> engine;
    ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
    DWORD cookie_ = 0;
};

}  // namespace

TEST_F(EngineRequestsTest, TranslatesPlainTextHTMLAndSGMLSynchronously) {
    EXPECT_EQ(Translate(u""), "");
    const std::string plain = Translate(u"The cat sleeps.\nThe dog runs.");
    EXPECT_NE(plain.find("猫"), std::string::npos) << plain;
    EXPECT_NE(plain.find("犬"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("cat"), std::string::npos) << plain;

    Put(u"HTML", u"1");
    const std::string html = Translate(u"<p>The cat sleeps.</p>\n<p><b>The dog</b> runs.</p>\n");
    EXPECT_NE(html.find("<p>"), std::string::npos) << html;
    EXPECT_NE(html.find("<b>"), std::string::npos) << html;
    EXPECT_NE(html.find("猫"), std::string::npos) << html;

    Put(u"HTML", u"0");
    Put(u"SGML", u"1");
    const std::string sgml = Translate(u"<doc><para>The cat sleeps.</para></doc>\n");
    EXPECT_NE(sgml.find("<para>"), std::string::npos) << sgml;
    EXPECT_NE(sgml.find("猫"), std::string::npos) << sgml;
    EXPECT_TRUE(log->reports.empty());
}

// The standard core parses, transfers and writes Japanese: nothing of the English is left.
TEST_F(EngineRequestsTest, TheStandardCoreWritesJapaneseSentences) {
    for (const char16_t* english : {u"The printer is not ready.", u"She likes music."}) {
        const std::string japanese = Translate(english);
        EXPECT_FALSE(japanese.empty());
        EXPECT_EQ(japanese.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                  std::string::npos)
            << japanese;
    }
    EXPECT_TRUE(log->reports.empty());
}

// Inflected words reach their entries through the rewriting rules the engine installs.
TEST_F(EngineRequestsTest, InflectedWordsFindTheirEntries) {
    EXPECT_EQ(Translate(u"Keyboard Shortcuts"), "キーボードショートカット");
    EXPECT_EQ(Translate(u"Square Meters"), "平方メートル");
}

TEST_F(EngineRequestsTest, AFailedTranslationSaysSoInItsResultAndItsReport) {
    Put(u"Dictionary_0", u"");  // no system dictionary
    Translate(u"The cat sleeps.", E_FAIL);
    ASSERT_EQ(log->reports.size(), 1u);
    EXPECT_EQ(log->reports[0].severity, 3);

    auto source = make_com<PieceSource>(std::vector<std::u16string>{u"The cat sleeps."});
    auto sink = make_com<TextSink>();
    auto progress = make_com<RecordingProgress>();
    auto job = Start(source.get(), sink.get(), progress.get());
    progress->finished.Wait();
    EXPECT_EQ(progress->done, std::vector<LONG>{0});
    EXPECT_EQ(log->reports.size(), 2u);
}

// An error callback that, on a report, has another engine object translate a sentence: a
// translation asked for from inside a running one, on the thread that runs it.
class TranslatingErrorLog final : public NoDispatchObject<ITranslationError> {
  public:
    explicit TranslatingErrorLog(ComPtr<ITranslationEngine3> other) : other_(std::move(other)) {}
    HRESULT LogError(LONG, LONG, VARIANT, VARIANT, VARIANT, VARIANT, BSTR) override {
        threads.push_back(std::this_thread::get_id());
        BStr source(u"The cat sleeps."), result;
        nestedResult = other_->Translate(source.get(), result.put());
        nested = Utf16ToUtf8(bstr_view(result.get()));
        return S_OK;
    }
    std::vector<std::thread::id> threads;
    HRESULT nestedResult = E_UNEXPECTED;
    std::string nested;

  private:
    ComPtr<ITranslationEngine3> other_;
};

// A caller in the multithreaded apartment hears of its translation on its own thread, and a
// translation its callback asks for meanwhile goes through too.
TEST_F(EngineRequestsTest, ACallbackOfASynchronousTranslationMayTranslate) {
    const std::string expected = Translate(u"The cat sleeps.");
    ASSERT_FALSE(expected.empty());
    ComPtr<ITranslationEngine3> failing;
    ASSERT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                               IID_ITranslationEngine3, failing.put_void()),
              S_OK);
    auto callback = make_com<TranslatingErrorLog>(engine);
    ASSERT_EQ(failing->put_ErrorInterface(callback.get()), S_OK);
    ComPtr<IDispatch> prefs;
    ASSERT_EQ(failing->get_Preferences(prefs.put()), S_OK);
    BStr name(u"Dictionary_0"), none(u"");  // no system dictionary: the translation fails
    ASSERT_EQ(prefs.As<ITranslationPreferences2>()->put_Preference(name.get(), none.get()), S_OK);

    BStr source(u"The dog runs."), result;
    EXPECT_EQ(failing->Translate(source.get(), result.put()), E_FAIL);
    EXPECT_EQ(callback->threads, std::vector{std::this_thread::get_id()});
    EXPECT_EQ(callback->nestedResult, S_OK);
    EXPECT_EQ(callback->nested, expected);
}

// A message translates the same after others, in either order, as alone through an engine object
// of its own: nothing of one call is carried into the next.
TEST_F(EngineRequestsTest, NothingOfOneTranslationReachesTheNext) {
    const std::vector<std::u16string> messages = {
        u"Cannot open the file.",
        u"Trying to recover from a failed download",
        u"Overflow. Try a smaller number",
        u"Use this setting only for a page whose size is not given.",
        u"The printers are not ready.",
        u"Saving as plain text."};
    std::vector<std::string> alone;
    for (const std::u16string& message : messages) {
        ComPtr<ITranslationEngine3> own;
        ASSERT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                                   IID_ITranslationEngine3, own.put_void()),
                  S_OK);
        ComPtr<IDispatch> prefs;
        ASSERT_EQ(own->get_Preferences(prefs.put()), S_OK);
        BStr name(u"Dictionary_0"), value(u"builtin://Zentrovia E to J Dictionary.sdej");
        ASSERT_EQ(prefs.As<ITranslationPreferences2>()->put_Preference(name.get(), value.get()),
                  S_OK);
        BStr source(message), result;
        ASSERT_EQ(own->Translate(source.get(), result.put()), S_OK);
        alone.push_back(Utf16ToUtf8(bstr_view(result.get())));
    }
    for (std::size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(Translate(messages[i]), alone[i]) << Utf16ToUtf8(messages[i]);
    for (std::size_t i = messages.size(); i-- > 0;)
        EXPECT_EQ(Translate(messages[i]), alone[i]) << Utf16ToUtf8(messages[i]);
}

// A token longer than the scanner's buffer or than a piece of the text stays as written, and the
// sentences after it are translated; a long run of short tokens comes back with all its
// characters.
TEST_F(EngineRequestsTest, OverlongTokensStayAsWrittenAndTheRestIsTranslated) {
    std::string base64;
    while (base64.size() < 70000) base64 += "QUJDRA+/ab12Zm9v";
    for (const std::string& run : {std::string(66000, 'a'), base64}) {
        std::string japanese =
            Translate(Utf8ToUtf16(run + " The dog runs. Open the file.", InvalidText::Strict));
        EXPECT_NE(japanese.find("犬"), std::string::npos) << japanese.substr(japanese.size() - 60);
        EXPECT_NE(japanese.find("ファイル"), std::string::npos);
        std::erase(japanese, ' ');
        EXPECT_EQ(japanese.find(run), 0u) << run.substr(0, 20);
    }
    EXPECT_TRUE(log->reports.empty());
}

namespace {

// The whole literal, NULs and all.
template <std::size_t N>
std::u16string WithNuls(const char16_t (&text)[N]) {
    return std::u16string(text, N - 1);
}

}  // namespace

// A NUL in the text is read as a space: nothing after it is lost, in plain text or in HTML.
TEST_F(EngineRequestsTest, ANulLosesNothingAfterIt) {
    const struct {
        std::u16string text;
        bool html;
        const char* expected;
    } cases[] = {
        {WithNuls(u"Save \0the file."), false, "ファイル"},
        {WithNuls(u"Close the window\0 now."), false, "今"},
        {WithNuls(u"Open the file.\0Close the window."), false, "ウィンドウ"},
        {WithNuls(u"<p>Save\0\0\0 the file.</p><p>Close the window.</p>"), true, "ウィンドウ"},
    };
    for (const auto& c : cases) {
        Put(u"HTML", c.html ? u"1" : u"0");
        const std::string japanese = Translate(c.text);
        EXPECT_NE(japanese.find(c.expected), std::string::npos) << japanese;
        EXPECT_EQ(japanese.find('\0'), std::string::npos) << japanese;
    }
}

// Runs of openers without their closers hold no word: they come back as written, at once.
TEST_F(EngineRequestsTest, RunsOfOpenersComeBackAsWritten) {
    for (const std::u16string& run :
         {std::u16string(1400, u'('), std::u16string(1000, u'"'), std::u16string(12000, u'[')}) {
        EXPECT_EQ(Utf8ToUtf16(Translate(run), InvalidText::Strict), run);
    }
}

// In HTML, a text or comment longer than the scanners' buffer stays as written and the sentences
// around it are translated; a tag that long is reported, and the page from there on stays as
// written: nothing is lost.
TEST_F(EngineRequestsTest, OverlongMarkupLosesNothing) {
    Put(u"HTML", u"1");
    const std::string run(70000, 'x');
    const struct {
        std::string middle;
        const char* after;
        std::size_t reports;
    } cases[] = {
        {"<p>" + run + "</p>", "ファイル", 0},
        {"<a title=\"" + run + "\">link</a>", "Open the file.", 1},
        {"<!--" + run + "-->", "ファイル", 0},
    };
    for (const auto& c : cases) {
        log->reports.clear();
        const std::string japanese = Translate(Utf8ToUtf16(
            "<p>The dog runs.</p>" + c.middle + "<p>Open the file.</p>", InvalidText::Strict));
        EXPECT_EQ(japanese.rfind("<p>犬", 0), 0u) << japanese.substr(0, 40);
        EXPECT_NE(japanese.find(c.middle), std::string::npos) << c.middle.substr(0, 10);
        EXPECT_NE(japanese.find(c.after), std::string::npos) << c.middle.substr(0, 10);
        EXPECT_EQ(log->reports.size(), c.reports) << c.middle.substr(0, 10);
    }
}

// Paths and command options keep their spelling through a translation.
TEST_F(EngineRequestsTest, PathsAndOptionsKeepTheirSpelling) {
    const struct {
        const char16_t* english;
        const char* kept;
    } cases[] = {
        {u"Use --verbose for details.", "--verbose"},
        {u"Open ~/.config/app now.", "~/.config/app"},
        {u"Copy the file to C:\\Temp\\new now.", "C:\\Temp\\new"},
        {u"Run /usr/bin/env today.", "/usr/bin/env"},
    };
    for (const auto& c : cases) {
        const std::string japanese = Translate(c.english);
        EXPECT_NE(japanese.find(c.kept), std::string::npos) << japanese;
    }
}

// Hyphenated words, amounts, measures, dates and times keep their spelling through a
// translation: no blanks around a hyphen, no typographic hyphen, no pieces.
TEST_F(EngineRequestsTest, CompoundsAmountsDatesAndTimesKeepTheirSpelling) {
    const struct {
        const char16_t* english;
        const char* kept;
    } cases[] = {
        {u"The file is encoded in UTF-8.", "UTF-8"},
        {u"Right-click the icon.", "右クリック"},
        {u"Connect to Wi-Fi now.", "Wi-Fi"},
        {u"Send an e-mail now.", "メール"},
        {u"The battery is at 75%.", "75%"},
        {u"It costs $19.99.", "$19.99"},
        {u"The temperature is 25\u00B0C.", "25°C"},
        {u"The speed is 10 Mbit/s.", "Mbit/s"},
        {u"The date is 2024-05-17.", "2024-05-17"},
        {u"The meeting is at 7:30.", "7:30"},
        {u"It costs \u20AC20.", "\u20AC20"},
        {u"The fee is \u00A319.99 a month.", "\u00A319.99"},
        {u"It costs \u00A52000.", "\u00A52000"},
    };
    for (const auto& c : cases) {
        const std::string japanese = Translate(c.english);
        EXPECT_NE(japanese.find(c.kept), std::string::npos) << japanese;
        EXPECT_EQ(japanese.find(" - "), std::string::npos) << japanese;
        EXPECT_EQ(japanese.find("\u2010"), std::string::npos) << japanese;
    }
}

TEST_F(EngineRequestsTest, RunsInTheBackgroundAndSaysDoneOnce) {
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
    for (const std::u16string& s : sink->sentences) written += s;
    EXPECT_NE(Utf16ToUtf8(written).find("犬"), std::string::npos);
    EXPECT_NE(written.find(u"\n"), std::u16string::npos) << Utf16ToUtf8(written);
    EXPECT_TRUE(log->reports.empty());
}

TEST_F(EngineRequestsTest, TerminateReportsOneCancellationAndDone) {
    auto source = make_com<HeldSource>();
    auto sink = make_com<TextSink>();
    auto progress = make_com<RecordingProgress>();
    auto job = Start(source.get(), sink.get(), progress.get());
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

    EXPECT_EQ(job->Terminate(), S_OK);
    source->release.Open();
    progress->finished.Wait();
    EXPECT_EQ(progress->done, std::vector<LONG>{0});
    ASSERT_EQ(log->reports.size(), 1u);
    EXPECT_EQ(log->reports[0].severity, 2);
    EXPECT_EQ(log->reports[0].code, 7);
    job.reset();
    EXPECT_EQ(progress->done.size(), 1u);
}

TEST_F(EngineRequestsTest, TheLastReleaseWaitsForTheWorker) {
    auto source = make_com<HeldSource>();
    auto sink = make_com<TextSink>();
    auto progress = make_com<RecordingProgress>();
    auto job = Start(source.get(), sink.get(), progress.get());
    source->reading.Wait();
    std::thread releaser([&] { source->release.Open(); });
    job.reset();
    // The worker has ended: it said Done before the release came back.
    EXPECT_EQ(progress->done.size(), 1u);
    releaser.join();
}

TEST_F(EngineRequestsTest, AnObjectNeverStartedAnswersAtOnce) {
    auto job = make_com<BackgroundTranslation>(MakeEJBackgroundRun);
    int progress = 0;
    EXPECT_EQ(job->get_Progress(&progress), S_OK);
    EXPECT_EQ(progress, -1);
    EXPECT_EQ(job->Terminate(), S_OK);
    EXPECT_EQ(job->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(EngineRequestsTest, FindsSentenceEndsCountingLineEndsAsCRLF) {
    struct Case {
        std::vector<std::u16string> pieces;
        UINT startFrom;
        UINT end;
        std::vector<UINT> ends;
    };
    const Case cases[] = {
        // The blanks after a sentence begin the next one.
        {{u"The cat sleeps. The dog runs."}, 0, 15, {15, 29}},
        {{u"The cat sleeps.\r\n", u"The dog runs.\r\n"}, 0, 15, {15, 30, 32}},
        // A CR LF split between two reads is one line end.
        {{u"The cat sleeps.\r", u"\nThe dog runs."}, 0, 15, {15, 30}},
        // startFrom counts single line ends; later ends go on from the end of the first
        // sentence, not from inside the skipped part.
        {{u"The cat sleeps.\r\nThe dog runs.\r\nThe cat runs."}, 16, 29, {29, 44}},
        {{}, 5, 5, {}},
    };
    for (const Case& c : cases) {
        auto one = make_com<PieceSource>(c.pieces);
        UINT end = 0;
        EXPECT_EQ(Finder()->FindNextEnd(one.get(), c.startFrom, nullptr, &end), S_OK);
        EXPECT_EQ(end, c.end) << Utf16ToUtf8(c.pieces.empty() ? u"" : c.pieces[0]);

        auto all = make_com<PieceSource>(c.pieces);
        Variant ends;
        ASSERT_EQ(Finder()->FindNextEndsTimed(all.get(), c.startFrom, nullptr, 1000, &ends), S_OK);
        ASSERT_EQ(ends.vt, VT_ARRAY | VT_UI4);
        std::vector<UINT> found;
        LONG upper = -1;
        SafeArrayGetUBound(ends.parray, 1, &upper);
        for (LONG i = 0; i <= upper; ++i) {
            UINT value = 0;
            SafeArrayGetElement(ends.parray, &i, &value);
            found.push_back(value);
        }
        EXPECT_EQ(found, c.ends) << Utf16ToUtf8(c.pieces.empty() ? u"" : c.pieces[0]);
    }
    EXPECT_EQ(Finder()->FindNextEnd(nullptr, 0, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(EngineRequestsTest, FindsTheFirstUndefinedWordInTheClientsCharacters) {
    auto scan = engine.As<IScanForUndefinedWords>();
    struct Case {
        std::u16string text;
        UINT offset, length;
    };
    const Case cases[] = {
        {u"The cat sleeps.", 0, 0},
        {u"", 0, 0},
        {u"The cat\r\nsleeps. The zqxwv runs.", 21, 5},
        {u"Zqxwv sleeps.", 0, 5},
    };
    for (const Case& c : cases) {
        auto source = make_com<PieceSource>(std::vector<std::u16string>{c.text});
        UINT offset = 99, length = 99;
        ASSERT_EQ(scan->GetNextUndefinedWord(source.get(), &offset, &length, nullptr), S_OK);
        EXPECT_EQ(offset, c.offset) << Utf16ToUtf8(c.text);
        EXPECT_EQ(length, c.length) << Utf16ToUtf8(c.text);
    }
    Variant suggestions;
    ASSERT_EQ(scan->GuessPossibleMisspellings(nullptr, &suggestions), S_OK);
    EXPECT_EQ(suggestions.vt, VT_ARRAY | VT_BSTR);
}

TEST_F(EngineRequestsTest, PartOfSpeechSettingsGoThroughTheTable) {
    // The table's names and spans, over a core that keeps the settings as asked.
    GlossCore gloss;
    SetEngineAnalysisCore(&gloss);
    struct StandardCoreBack {
        ~StandardCoreBack() { SetEngineAnalysisCore(nullptr); }
    } standardCoreBack;
    auto registry = engine.As<IPOSSettingRegistry>();
    Variant names;
    ASSERT_EQ(registry->GetSettablePOSNames(&names), S_OK);
    std::vector<std::u16string> offered;
    ASSERT_TRUE(ReadStringArray(names, &offered));
    ASSERT_EQ(offered.size(), 13u);
    EXPECT_EQ(offered.front(), u"Noun");
    EXPECT_EQ(offered[9], u"Adjective Phrase");
    EXPECT_EQ(offered.back(), u"Untranslated");

    // A name in the wrong case and a span past what a setting can address are dropped; the
    // others come back as the analysis holds them.
    Variant starts = MakeIntArray({4, 0, 70000});
    Variant lengths = MakeIntArray({3, 3, 3});
    std::vector<std::u16string> asked = {u"Untranslated", u"noun", u"Noun"};
    Variant kinds;
    kinds.vt = VT_ARRAY | VT_BSTR;
    kinds.parray = SafeArrayCreateVector(VT_BSTR, 0, 3);
    for (LONG i = 0; i < 3; ++i) {
        BStr name(asked[static_cast<std::size_t>(i)]);
        SafeArrayPutElement(kinds.parray, &i, name.get());
    }
    ASSERT_EQ(registry->AdjustPOSes(BStr(u"The cat sleeps.").get(), &starts, &lengths, &kinds),
              S_OK);
    std::vector<std::int32_t> gotStarts, gotLengths;
    std::vector<std::u16string> gotNames;
    ASSERT_TRUE(ReadIntArray(starts, &gotStarts));
    ASSERT_TRUE(ReadIntArray(lengths, &gotLengths));
    ASSERT_TRUE(ReadStringArray(kinds, &gotNames));
    EXPECT_EQ(gotStarts, std::vector<std::int32_t>{4});
    EXPECT_EQ(gotLengths, std::vector<std::int32_t>{3});
    EXPECT_EQ(gotNames, std::vector<std::u16string>{u"Untranslated"});

    Variant bad = MakeIntArray({1});
    Variant two = MakeIntArray({1, 2});
    EXPECT_EQ(registry->AdjustPOSes(BStr(u"x").get(), &bad, &two, &kinds), E_INVALIDARG);
}

TEST_F(EngineRequestsTest, BuildsTheMarkupContextOfAText) {
    auto producer = engine.As<ITranslationContextProducer>();
    LONG has = 1;
    ASSERT_EQ(producer->HasContext(&has), S_OK);
    EXPECT_EQ(has, 0);
    auto plain = make_com<PieceSource>(std::vector<std::u16string>{u"<b>The cat"});
    ComPtr<IDispatch> context;
    ASSERT_EQ(producer->BuildContext(nullptr, plain.get(), context.put()), S_OK);
    EXPECT_TRUE(ReadContextStrings(context.get()).empty());

    Put(u"HTML", u"1");
    ASSERT_EQ(producer->HasContext(&has), S_OK);
    EXPECT_EQ(has, 1);
    auto page = make_com<PieceSource>(std::vector<std::u16string>{u"<p>The <b>cat sleeps."});
    ASSERT_EQ(producer->BuildContext(nullptr, page.get(), context.put()), S_OK);
    const std::vector<std::u16string> open = ReadContextStrings(context.get());
    std::u16string joined;
    for (const std::u16string& text : open) joined += text + u"|";
    EXPECT_NE(joined.find(u"<b>"), std::u16string::npos) << Utf16ToUtf8(joined);

    // A translation that starts inside that markup keeps the open element in mind.
    auto rest = make_com<PieceSource>(std::vector<std::u16string>{u"The dog</b> runs.</p>"});
    auto sink = make_com<TextSink>();
    auto progress = make_com<RecordingProgress>();
    ComPtr<IDispatch> job;
    ASSERT_EQ(
        engine->StartTranslation(rest.get(), sink.get(), progress.get(), context.get(), job.put()),
        S_OK);
    progress->finished.Wait();
    EXPECT_EQ(progress->done, std::vector<LONG>{1});
}

TEST_F(EngineRequestsTest, TokenListsPairEveryKindWithItsText) {
    auto info = engine.As<ITokenInfo>();
    for (const char16_t* text : {u"", u"The cat sleeps. The dog runs."}) {
        Variant kinds, texts;
        ASSERT_EQ(info->GetSimpleTokens(BStr(text).get(), &kinds, &texts), S_OK);
        std::vector<std::int32_t> simpleKinds;
        std::vector<std::u16string> simpleTexts;
        ASSERT_TRUE(ReadIntArray(kinds, &simpleKinds));
        ASSERT_TRUE(ReadStringArray(texts, &simpleTexts));
        EXPECT_EQ(simpleKinds.size(), simpleTexts.size());
        std::u16string joined;
        for (const std::u16string& t : simpleTexts) joined += t;
        EXPECT_EQ(joined, text);

        ComPtr<IDispatch> prefs;
        ASSERT_EQ(engine->get_Preferences(prefs.put()), S_OK);
        Variant engineKinds, engineTexts;
        ASSERT_EQ(info->GetEngineTokens(prefs.get(), BStr(text).get(), &engineKinds, &engineTexts),
                  S_OK);
        std::vector<std::int32_t> ids;
        std::vector<std::u16string> words;
        ASSERT_TRUE(ReadIntArray(engineKinds, &ids));
        ASSERT_TRUE(ReadStringArray(engineTexts, &words));
        EXPECT_EQ(ids.size(), words.size());
        EXPECT_EQ(words.empty(), std::u16string_view(text).empty());
    }
}

// A word added to a user dictionary of the style is used by the next translation, through the
// same open file the dictionary editor writes to.
TEST_F(EngineRequestsTest, AUserDictionaryEntryChangesTheNextTranslation) {
    const ComPtr<IUDFile> file = UserDictionary();
    ASSERT_TRUE(file);
    const std::string before = Translate(u"The zorblat sleeps.");
    EXPECT_NE(before.find("zorblat"), std::string::npos) << before;

    AddNoun(file.get(), u"zorblat", u"zorblats", u"ニャンコ");
    const std::string after = Translate(u"The zorblat sleeps.");
    EXPECT_NE(after.find("ニャンコ"), std::string::npos) << after;
    EXPECT_EQ(after.find("zorblat"), std::string::npos) << after;
    EXPECT_TRUE(log->reports.empty());
}

// Of two dictionaries that translate a word alike, the one the style lists first wins.
TEST_F(EngineRequestsTest, TheStylesDictionaryOrderDecidesBetweenLikeTranslations) {
    const ComPtr<IUDFile> first = NewUserDictionary(u"First");
    const ComPtr<IUDFile> second = NewUserDictionary(u"Second");
    ASSERT_TRUE(first && second);
    AddNoun(first.get(), u"zorblat", u"zorblats", u"ニャンコ");
    AddNoun(second.get(), u"zorblat", u"zorblats", u"ワンコ");
    Put(u"Dictionary_2", u"builtin://Zentrovia E to J Dictionary.sdej");
    const struct {
        const char16_t* first;
        const char16_t* second;
        const char* wanted;
    } orders[] = {
        {u"file:///First.ZPUEJ", u"file:///Second.ZPUEJ", "ニャンコ"},
        {u"file:///Second.ZPUEJ", u"file:///First.ZPUEJ", "ワンコ"},
    };
    for (const auto& order : orders) {
        Put(u"Dictionary_0", order.first);
        Put(u"Dictionary_1", order.second);
        const std::string japanese = Translate(u"The zorblat sleeps.");
        EXPECT_NE(japanese.find(order.wanted), std::string::npos) << japanese;
    }
    EXPECT_TRUE(log->reports.empty());
}

// A user's translation of a word the system dictionary also knows scores on the system's scale,
// so the user dictionary's weight makes it win.
TEST_F(EngineRequestsTest, AUserTranslationBeatsTheSystemDictionary) {
    const ComPtr<IUDFile> file = UserDictionary();
    ASSERT_TRUE(file);
    EXPECT_NE(Translate(u"The cat sleeps.").find("猫"), std::string::npos);

    AddNoun(file.get(), u"cat", u"cats", u"ニャンコ");
    for (const char16_t* sentence : {u"The cat sleeps.", u"The cats sleep."}) {
        const std::string japanese = Translate(sentence);
        EXPECT_NE(japanese.find("ニャンコ"), std::string::npos) << japanese;
        EXPECT_EQ(japanese.find("猫"), std::string::npos) << japanese;
    }
    EXPECT_TRUE(log->reports.empty());
}

// The other translations of one word of a translated sentence, and one of them put into the
// sentence with its alignment.
TEST_F(EngineRequestsTest, AlternativeWordsOfATranslatedWord) {
    const ComPtr<IUDFile> file = UserDictionary();
    ASSERT_TRUE(file);
    AddNoun(file.get(), u"zorblat", u"zorblats", u"ニャンコ");
    AddNoun(file.get(), u"zorblat", u"zorblats", u"ネコチャン");
    const std::u16string sentence = u"The zorblat sleeps.";
    const WrittenSentence written = TranslateAligned(sentence);
    // The shared entry of "zorblat" (characters 4 to 11) and its target word.
    const auto sourceWord = std::find_if(written.source.begin(), written.source.end(),
                                         [](const WordArrayRecord& w) { return w.start == 4; });
    ASSERT_NE(sourceWord, written.source.end());
    const auto targetWord = std::find_if(
        written.target.begin(), written.target.end(),
        [&](const WordArrayRecord& w) { return w.sharedEntry == sourceWord->sharedEntry; });
    ASSERT_NE(targetWord, written.target.end());
    const std::u16string current = written.output.substr(
        static_cast<std::size_t>(targetWord->start), static_cast<std::size_t>(targetWord->length));
    ASSERT_TRUE(current == u"ニャンコ" || current == u"ネコチャン") << Utf16ToUtf8(written.output);
    const std::u16string other = current == u"ニャンコ" ? u"ネコチャン" : u"ニャンコ";
    const auto entry = static_cast<std::size_t>(sourceWord->sharedEntry);

    auto words = engine.As<IAlternateWord3>();
    ASSERT_TRUE(words);
    ComPtr<IDispatch> object;
    BStr text(sentence), target(current);
    const auto srcPOS = static_cast<UINT>(sourceWord->partOfSpeech);
    const auto trgPOS = static_cast<UINT>(targetWord->partOfSpeech);
    const auto wordLength = static_cast<UINT>(written.dictionaryWordLengths[entry]);
    EXPECT_EQ(words->GenerateAlternateWords(text.get(), 4, 4, srcPOS, target.get(), trgPOS,
                                            wordLength, object.put()),
              E_INVALIDARG);
    ASSERT_EQ(words->GenerateAlternateWords(text.get(), 4, 11, srcPOS, target.get(), trgPOS,
                                            wordLength, object.put()),
              S_OK);
    auto info = object.As<IAlternateWordsInfo2>();
    ASSERT_TRUE(info);
    UINT count = 0;
    ASSERT_EQ(info->get_count(&count), S_OK);
    ASSERT_EQ(count, 2u);
    // The current translation first, then the other, both from the user dictionary.
    for (int i = 0; i < 2; ++i) {
        BStr source, translation;
        UINT dictID = 0, length = 7;
        LONG enabled = 0;
        ASSERT_EQ(info->GetSrcText(i, source.put()), S_OK);
        ASSERT_EQ(info->GetTrgText(i, translation.put()), S_OK);
        EXPECT_EQ(bstr_view(source.get()), u"zorblat");
        EXPECT_EQ(bstr_view(translation.get()), i == 0 ? current : other);
        ASSERT_EQ(info->GetDictID(i, &dictID), S_OK);
        EXPECT_EQ(static_cast<std::int32_t>(dictID), written.dictionaryIds[entry]);
        ASSERT_EQ(info->GetDictWordLen(i, &length), S_OK);
        EXPECT_EQ(length, 0u);
        ASSERT_EQ(info->GetEnabled(i, &enabled), S_OK);
        EXPECT_EQ(enabled, 1);
    }
    BStr none;
    EXPECT_EQ(info->GetTrgText(2, none.put()), E_INVALIDARG);
    EXPECT_EQ(info->GetTrgText(-1, none.put()), E_INVALIDARG);
    EXPECT_EQ(info->LearnChoice(2), E_INVALIDARG);
    EXPECT_EQ(info->EnableAlternate(5, 1), E_INVALIDARG);

    // Any value other than 0 switches an alternative on.
    for (const LONG enabled : {0, 5}) {
        ASSERT_EQ(info->EnableAlternate(1, enabled), S_OK);
        LONG stored = -1;
        ASSERT_EQ(info->GetEnabled(1, &stored), S_OK);
        EXPECT_EQ(stored, enabled ? 1 : 0);
    }

    LONG matches = 0;
    BStr zorblat(u"zorblat"), zorblats(u"Zorblats"), dog(u"dog");
    EXPECT_EQ(info->CheckWordMatches(zorblat.get(), srcPOS, target.get(), trgPOS, wordLength, 0, 0,
                                     &matches),
              S_OK);
    EXPECT_EQ(matches, 1);
    EXPECT_EQ(
        info->CheckWordMatches(dog.get(), srcPOS, target.get(), trgPOS, wordLength, 0, 0, &matches),
        S_OK);
    EXPECT_EQ(matches, 0);

    // The other translation in place of the current one; the words after it move with it.
    Variant ids = MakeIntArray(written.dictionaryIds);
    Variant lengths = MakeIntArray(written.dictionaryWordLengths);
    Variant arrays[8];
    WriteWordArrays(written.source, &arrays[0], &arrays[1], &arrays[2], &arrays[3]);
    WriteWordArrays(written.target, &arrays[4], &arrays[5], &arrays[6], &arrays[7]);
    BSTR translation =
        SysAllocStringLen(written.output.data(), static_cast<UINT>(written.output.size()));
    ASSERT_EQ(info->FancyGenerateChosenInflection(
                  text.get(), 4, 11, &ids, &lengths, &arrays[0], &arrays[1], &arrays[2], &arrays[3],
                  1, &translation, &arrays[4], &arrays[5], &arrays[6], &arrays[7]),
              S_OK);
    std::u16string expected = written.output;
    expected.replace(static_cast<std::size_t>(targetWord->start),
                     static_cast<std::size_t>(targetWord->length), other);
    EXPECT_EQ(bstr_view(translation), expected);
    SysFreeString(translation);
    std::vector<WordArrayRecord> target2;
    ReadWordArrays(&target2, arrays[4], arrays[5], arrays[6], arrays[7]);
    const auto shift = static_cast<std::int32_t>(other.size()) - targetWord->length;
    for (const WordArrayRecord& before : written.target) {
        const auto after = std::find_if(
            target2.begin(), target2.end(),
            [&](const WordArrayRecord& w) { return w.sharedEntry == before.sharedEntry; });
        ASSERT_NE(after, target2.end());
        if (before.sharedEntry == targetWord->sharedEntry) {
            EXPECT_EQ(after->start, before.start);
            EXPECT_EQ(after->length, static_cast<std::int32_t>(other.size()));
        } else {
            EXPECT_EQ(after->start,
                      before.start > targetWord->start ? before.start + shift : before.start);
        }
    }
    EXPECT_TRUE(log->reports.empty());
}

TEST_F(EngineRequestsTest, AlternativeWordsSayWhenCharactersBecameQuestionMarks) {
    // More distinct characters outside code page 932 than the code page has stand-ins for.
    std::u16string many;
    for (char16_t c = 0x4E00; many.size() < 2000 && c < 0xA000; ++c) {
        try {
            WideToMultiByte(932, std::u16string_view(&c, 1), InvalidText::Strict);
        } catch (const TextConversionError&) {
            many += c;
        }
    }
    ASSERT_EQ(many.size(), 2000u);
    const struct {
        std::u16string target;
        LONG lost;  // 0: no report
    } cases[] = {
        {u"カフェ😀é", 0},                                                    // stand-ins carry them
        {many, 2000 - static_cast<LONG>(CodePageStandIns::Capacity() - 1)},  // é took one
    };
    auto words = engine.As<IAlternateWord3>();
    ASSERT_TRUE(words);
    for (const auto& c : cases) {
        log->reports.clear();
        BStr sentence(u"The café is open."), target(c.target);
        ComPtr<IDispatch> object;
        ASSERT_EQ(words->GenerateAlternateWords(sentence.get(), 4, 8, 0, target.get(), 0, 0,
                                                object.put()),
                  S_OK);
        if (c.lost == 0) {
            EXPECT_TRUE(log->reports.empty());
            continue;
        }
        ASSERT_EQ(log->reports.size(), 1u);
        EXPECT_EQ(log->reports[0].severity, 2);
        EXPECT_EQ(log->reports[0].code, ErrorCodeNumber(EngineErrorCode::CharactersNotInCodePage));
        ASSERT_EQ(log->reports[0].arg1.vt, VT_I4);
        EXPECT_EQ(log->reports[0].arg1.lVal, c.lost);
    }
}

TEST_F(EngineRequestsTest, ATranslationSaysWhenCharactersBecameQuestionMarks) {
    // Words of characters outside code page 932, more distinct ones than it has stand-ins for.
    std::u16string words;
    std::size_t distinct = 0;
    for (char16_t c = 0x4E00; distinct < 2000 && c < 0xA000; ++c) {
        try {
            WideToMultiByte(932, std::u16string_view(&c, 1), InvalidText::Strict);
        } catch (const TextConversionError&) {
            if (distinct % 50 == 0) words += u' ';
            words += c;
            ++distinct;
        }
    }
    ASSERT_EQ(distinct, 2000u);
    const struct {
        std::u16string text;
        LONG lost;  // 0: no report
    } cases[] = {
        {u"The café is open. Emoji 😀 here.", 0},
        {u"Open" + words + u".", 2000 - static_cast<LONG>(CodePageStandIns::Capacity())},
    };
    for (const auto& c : cases) {
        log->reports.clear();
        Translate(c.text);
        if (c.lost == 0) {
            EXPECT_TRUE(log->reports.empty());
            continue;
        }
        ASSERT_EQ(log->reports.size(), 1u);
        EXPECT_EQ(log->reports[0].severity, 2);
        EXPECT_EQ(log->reports[0].code, ErrorCodeNumber(EngineErrorCode::CharactersNotInCodePage));
        ASSERT_EQ(log->reports[0].arg1.vt, VT_I4);
        EXPECT_EQ(log->reports[0].arg1.lVal, c.lost);
    }
}

TEST_F(EngineRequestsTest, AlternativeTranslationsOfASentence) {
    auto alternates = engine.As<IAlternateTranslation2>();
    ASSERT_TRUE(alternates);
    const struct {
        const char16_t* html;  // "0" plain text, "1" HTML
        const char16_t* text;
    } cases[] = {
        {u"0", u"The cat sleeps."},
        {u"1", u"The cat sleeps."},
        // The block tag in front must not leave the first sentence empty.
        {u"1", u"<p>The cat sleeps.</p>"},
    };
    for (const auto& c : cases) {
        Put(u"HTML", c.html);
        auto source = make_com<PieceSource>(std::vector<std::u16string>{c.text});
        auto sink = make_com<TextSink>();
        ASSERT_EQ(alternates->GenerateAlternates(source.get(), sink.get(), nullptr, 5, 0xFFFFFFFF,
                                                 0xFFFFFFFF, log.get()),
                  S_OK);
        // Markup ahead of the sentence may come as a text of its own.
        std::u16string all;
        for (const std::u16string& written : sink->sentences) all += written;
        EXPECT_NE(all.find(u"猫"), std::u16string::npos) << Utf16ToUtf8(all);
        EXPECT_EQ(all.find(u"cat"), std::u16string::npos) << Utf16ToUtf8(all);
    }
    auto source = make_com<PieceSource>(std::vector<std::u16string>{u"The cat sleeps."});
    EXPECT_EQ(alternates->GenerateAlternates(source.get(), nullptr, nullptr, 5, 0, 3, log.get()),
              E_INVALIDARG);
    EXPECT_EQ(source->reads, 0);
    EXPECT_TRUE(log->reports.empty());
}

// Each ambiguous selection has readings of its own, best first, and the first is the sentence's
// normal translation.
TEST_F(EngineRequestsTest, AlternativesOfAnAmbiguousSelectionAreItsReadings) {
    auto alternates = engine.As<IAlternateTranslation2>();
    ASSERT_TRUE(alternates);
    const struct {
        const char16_t* text;
        unsigned start, end;                // 0xFFFFFFFF: no selection, the whole sentence
        std::vector<std::u16string> among;  // readings that must be offered
    } cases[] = {
        // What the phrase attaches to: the seeing or the man.
        {u"I saw the man with the telescope.", 15, 33, {u"望遠鏡で男を", u"望遠鏡の男を"}},
        {u"Time flies like an arrow.", 0xFFFFFFFF, 0xFFFFFFFF, {}},
        // "flies" a verb or a noun.
        {u"Time flies like an arrow.", 5, 10, {u"ように跳びます", u"ハエ"}},
        {u"Open the file.", 9, 13, {u"ファイルを開きます。"}},
        {u"Delete old files and folders.", 7, 28, {}},  // how far "old" reaches
        // How much of the coordination the phrase after it qualifies; the normal reading
        // attaches it to the verb, outside the selection.
        {u"Copy the files and folders in the list.",
         9,
         38,
         {u"リストにファイルと", u"リストのファイルとフォルダー", u"ファイルとリストのフォルダー"}},
        {u"He reads books and papers on the train.", 9, 38, {u"汽車の本と紙", u"本と汽車の紙"}},
        {u"I met the manager and the assistant of the shop.",
         10,
         47,
         {u"店のマネージャーと助手", u"マネージャーと店の助手"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.text));
        auto source = make_com<PieceSource>(std::vector<std::u16string>{c.text});
        auto sink = make_com<TextSink>();
        ASSERT_EQ(alternates->GenerateAlternates(source.get(), sink.get(), nullptr, 5, c.start,
                                                 c.end, log.get()),
                  S_OK);
        std::vector<std::u16string> readings;
        for (const std::u16string& written : sink->sentences) {
            if (written.find_first_not_of(u" \r\n") != std::u16string::npos)
                readings.push_back(written);
        }
        ASSERT_GE(readings.size(), 2u);
        const std::set<std::u16string> distinct(readings.begin(), readings.end());
        EXPECT_EQ(distinct.size(), readings.size());
        EXPECT_EQ(Utf16ToUtf8(readings.front()), Translate(c.text));
        for (const std::u16string& wanted : c.among) {
            EXPECT_TRUE(std::any_of(readings.begin(), readings.end(), [&](const std::u16string& r) {
                return r.find(wanted) != std::u16string::npos;
            })) << Utf16ToUtf8(wanted);
        }
        for (const std::u16string& reading : readings)
            EXPECT_EQ(reading.find(u"@$"), std::u16string::npos);
    }
    EXPECT_TRUE(log->reports.empty());
}

// Clients know a dictionary by its place in the style's list, in the alignment and in the
// alternatives alike, wherever the list puts the user dictionary (the engine's own numbers are
// 10001 and 1 here).
TEST_F(EngineRequestsTest, DictionaryIdsAreTheDictionariesPlacesInTheStylesList) {
    const ComPtr<IUDFile> file = NewUserDictionary(u"Words");
    ASSERT_TRUE(file);
    AddNoun(file.get(), u"zorblat", u"zorblats", u"ニャンコ");
    const std::u16string words = u"file:///Words.ZPUEJ",
                         system = u"builtin://Zentrovia E to J Dictionary.sdej";
    const struct {
        std::u16string first, second;
        std::int32_t user, system;
    } cases[] = {{words, system, 0, 1}, {system, words, 1, 0}};
    const std::u16string sentence = u"The zorblat sleeps.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        Put(u"Dictionary_0", c.first);
        Put(u"Dictionary_1", c.second);
        const WrittenSentence written = TranslateAligned(sentence);
        const auto idAt = [&](std::int32_t start) -> std::int32_t {
            for (const WordArrayRecord& w : written.source)
                if (w.start == start) return written.dictionaryIds[w.sharedEntry];
            return -1;
        };
        EXPECT_EQ(idAt(4), c.user);     // zorblat
        EXPECT_EQ(idAt(12), c.system);  // sleeps

        const auto zorblat = std::find_if(written.source.begin(), written.source.end(),
                                          [](const WordArrayRecord& w) { return w.start == 4; });
        ASSERT_NE(zorblat, written.source.end());
        const auto target = std::find_if(
            written.target.begin(), written.target.end(),
            [&](const WordArrayRecord& w) { return w.sharedEntry == zorblat->sharedEntry; });
        ASSERT_NE(target, written.target.end());
        ComPtr<IDispatch> object;
        BStr text(sentence), current(u"ニャンコ");
        ASSERT_EQ(engine.As<IAlternateWord3>()->GenerateAlternateWords(
                      text.get(), 4, 11, static_cast<UINT>(zorblat->partOfSpeech), current.get(),
                      static_cast<UINT>(target->partOfSpeech), 0, object.put()),
                  S_OK);
        auto info = object.As<IAlternateWordsInfo2>();
        ASSERT_TRUE(info);
        UINT count = 0, dictID = 0;
        ASSERT_EQ(info->get_count(&count), S_OK);
        ASSERT_GE(count, 1u);
        ASSERT_EQ(info->GetDictID(0, &dictID), S_OK);
        EXPECT_EQ(static_cast<std::int32_t>(dictID), c.user);
    }
}

// Whatever is selected and however many are asked for, the call ends with what the sentence has.
TEST_F(EngineRequestsTest, AlternativesEndCleanlyWhenThereAreFewOrNone) {
    auto alternates = engine.As<IAlternateTranslation2>();
    ASSERT_TRUE(alternates);
    const auto readings = [&](const char16_t* text, unsigned maxAlternates, unsigned start,
                              unsigned end) {
        auto source = make_com<PieceSource>(std::vector<std::u16string>{text});
        auto sink = make_com<TextSink>();
        EXPECT_EQ(alternates->GenerateAlternates(source.get(), sink.get(), nullptr, maxAlternates,
                                                 start, end, log.get()),
                  S_OK);
        std::vector<std::string> written;
        for (const std::u16string& w : sink->sentences) {
            if (w.find_first_not_of(u" \r\n") != std::u16string::npos)
                written.push_back(Utf16ToUtf8(w));
        }
        return written;
    };
    const struct {
        const char16_t* text;
        unsigned start, end;
        std::size_t count;  // 0: more than one
    } cases[] = {
        {u"Yes.", 0, 3, 1},                               // one reading
        {u"I saw the man with the telescope.", 0, 0, 1},  // an empty selection
        {u"The cat sleeps.", 40, 50, 0},                  // beyond the end: the whole sentence
        {u"zorp blick fnarg quux blorf wibble.", 0xFFFFFFFF, 0xFFFFFFFF, 1},  // not translated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.text));
        const std::vector<std::string> got = readings(c.text, 5, c.start, c.end);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front(), Translate(c.text));
        if (c.count != 0) {
            EXPECT_EQ(got.size(), c.count);
        } else {
            EXPECT_GE(got.size(), 2u);
        }
    }
    // The number asked for is not a limit: more or fewer than the sentence has give the same.
    const auto some = readings(u"I saw the man with the telescope.", 5, 15, 33);
    ASSERT_GE(some.size(), 2u);
    for (unsigned asked : {0u, 1u, 1000u})
        EXPECT_EQ(readings(u"I saw the man with the telescope.", asked, 15, 33), some) << asked;
    EXPECT_TRUE(log->reports.empty());
}

// What the core does on the road of every translation, seen through the engine object.
TEST_F(EngineRequestsTest, TranslationsOnTheMainRoad) {
    const struct {
        const char16_t* text;
        const char* contains;  // "" for nothing in particular
        const char* lacks;     // "" for nothing in particular
    } cases[] = {
        // A word with a run of letters is the word it stands for, and the mark of it stays inside.
        {u"It was cooool.", "涼し", "@$"},
        {u"That is greeeat.", "【", "@$"},
        // Scale words go into the number as Japanese units.
        {u"He has 1.5 billion yen.", "15億円", "十億"},
        {u"There are 3 million users.", "300万", "百万"},
        {u"The book has 3 thousand pages.", "3千ページ", "千つ"},
        // A single letter names a key or an option; an article is left out.
        {u"Press A to continue.", "A を押して", ""},
        {u"Choose option (a) or option (b).", "(a)", "()"},
        {u"Show only a box outline of the objects", "", " a "},
        // A telephone number keeps its blank and its hyphen.
        {u"Call (555) 123-4567 now.", "(555) 123-4567", ""},
        // Mostly unknown words: the sentence stays as written, not word salad.
        {u"zorp blick fnarg quux blorf wibble.", "zorp blick fnarg quux blorf wibble.", ""},
        {u"Lorem ipsum amet consectetur adipiscing elit.",
         "Lorem ipsum amet consectetur adipiscing elit.", ""},
        // Characters code page 932 lacks come back as the source wrote them.
        {u"Emoji 😀 here.", "😀", "?"},
        {u"The café is open.", "café", "?"},
        {u"Résumé", "Résumé", "?"},
        // A user-defined character of the source is its own, not a stand-in for another.
        {u"The caf\u00e9 sign \ue000 shows.", "\xee\x80\x80", "?"},
        // A name the system dictionary translates takes its translation, not a guess that keeps
        // the English spelling.
        {u"I went to London.", "ロンドン", "London"},
        {u"John lives in Paris.", "パリ", "Paris"},
    };
    for (const auto& c : cases) {
        const std::string japanese = Translate(c.text);
        SCOPED_TRACE(Utf16ToUtf8(c.text) + " -> " + japanese);
        if (*c.contains) {
            EXPECT_NE(japanese.find(c.contains), std::string::npos);
        }
        if (*c.lacks) {
            EXPECT_EQ(japanese.find(c.lacks), std::string::npos);
        }
    }
    EXPECT_TRUE(log->reports.empty());
}

TEST_F(EngineRequestsTest, HighLevelPartOfSpeechNames) {
    auto info = engine.As<IFinePOSInfo>();
    ASSERT_TRUE(info);
    auto codeOf = [](std::string_view category) {
        return static_cast<UINT>(ej::POSTagCode(static_cast<int>(*ej::FindCategory(category))));
    };
    const struct {
        UINT code;
        const char16_t* name;
    } cases[] = {
        {codeOf("VT01"), u"Verb"},
        {codeOf("N"), u"Noun"},
        {ej::kNoPOSTag, u"MiscOther"},
        {99999, u"MiscOther"},  // no tag: its name is none
    };
    for (const auto& c : cases) {
        BStr name;
        ASSERT_EQ(info->GetHighLevelPOSName(c.code, name.put()), S_OK) << c.code;
        EXPECT_EQ(bstr_view(name.get()), std::u16string_view(c.name)) << c.code;
    }
}

TEST_F(EngineRequestsTest, AnalyzeFileReadsTheDocumentTypeOfSGMLFilesOnce) {
    auto analyzer = engine.As<IZentroviaFileAnalyzer>();
    ASSERT_TRUE(analyzer);
    for (const char16_t* other : {u"page.htm", u"page.html", u"report.sgmlx", u"sgml", u""}) {
        ComPtr<IDispatch> object;
        EXPECT_EQ(analyzer->AnalyzeFile(BStr(other).get(), nullptr, object.put()), S_OK);
        EXPECT_FALSE(object) << Utf16ToUtf8(other);
    }
    auto source = make_com<PieceSource>(std::vector<std::u16string>{
        u"<!DOCTYPE report PUBLIC \"-//Example//DTD Report//EN\">\n<report>x</report>"});
    for (const char16_t* name : {u"/docs/a.b/Report.SGML", u"report.sgm"}) {
        ComPtr<IDispatch> object;
        ASSERT_EQ(analyzer->AnalyzeFile(BStr(name).get(), source.get(), object.put()), S_OK);
        EXPECT_TRUE(object) << Utf16ToUtf8(name);
    }
    ComPtr<IDispatch> object;
    ASSERT_EQ(analyzer->AnalyzeFile(BStr(u"r.sgml").get(), source.get(), object.put()), S_OK);
    auto document = object.As<IZentroviaSGMLDocument>();
    ASSERT_TRUE(document);
    EXPECT_EQ(source->reads, 0);
    for (int call = 0; call < 2; ++call) {
        BStr docType;
        ASSERT_EQ(document->GetDocType(docType.put()), S_OK);
        EXPECT_EQ(bstr_view(docType.get()), u"-//Example//DTD Report//EN");
    }
    const int reads = source->reads;
    BStr again;
    ASSERT_EQ(document->GetDocType(again.put()), S_OK);
    EXPECT_EQ(source->reads, reads);
}
// A sentence over the word limit is translated clause by clause, and none of it is lost.
TEST_F(EngineRequestsTest, SentencesOverTheWordLimitAreTranslatedByClauses) {
    for (int clauses : {20, 26, 40}) {
        std::u16string text;
        for (int i = 0; i < clauses; ++i) text += u"the program reads the file, ";
        text += u"and the window shows the result.";
        const std::string japanese = Translate(text);
        SCOPED_TRACE(std::to_string(clauses) + " clauses -> " + japanese);
        EXPECT_EQ(japanese.find("program"), std::string::npos);
        EXPECT_EQ(japanese.find("window"), std::string::npos);
        EXPECT_NE(japanese.find("ウィンドウ"), std::string::npos);
        std::size_t files = 0;
        for (std::size_t at = japanese.find("ファイル"); at != std::string::npos;
             at = japanese.find("ファイル", at + 1))
            ++files;
        EXPECT_EQ(files, static_cast<std::size_t>(clauses));
    }
    // One run of words with nowhere to cut is cut into pieces short enough to parse whole:
    // no piece comes back as fragments.
    const std::u16string run =
        u"For example there are different options for 2D and 3D object labels Click Use "
        u"Wizard to Create Form in a database file window The edited text is returned to "
        u"standard output when the dialog is closed Inserts a special character as a "
        u"footnote or endnote anchor You then protect the whole sheet and save the "
        u"document Calculates a serial time value for the specified hour minute and "
        u"second parameters that are passed as numeric value At the end of this help page "
        u"we'll discuss the scope of page styles in detail You can enable the display of "
        u"mean value lines and trend lines using commands on the Insert menu Specifies "
        u"the URL (absolute or relative) to be entered by the viewer in order to see the "
        u"presentation These icons mark ";
    const std::string japanese = Translate(run + u"now.");
    EXPECT_EQ(japanese.find("\u2225"), std::string::npos) << japanese;
}
// The source's line breaks, blank lines and trailing blanks are the client's: they come back as
// the source wrote them.
TEST_F(EngineRequestsTest, LineBreaksAndBlankLinesComeBackAsWritten) {
    const struct {
        const char16_t* text;
        const char* japanese;
    } cases[] = {
        {u"The cat sleeps.\r\nThe dog runs.\r\n\r\nOpen the file.\r\n\r\n",
         "猫は寝ます。\r\n犬は走ります。\r\n\r\nファイルを開きます。\r\n\r\n"},
        {u"The cat sleeps.\n\nThe dog runs.\n\n", "猫は寝ます。\n\n犬は走ります。\n\n"},
        {u"The cat sleeps.\n", "猫は寝ます。\n"},
        {u"\nThe cat sleeps.", "\n猫は寝ます。"},
        {u"Open the file.  ", "ファイルを開きます。  "},
    };
    for (const auto& c : cases) EXPECT_EQ(Translate(c.text), c.japanese) << Utf16ToUtf8(c.text);
}

// A writer's hold of every reader slot of an archive file, through a descriptor of its own.
bool HoldAsWriter(int fd, bool hold) {
    struct flock all {};
    all.l_type = hold ? F_WRLCK : F_UNLCK;
    all.l_whence = SEEK_SET;
    all.l_start = 0xFFFFFFF6;
    all.l_len = SimpleFileLock_::kSlotCount;
    return ::fcntl(fd, F_OFD_SETLK, &all) == 0;
}

// Tries, while the translation reads its text, to write the archive.
class WriterDuringRead : public NoDispatchObject<ITranslationSource> {
  public:
    explicit WriterDuringRead(int fd) : fd_(fd) {}
    HRESULT ReadCharacters(BSTR* data) override {
        const std::u16string text = reads++ == 0 ? u"The cat sleeps." : u"";
        if (!text.empty()) {
            writerGotIn = HoldAsWriter(fd_, true);
            if (writerGotIn) HoldAsWriter(fd_, false);
        }
        *data = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return S_OK;
    }
    int reads = 0;
    bool writerGotIn = true;

  private:
    int fd_;
};

// A translation holds the files of its style's example archives for the whole run: no writer
// gets in while it reads; while a writer holds an archive, the translation is refused and says
// so, and it goes on once the writer is done.
TEST_F(EngineRequestsTest, ATranslationHoldsItsArchivesFilesOrIsRefused) {
    auto information = engine.As<IZTDictionaryInformation>();
    ASSERT_TRUE(information);
    BStr name(u"Phrases"), path;
    int errCode = -1;
    ASSERT_EQ(information->CreateDictionary(kTMADictionaryKind, name.get(), &errCode), S_OK);
    ASSERT_EQ(errCode, 0);
    ASSERT_EQ(information->GetDictionaryFilePath(kTMADictionaryKind, name.get(), path.put()), S_OK);
    Put(u"Dictionary_0", u"file:///Phrases.ZPMEJ");
    Put(u"Dictionary_1", u"builtin://Zentrovia E to J Dictionary.sdej");
    const int writer = ::open(Utf16ToUtf8(bstr_view(path.get())).c_str(), O_RDWR);
    ASSERT_GE(writer, 0);

    auto source = make_com<WriterDuringRead>(writer);
    auto sink = make_com<TextSink>();
    auto progress = make_com<RecordingProgress>();
    auto job = Start(source.get(), sink.get(), progress.get());
    progress->finished.Wait();
    job.reset();
    EXPECT_FALSE(source->writerGotIn);
    ASSERT_EQ(sink->sentences.size(), 1u);
    EXPECT_NE(sink->sentences[0].find(u"猫"), std::u16string::npos);
    ASSERT_TRUE(log->reports.empty());

    ASSERT_TRUE(HoldAsWriter(writer, true));
    EXPECT_EQ(Translate(u"The cat sleeps.", E_FAIL), "");
    ASSERT_EQ(log->reports.size(), 1u);
    EXPECT_EQ(log->reports[0].code, 9999);
    ASSERT_TRUE(HoldAsWriter(writer, false));
    ::close(writer);
    EXPECT_NE(Translate(u"The cat sleeps.").find("猫"), std::string::npos);
}

namespace {

// A dictionary kind that offers its file's hold under the engine's name for it; the hold counts
// its taking and can be made to fail.
class LockableDictionaryRep : public ej::RewritingDictionaryRep_ {
  public:
    class Hold : public ej::DictionaryInterface_, public SimpleFileLock_ {
      public:
        int taken = 0, givenBack = 0;
        bool fail = false;

      protected:
        void OnSharedLocked() override {
            if (fail) throw LockAttemptFailed(this);
            ++taken;
        }
        void OnSharedUnlocking() override { ++givenBack; }
    };

    LockableDictionaryRep(ej::Dictionary_EX inner, int fd)
        : RewritingDictionaryRep_(std::move(inner), {}) {
        hold.SetHandle(fd);
    }
    ej::DictionaryInterface_* GetInterface(const std::string& name) override {
        return name == "Dictionary_EJ_35UserDict_LockingInterface" ? &hold : nullptr;
    }
    Hold hold;
};

}  // namespace

TEST(TranslationGate, DictionariesThatOfferAFileHoldAreHeldForTheWholeRequest) {
    engine_testing::EngineEnvironment environment;
    const std::filesystem::path file = environment.Root() / "lockable";
    engine_testing::WriteFile(file, "data");
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ej::Dictionary_EX inner;
    inner.CreateTemporary();
    auto* rep = new LockableDictionaryRep(inner, fd);
    TranslationSettings settings;
    ej::Dictionary_EX plain;
    plain.CreateTemporary();
    settings.dictionaries = {plain, ej::Dictionary_EX::FromRep(rep)};
    {
        const TranslationGateHolder gate(settings);
        EXPECT_EQ(rep->hold.taken, 1);
        EXPECT_EQ(rep->hold.givenBack, 0);
    }
    EXPECT_EQ(rep->hold.givenBack, 1);
    // A hold that cannot be had refuses the request and leaves the gate free for the next one.
    rep->hold.fail = true;
    EXPECT_THROW(TranslationGateHolder{settings}, LockAttemptFailed);
    rep->hold.fail = false;
    {
        DictionaryGateHolder exclusive(ProcessDictionaryGate(),
                                       DictionaryGateHolder::Mode::Exclusive);
    }
    settings.dictionaries.clear();
    ::close(fd);
}
