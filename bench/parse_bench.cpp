// English sentences of up to 20 words parsed per second on one core: the
// lexical chart of each sentence is built once from the default dictionary,
// then every iteration runs the sentence driver over it (segmentation, all
// chart cells, the forest). ZT_PARSE_BENCH_GRAMMAR names the compiled grammar
// (the test grammar by default) and ZT_PARSE_BENCH_TEXT a file of sentences,
// one a line.
//
// BM_ParseByLength gives the median and 90th percentile parse time of
// sentences of 5, 20, 40 and 80 words (within an eighth): lines of the text of
// that length, and where there are too few, runs of consecutive lines joined
// with ", and " into one sentence of that length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/sample_sentences.h"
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
    return zt_bench::SampleSentences(
        "ZT_PARSE_BENCH_TEXT",
        {"The dog barks.", "The dogs bark with the cats of the house.",
         "A man sees the dog with the telescope in the park.",
         "The boys went to school in New York on the third of May.",
         "Select the files you want to copy and press the button.",
         "An unexpected error occurred while the program was reading the configuration "
         "file.",
         "The printer in the office of the company prints twenty pages of the report in "
         "a minute."});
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

std::filesystem::path DictionaryFile() {
    return BuildTree() / "share/ztpro/ej/Zentrovia E to J Dictionary.sdej";
}

std::vector<PreparedSentence> Prepare(LexicalChartDriver& driver,
                                      const std::vector<std::string>& lines) {
    std::vector<PreparedSentence> sentences;
    for (const std::string& line : lines) {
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
    return sentences;
}

void BM_SentencesParsedPerSecond(benchmark::State& state) {
    const ej::GrammarTables grammar = ej::GrammarTables::Load(GrammarFile());
    LexicalChartDriver driver(DictionaryFile());
    std::vector<PreparedSentence> sentences = Prepare(driver, SampleSentences());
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

std::size_t WordCount(const std::string& line) {
    std::istringstream words(line);
    return static_cast<std::size_t>(std::distance(std::istream_iterator<std::string>(words),
                                                  std::istream_iterator<std::string>()));
}

// Sentences of about `length` words: lines of that length first, then runs of
// lines joined into one sentence.
std::vector<std::string> SentencesOfLength(const std::vector<std::string>& lines,
                                           std::size_t length) {
    constexpr std::size_t kWanted = 16;
    const std::size_t slack = std::max<std::size_t>(1, length / 8);
    auto fits = [&](std::size_t words) {
        return words + slack >= length && words <= length + slack;
    };
    std::vector<std::string> chosen;
    for (const std::string& line : lines) {
        if (chosen.size() < kWanted && fits(WordCount(line))) chosen.push_back(line);
    }
    for (std::size_t first = 0; first < lines.size() && chosen.size() < kWanted; ++first) {
        std::string joined;
        std::size_t words = 0;
        for (std::size_t k = first; k < lines.size() && words + slack < length; ++k) {
            std::string part = lines[k];
            while (!part.empty() &&
                   std::string_view(".!?;: ").find(part.back()) != std::string::npos) {
                part.pop_back();
            }
            joined += (joined.empty() ? "" : ", and ") + part;
            words += WordCount(part) + (k > first ? 1 : 0);
        }
        if (words > 0 && fits(words) && WordCount(lines[first]) + slack < length) {
            chosen.push_back(joined + ".");
        }
    }
    return chosen;
}

void BM_ParseByLength(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const ej::GrammarTables grammar = ej::GrammarTables::Load(GrammarFile());
    LexicalChartDriver driver(DictionaryFile());
    std::vector<PreparedSentence> sentences =
        Prepare(driver, SentencesOfLength(SampleSentences(), length));
    if (sentences.empty()) {
        state.SkipWithError("no sentences of that length");
        return;
    }
    ej::SessionParseState parseState;
    std::vector<double> milliseconds;
    for (auto _ : state) {
        for (PreparedSentence& sentence : sentences) {
            sentence.Restore();
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(ej::SentenceDriver(*sentence.session, grammar, parseState)
                                         .AnalyzeEnglishSentence());
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["sentences"] = static_cast<double>(sentences.size());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p90_ms"] = milliseconds[milliseconds.size() * 9 / 10];
}
BENCHMARK(BM_ParseByLength)->Arg(5)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace
