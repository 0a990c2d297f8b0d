// The sentence cutter over a whole text: each sentence read, its markers
// turned into control characters, cut where it must be and analysed. Reports
// sentences a second. The text is the file ZT_JE_BENCH_LINES names (UTF-8,
// one line each; the development set's Japanese side), one line ended by CR
// after another as the caller hands text over, else a few everyday lines:
//   ZT_JE_BENCH_LINES=devset.ja build/bench/zt_bench --benchmark_filter=JeSentenceCutter
#include <benchmark/benchmark.h>

#include <string>

#include "bench/je_analysis_data.h"
#include "bench/je_bench_lines.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/translation/sentence_cutter.h"
#include "platform/win32/codepage.h"

namespace {

constexpr const char* kEverydayLines[] = {
    "私は毎日学校へ行きます。東京の天気について話しましょう。",
    "このコンピュータはファイルを自動的に保存します。",
    "設定を変更するには管理者の権限が必要です。ファイルが見つかりません。",
    "本を読みました。手紙を書きません。",
};

// The caller's text in EUC-JP, lines ended by CR.
std::string BenchText(std::size_t& lines) {
    std::string text;
    lines = 0;
    const auto add = [&](const std::string& utf8) {
        text += WideToMultiByte(20932, Utf8ToUtf16(utf8));
        text += '\r';
        ++lines;
    };
    je_bench::ForEachBenchLine(kEverydayLines, add);
    return text;
}

void BM_JeSentenceCutter(benchmark::State& state) {
    je_bench::BuiltAnalysisData data;
    if (!data.Open()) {
        state.SkipWithError("the built dictionaries do not open");
        return;
    }
    std::size_t lines = 0;
    const std::string text = BenchText(lines);
    je::MorphAnalyzer analyzer(data.tables, data.dictionaries);
    je::LogicalSurfaceBuffer surface;
    std::int64_t sentences = 0;
    std::int64_t pieces = 0;
    for (auto _ : state) {
        std::size_t at = 0;
        je::SentenceCutter cutter(
            analyzer, data.dictionaries, surface,
            [&]() -> int {
                return at < text.size() ? static_cast<unsigned char>(text[at++]) : je::kInputEnd;
            },
            je::CutterSettings{});
        std::uint8_t first = 0x01;
        while (cutter.bcon_next_sentence(je::kCutContinuation | first, 0) == 0) {
            first = 0;
            ++sentences;
            pieces += cutter.PieceFlag();
        }
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["pieces_share"] =
        sentences > 0 ? static_cast<double>(pieces) / static_cast<double>(sentences) : 0;
    state.SetItemsProcessed(sentences);
}
BENCHMARK(BM_JeSentenceCutter)->Unit(benchmark::kMillisecond);

}  // namespace
