// Lexical charts built per second on English sentences, over the default
// dictionary through the rewriting dictionaries. ZT_LEXICAL_BENCH_TEXT may name
// a file of sentences, one a line; otherwise a small built-in sample is used.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/sample_sentences.h"
#include "platform/win32/codepage.h"
#include "tools/lexical_chart/lexical_chart_driver.h"

namespace {

// Measures chart building alone: the driver splits the sample lines into sentences before timing
// starts, and each iteration then builds one chart. The sentences are taken in turn, starting
// again at the first after the last, so long and short ones weigh equally in the average. The
// dictionary is looked up from the folder above the one holding the running executable, whatever
// the current directory is.
std::filesystem::path DefaultDictionary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "share/ztpro/ej/Zentrovia E to J Dictionary.sdej";
}

std::vector<std::string> SampleSentences() {
    return zt_bench::SampleSentences(
        "ZT_LEXICAL_BENCH_TEXT",
        {"Cannot open the file for writing.",
         "The boys went to school in New York on May 3rd, 1999.",
         "Please enter a valid e-mail address such as info@example.com.",
         "John F. Kennedy was the president of the U.S.A. at that time.",
         "Select the files you want to copy and press the OK button.",
         "An unexpected error occurred while reading the configuration.",
         "The state-of-the-art printer supports 10-20 pages per minute.",
         "Warning: the disk is almost full; delete some files to continue."});
}

void BM_LexicalChartsPerSecond(benchmark::State& state) {
    LexicalChartDriver driver(DefaultDictionary());
    std::vector<std::vector<Token>> sentences;
    for (const std::string& line : SampleSentences()) {
        // A line may hold several sentences; they are all put into one flat list, so an iteration
        // stands for a sentence and not for a line.
        for (auto& sentence : driver.Sentences(Utf8ToUtf16(line))) sentences.push_back(sentence);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(driver.BuildChart(sentences[next]));
        // With three sentences, next runs 0, 1, 2, 0.
        if (++next == sentences.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LexicalChartsPerSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
