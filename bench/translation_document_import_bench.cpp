// A text file imported into a translation document through the engine's own sentence-end
// finder, as File Open does, then saved as a workspace and as TMX. The engine is served from
// this process over the built data, in a scratch registry store. ZT_DOCUMENT_SAMPLE names the
// text file (data/samples/sample-en.txt); with ZT_DOCUMENT_SAMPLE_OUT the two saved files are
// left in that folder for a look.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "bench/quiet_document_interface.h"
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
class SampleInterface : public QuietInterface {
  public:
    static void Print(const std::u16string& text) {
        std::string narrow;
        for (char16_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        std::fprintf(stderr, "%s\n", narrow.c_str());
    }
    void ShowErrorText(const std::u16string& text) override { Print(text); }
    void ReportHResult(HRESULT hr) override { std::fprintf(stderr, "HRESULT %08x\n", hr); }
    void ShowAlert(Alert, const std::u16string& text, const std::u16string&) override {
        Print(text);
    }
    void ShowMessage(const std::u16string& text) override { Print(text); }
    void AddErrorLine(const std::u16string& english, const std::u16string&) override {
        Print(english);
    }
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
