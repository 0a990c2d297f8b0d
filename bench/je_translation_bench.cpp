// Japanese-to-English translation through the engine's exports, on the built
// data: each line handed over with jemt_trans and its sentences pulled with
// jemt_exc_trans_v2. Reports sentences a second. The lines are the file
// ZT_JE_BENCH_LINES names (UTF-8, one each; the development set's Japanese
// side), else a few everyday ones:
//   ZT_JE_BENCH_LINES=devset.ja build/bench/zt_bench --benchmark_filter=JeTranslation
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/je_bench_lines.h"
#include "je-engine/api/jemt.h"
#include "platform/win32/codepage.h"
#include "tools/je_private_engine_home.h"

namespace {

constexpr const char* kEverydayLines[] = {
    "ファイルを開くことができません。",
    "このコンピュータはファイルを自動的に保存します。",
    "設定を変更するには管理者の権限が必要です。",
    "新しいウィンドウで文書を開く",
};

std::vector<std::string> BenchLines() {
    std::vector<std::string> lines;
    const auto add = [&](const std::string& utf8) {
        lines.push_back(WideToMultiByte(20932, Utf8ToUtf16(utf8)));
    };
    je_bench::ForEachBenchLine(kEverydayLines, add);
    return lines;
}

void BM_JeTranslation(benchmark::State& state) {
    je_tools::PrivateEngineHome home;
    if (home.Start(je_tools::PrivateEngineHome::BuiltData(), 0) != 0) {
        state.SkipWithError("the engine does not start on the built data");
        return;
    }
    const std::vector<std::string> lines = BenchLines();
    std::int64_t sentences = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            jemt_trans(line.c_str());
            for (;;) {
                trans_result_record record{};
                int count = 0;
                if (jemt_exc_trans_v2(0, &record, 1, &count) != 0 || record.status == 100) break;
                benchmark::DoNotOptimize(record.targetText);
                ++sentences;
            }
        }
    }
    jemt_terminate();
    state.counters["sentences/s"] =
        benchmark::Counter(static_cast<double>(sentences), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JeTranslation)->Unit(benchmark::kMillisecond);

}  // namespace
