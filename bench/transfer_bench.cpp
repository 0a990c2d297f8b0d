// English sentences' Japanese trees through the transfer per second on one core (phrase
// patterns, fix-ups, the tree rules, which take most of it, and numbers): each sentence is
// looked up, parsed and built into its tree once, over the built default dictionary,
// grammar and transfer rules; every iteration transfers a fresh copy of the next tree, the
// copy made outside the timing. ZT_TRANSFER_BENCH_TEXT names a file of sentences, one a line.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/sample_sentences.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/kbest_table.h"
#include "ej-engine/parse/sentence_driver.h"
#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/transfer_driver.h"
#include "ej-engine/transfer/transfer_tables.h"
#include "ej-engine/transfer/tree_builder.h"
#include "platform/win32/codepage.h"
#include "tools/lexical_chart/lexical_chart_driver.h"

namespace {

std::filesystem::path ShareFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "share/ztpro/ej";
}

std::vector<std::string> SampleSentences() {
    return zt_bench::SampleSentences(
        "ZT_TRANSFER_BENCH_TEXT",
        {"The file was saved.", "Cannot open the file.", "The printer is not ready.",
         "Please restart the computer after the installation.",
         "Failed to read the configuration file; the default settings are used.",
         "The package failed to install. Trying to recover:",
         "If the download does not start, check the network settings and try again.",
         "The new version of the program saves your documents automatically every ten "
         "minutes while you work.",
         "Please close all other programs before you install the update, because the "
         "installer must replace several files that they use."});
}

// A sentence's session (which the tree's words point into) and its tree before the transfer.
struct TreeOfSentence {
    std::unique_ptr<ej::EJAnalysisSession> session;
    ej::JapaneseNodePtr tree;
};

std::vector<TreeOfSentence> BuildTrees(LexicalChartDriver& driver, const ej::GrammarTables& grammar,
                                       const std::vector<std::string>& lines) {
    std::vector<TreeOfSentence> trees;
    for (const std::string& line : lines) {
        for (LexicalChartResult& result : driver.BuildCharts(Utf8ToUtf16(line))) {
            if (result.session->chart.TokenCount() == 0) continue;
            ej::SessionParseState parse;
            parse.Reset(result.session->chart.TokenCount());
            try {
                if (ej::SentenceDriver(*result.session, grammar, parse).AnalyzeEnglishSentence() ==
                    ej::kAnalysisNoParse)
                    continue;
            } catch (const std::exception&) {
                continue;  // a limit hit: no tree
            }
            const auto table = ej::SetUpScoreTable(*result.session, parse.forest);
            ej::JapaneseNodePtr tree = ej::JapaneseTreeBuilder(*result.session, grammar, false)
                                           .BuildJapaneseTree(parse.forest, table.get());
            if (tree) trees.push_back({std::move(result.session), std::move(tree)});
        }
    }
    return trees;
}

void BM_SentencesTransferredPerSecond(benchmark::State& state) {
    const ej::GrammarTables grammar = ej::GrammarTables::Load(ShareFolder() / "english.zgr");
    const ej::TransferTables transfer =
        ej::TransferTables::Load(ShareFolder() / "Zentrovia E to J Transfer.ztr");
    LexicalChartDriver driver(ShareFolder() / "Zentrovia E to J Dictionary.sdej");
    const std::vector<TreeOfSentence> trees = BuildTrees(driver, grammar, SampleSentences());
    if (trees.empty()) {
        state.SkipWithError("no sentence parsed");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ej::JapaneseNodePtr copy = ej::CopyJapaneseTree(*trees[next].tree);
        state.ResumeTiming();
        ej::TransferSentence(*copy, transfer, ej::TransferOptions(), *trees[next].session);
        benchmark::DoNotOptimize(copy.get());
        if (++next == trees.size()) next = 0;
    }
    state.counters["sentences_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sentences"] = static_cast<double>(trees.size());
}
BENCHMARK(BM_SentencesTransferredPerSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
