// English sentences of up to 20 words parsed per second on one core: the
// lexical chart of each sentence is built once from the default dictionary,
// then every iteration runs the sentence driver over it (segmentation, all
// chart cells, the forest). ZT_PARSE_BENCH_GRAMMAR names the compiled grammar
// (the test grammar by default) and ZT_PARSE_BENCH_TEXT a file of sentences,
// one a line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ej-engine/parse/sentence_driver.h"
#include "platform/win32/codepage.h"
#include "tools/lexical_chart/lexical_chart_driver.h"

namespace {

std::filesystem::path BuildTree() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::filesystem::path GrammarFile() {
    if (const char* path = std::getenv("ZT_PARSE_BENCH_GRAMMAR")) return path;
    return BuildTree() / "data/test-grammar.zgr";
}

std::vector<std::string> SampleSentences() {
    std::vector<std::string> lines;
    if (const char* path = std::getenv("ZT_PARSE_BENCH_TEXT")) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
    }
    if (lines.empty()) {
        lines = {"The dog barks.",
                 "The dogs bark with the cats of the house.",
                 "A man sees the dog with the telescope in the park.",
                 "The boys went to school in New York on the third of May.",
                 "Select the files you want to copy and press the button.",
                 "An unexpected error occurred while the program was reading the configuration "
                 "file.",
                 "The printer in the office of the company prints twenty pages of the report in "
                 "a minute."};
    }
    return lines;
}

// A sentence's lexical chart with the cell flags it had before any parse,
// so that each iteration parses it afresh.
struct PreparedSentence {
    std::unique_ptr<ej::EJAnalysisSession> session;
    std::vector<std::uint16_t> cellFlags;
    std::uint8_t sessionFlags = 0;

    void Restore() {
        std::vector<ej::LexicalChartCell>& cells = session->chart.Cells();
        for (std::size_t i = 0; i < cells.size(); ++i) cells[i].flags = cellFlags[i];
        session->flags = sessionFlags;
    }
};

void BM_SentencesParsedPerSecond(benchmark::State& state) {
    const ej::GrammarTables grammar = ej::GrammarTables::Load(GrammarFile());
    LexicalChartDriver driver(BuildTree() / "share/ztpro/ej/Zentrovia E to J Dictionary.sdej");
    std::vector<PreparedSentence> sentences;
    for (const std::string& line : SampleSentences()) {
        for (LexicalChartResult& result : driver.BuildCharts(Utf8ToUtf16(line))) {
            if (result.session->chart.TokenCount() == 0) continue;
            PreparedSentence prepared{std::move(result.session), {}, 0};
            for (const ej::LexicalChartCell& cell : prepared.session->chart.Cells()) {
                prepared.cellFlags.push_back(cell.flags);
            }
            prepared.sessionFlags = prepared.session->flags;
            sentences.push_back(std::move(prepared));
        }
    }
    if (sentences.empty()) {
        state.SkipWithError("no sentences");
        return;
    }
    ej::SessionParseState parseState;
    std::size_t next = 0;
    for (auto _ : state) {
        PreparedSentence& sentence = sentences[next];
        sentence.Restore();
        benchmark::DoNotOptimize(
            ej::SentenceDriver(*sentence.session, grammar, parseState).AnalyzeEnglishSentence());
        if (++next == sentences.size()) next = 0;
    }
    state.counters["sentences_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SentencesParsedPerSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
