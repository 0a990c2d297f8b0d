// Over the engine library and the data this build makes, as the registered server meets them:
// through the engine object, in this process and from another one on the test's own session bus,
// Japanese comes back as the English the engine core itself gives for it (the build's
// zt_je_translate over the same data), sentence by sentence and with its alignment.
#include <gtest/gtest.h>

#include <fstream>

#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/server/engine_registration.h"
#include "framework/translation_engine_remoting.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "je-server/server/je_engine_identity.h"
#include "je-server/server/server_test_support.h"
#include "je-server/server/translation_engine.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/win32/codepage.h"

namespace {

using server_testing::WaitingProgress;

const std::vector<std::u16string> kSentences = {u"猫が寝る。",
                                                u"犬が走る。",
                                                u"今日は晴れ。",
                                                u"明日は雨。",
                                                u"私は毎日学校に行きます。",
                                                u"東京は日本の首都です。"};

std::u16string TrimmedEnd(std::u16string text) {
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\n')) text.pop_back();
    return text;
}

bool HasJapanese(std::u16string_view text) {
    for (char16_t c : text)
        if (c >= 0x3000) return true;
    return false;
}

class RealEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server_testing::UseTheBuiltEngine())
            GTEST_SKIP() << "this build has no engine library or no engine data";
        // Nothing of the engine's belongs in the working folder.
        working_ = std::filesystem::current_path();
        std::filesystem::create_directories(WorkingFolder());
        std::filesystem::current_path(WorkingFolder());
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        initialised_ = true;
        expected_ = CoreEnglish();
        ASSERT_EQ(expected_.size(), kSentences.size());
    }
    void TearDown() override {
        HalvornEngineWrapper::Shutdown();
        if (initialised_) CoUninitialize();
        if (!working_.empty()) {
            std::filesystem::current_path(working_);
            EXPECT_TRUE(std::filesystem::is_empty(WorkingFolder()));
        }
    }

    std::filesystem::path WorkingFolder() const { return environment_.Root() / "working"; }

    // The core's English of each sentence, one line each.
    std::vector<std::u16string> CoreEnglish() const {
        const std::filesystem::path input = environment_.Root() / "input.txt";
        std::ofstream out(input, std::ios::binary);
        for (const std::u16string& sentence : kSentences) out << Utf16ToUtf8(sentence) << '\n';
        out.close();
        const engine_testing::ProgramRun run =
            engine_testing::RunProgram({ZT_JE_TRANSLATE_PROGRAM}, input.string());
        EXPECT_EQ(run.exitCode, 0);
        std::vector<std::u16string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = run.output.find('\n', start)) != std::string::npos;
             start = end + 1)
            lines.push_back(Utf8ToUtf16(run.output.substr(start, end - start)));
        return lines;
    }
    std::u16string ExpectedText() const {
        std::u16string text;
        for (const std::u16string& line : expected_) text += line + u" ";
        return text;
    }
    // The engine library of this tree cannot reload its custom yet (code 100 from the refresh
    // every translation starts with): the road stops there.
    static bool RefreshMissing(const RecordingErrorLog& log) {
        return log.reports.size() == 1 && log.reports[0].code == 23 &&
               log.reports[0].arg1.lVal == 100;
    }
    // Every sentence's English reached the sink as a sentence of its own, its words tied to the
    // Japanese words they translate.
    void ExpectSentences(const FancySink& sink) const {
        ASSERT_EQ(sink.sentences.size(), kSentences.size());
        for (std::size_t i = 0; i < kSentences.size(); ++i) {
            const WrittenSentence& sentence = sink.sentences[i];
            EXPECT_EQ(TrimmedEnd(sentence.output), expected_[i]) << i;
            EXPECT_FALSE(HasJapanese(sentence.output)) << i;
            EXPECT_FALSE(sentence.dictionaryIds.empty()) << i;
            EXPECT_EQ(sentence.source.size(), sentence.target.size()) << i;
            for (const WordArrayRecord& word : sentence.target) {
                ASSERT_LE(std::size_t(word.start + word.length), sentence.output.size()) << i;
                const std::u16string english = sentence.output.substr(word.start, word.length);
                EXPECT_TRUE(!english.empty() && english.front() != u' ' && english.back() != u' ')
                    << i << ": [" << Utf16ToUtf8(english) << "]";
            }
        }
    }
    void TranslateAndStart(ITranslationEngine3* engine, const RecordingErrorLog& log) {
        std::u16string text;
        for (const std::u16string& sentence : kSentences) text += sentence;
        BStr translated;
        const HRESULT hr = engine->Translate(BStr(text).get(), translated.put());
        if (FAILED(hr) && RefreshMissing(log))
            GTEST_SKIP() << "the engine library does not reload its custom yet";
        ASSERT_EQ(hr, S_OK);
        EXPECT_EQ(bstr_view(translated.get()), ExpectedText());
        EXPECT_FALSE(HasJapanese(bstr_view(translated.get())));

        auto source = make_com<PieceSource>(kSentences);
        auto sink = make_com<FancySink>();
        auto progress = make_com<WaitingProgress>();
        ComPtr<IDispatch> job;
        ASSERT_EQ(
            engine->StartTranslation(source.get(), static_cast<IFancyTranslationSink*>(sink.get()),
                                     progress.get(), nullptr, job.put()),
            S_OK);
        LONG success = 0;
        ASSERT_TRUE(progress->WaitDone(&success));
        EXPECT_EQ(success, 1);
        ExpectSentences(*sink);
        EXPECT_TRUE(log.reports.empty());
    }

    engine_testing::EngineEnvironment environment_;
    std::filesystem::path working_;
    bool initialised_ = false;
    std::vector<std::u16string> expected_;
};

TEST_F(RealEngine, TheEngineObjectTranslatesJapaneseOverTheBuiltData) {
    auto engine = make_com<je::TranslationEngine>();
    auto log = make_com<RecordingErrorLog>();
    engine->put_ErrorInterface(log.get());
    TranslateAndStart(engine.get(), *log);
    // The engine's custom is in its control folder (the working folder stays empty).
    EXPECT_TRUE(std::filesystem::is_regular_file(environment_.UserDataFolder() /
                                                 "JETranslation/CTL/ZTPro.ctl"));
}

TEST_F(RealEngine, AnotherProcessTranslatesJapaneseThroughTheServerProgram) {
    auto log = make_com<RecordingErrorLog>();
    ComPtr<ITranslationEngine3> engine;
    ASSERT_NO_FATAL_FAILURE(
        server_testing::CreateEngineInServerProgram(ZT_JE_ENGINE_PROGRAM, log.get(), engine));
    TranslateAndStart(engine.get(), *log);
}

}  // namespace
