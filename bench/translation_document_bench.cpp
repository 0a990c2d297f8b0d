// A translation document of 50,000 sentence pairs saved as a workspace and opened again, and
// saved as TMX: whole files on disk, in a registry folder of the benchmark's own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "bench/quiet_document_interface.h"
#include "platform/com/apartment.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

constexpr std::size_t kDocumentSentences = 50000;

// The constructor body runs after home and ui exist, so the environment variable gets a real
// folder and the document a live interface. The variable is set before COM starts and before the
// document is made, so both find the benchmark's own folder.
struct DocumentBench {
    DocumentBench() {
        ::setenv("ZTPRO_HOME", home.Path().c_str(), 1);
        CoInitialize(nullptr);
        document = std::make_unique<TranslatorAssistantDoc>(ui, nullptr);
        for (std::size_t i = 0; i < kDocumentSentences; ++i) {
            SentenceTransferRecord record;
            // Adds zero to six letters x, so the 50,000 sentences share seven source texts: i = 9
            // gives two, "The quick brown fox xx jumps."
            record.sourceText = u"The quick brown fox " + std::u16string(i % 7, u'x') + u" jumps.";
            record.translationText = u"素早い茶色の狐が跳ぶ。";
            record.posSettings = {POSSettingEntry{4, 5, u"Noun"}};
            document->Sentences().AppendSentence(record).SetMachineTranslated(true);
        }
    }
    std::string Path(const char* name) const {
        return (std::filesystem::path(home.Path()) / name).string();
    }

    win32::testing::TempDir home;
    QuietInterface ui;
    std::unique_ptr<TranslatorAssistantDoc> document;
};

// Built on the first call, outside the timed loops, and never deleted, so no destructor of the
// fixture runs at exit.
DocumentBench& Shared() {
    static DocumentBench* bench = new DocumentBench;
    return *bench;
}

void BM_TranslationDocumentSaveWorkspace50k(benchmark::State& state) {
    DocumentBench& bench = Shared();
    const std::string path = bench.Path("bench.tad");
    for (auto _ : state)
        if (!bench.document->OnSaveDocument(path)) state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * kDocumentSentences);
    // Each pass writes the same path, so this is the size of one save, not a sum.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_TranslationDocumentSaveWorkspace50k)->Unit(benchmark::kMillisecond);

void BM_TranslationDocumentLoadWorkspace50k(benchmark::State& state) {
    DocumentBench& bench = Shared();
    // Its own file, written before timing starts, so loading can be run without the save
    // benchmark.
    const std::string path = bench.Path("bench-load.tad");
    if (!bench.document->OnSaveDocument(path)) state.SkipWithError("save failed");
    for (auto _ : state) {
        // A new document for each pass, so its construction and destruction are timed too.
        // Comparing the count catches an open that reports success with sentences missing.
        TranslatorAssistantDoc reader(bench.ui, nullptr);
        if (!reader.OnOpenDocument(path) ||
            reader.Sentences().GetSentenceCount() != kDocumentSentences)
            state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * kDocumentSentences);
}
BENCHMARK(BM_TranslationDocumentLoadWorkspace50k)->Unit(benchmark::kMillisecond);

void BM_TranslationDocumentSaveTMX50k(benchmark::State& state) {
    DocumentBench& bench = Shared();
    // The save call is the one used for the workspace; only the extension in the path differs.
    const std::string path = bench.Path("bench.tmx");
    for (auto _ : state)
        if (!bench.document->OnSaveDocument(path)) state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * kDocumentSentences);
}
BENCHMARK(BM_TranslationDocumentSaveTMX50k)->Unit(benchmark::kMillisecond);

}  // namespace
