// A text file imported into a translation document through the engine's own sentence-end
// finder, as File Open does, then saved as a workspace and as TMX. The engine is served from
// this process over the built data, in a scratch registry store. ZT_DOCUMENT_SAMPLE names the
// text file (data/samples/sample-en.txt); with ZT_DOCUMENT_SAMPLE_OUT the two saved files are
// left in that folder for a look.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_identity.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/server/engine_registration.h"
#include "engine-server/server/engine_server.h"
#include "framework/published_engine_locator.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

// Alerts and lines for the error log go to standard error.
class SampleInterface : public DocumentUserInterface {
  public:
    static void Print(const std::u16string& text) {
        std::string narrow;
        for (char16_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        std::fprintf(stderr, "%s\n", narrow.c_str());
    }
    int UILanguage() const override { return 0; }
    void ShowErrorText(const std::u16string& text) override { Print(text); }
    void ReportOutOfMemory() override {}
    void ReportErrorCode(unsigned long) override {}
    void ReportHResult(HRESULT hr) override { std::fprintf(stderr, "HRESULT %08x\n", hr); }
    void ReportUnknownException() override {}
    void ShowAlert(Alert, const std::u16string& text, const std::u16string&) override {
        Print(text);
    }
    bool AskOkCancel(const std::u16string&) override { return false; }
    Answer AskYesNoCancel(const std::u16string&) override { return kNo; }
    void ShowMessage(const std::u16string& text) override { Print(text); }
    std::optional<std::string> AskSavePath(const std::string&, bool) override { return {}; }
    void PostSaveAs() override {}
    bool AskOpenProperties(OpenDocumentProperties&) override { return true; }
    std::unique_ptr<TMXImportQuestions> MakeTMXImportQuestions(const std::string&) override {
        return nullptr;
    }
    std::unique_ptr<ProgressWindow> CreateProgressWindow(const std::u16string&,
                                                         const std::u16string&,
                                                         const std::u16string&, bool) override {
        return nullptr;
    }
    void PumpMessages() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void EnableMainWindow(bool) override {}
    void AddErrorLine(const std::u16string& english, const std::u16string&) override {
        Print(english);
    }
    void KickIdle() override {}
    std::shared_ptr<BackgroundWorkHost> WorkHost() override { return nullptr; }
    std::vector<std::string> ViewKinds() override { return {"SideBySide"}; }
    void SwitchViews(const std::string&) override {}
    void RestoreViewKinds(const std::vector<std::string>&) override {}
    void RefreshViews() override {}
};

void BM_TranslationDocumentImportSampleThroughEngine(benchmark::State& state) {
    const char* sample = std::getenv("ZT_DOCUMENT_SAMPLE");
    if (!sample) {
        state.SkipWithError("ZT_DOCUMENT_SAMPLE names no text file");
        return;
    }
    const char* keep = std::getenv("ZT_DOCUMENT_SAMPLE_OUT");
    engine_testing::EngineEnvironment environment;
    const std::filesystem::path data =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
        "share/ztpro/ej";
    ::setenv(kEngineDataFolderVariable, data.c_str(), 1);
    if (RegisterEngineServer(u"/opt/ztpro/bin/ZPEJTranslationEngine") != S_OK ||
        CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK) {
        state.SkipWithError("engine setup failed");
        return;
    }
    DWORD cookie = 0;
    CoRegisterClassObject(CLSID_TranslationEngine, MakeTranslationEngineClassObject().get(),
                          CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    {
        EngineLocatorRegistration locator;
        SampleInterface ui;
        const std::filesystem::path folder =
            keep ? std::filesystem::path(keep) : environment.Home();
        std::size_t sentences = 0;
        for (auto _ : state) {
            TranslatorAssistantDoc document(ui, nullptr);
            if (!document.ImportTextDocument(sample, 0, false) ||
                !document.OnSaveDocument((folder / "sample-en.tad").string()) ||
                !document.OnSaveDocument((folder / "sample-en.tmx").string())) {
                state.SkipWithError("import or save failed");
                break;
            }
            sentences = document.Sentences().GetSentenceCount();
        }
        state.counters["sentences"] = static_cast<double>(sentences);
    }
    if (cookie) CoRevokeClassObject(cookie);
    CoUninitialize();
}
BENCHMARK(BM_TranslationDocumentImportSampleThroughEngine)->Unit(benchmark::kMillisecond);

}  // namespace
