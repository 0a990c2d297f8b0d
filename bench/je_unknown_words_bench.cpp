// The unknown-word collection of the Japanese-to-English engine (jemt_michigo)
// on the built data: each line's unknown words, counted per 1,000 characters
// of text, with the ten most frequent in the label. The lines are the file
// ZT_JE_BENCH_LINES names (UTF-8, one each; the development set's Japanese
// side), else a few everyday ones:
//   ZT_JE_BENCH_LINES=devset.ja build/bench/zt_bench --benchmark_filter=JeUnknownWords
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/je_bench_lines.h"
#include "je-engine/api/jemt.h"
#include "je-engine/api/unknown_words.h"
#include "platform/win32/codepage.h"
#include "tools/je_private_engine_home.h"

namespace {

constexpr const char* kEverydayLines[] = {
    "ファイルを開くことができません。",
    "ゼントロビアの設定を変更するには管理者の権限が必要です。",
    "新しいウィンドウで文書を開く",
};

struct Line {
    std::string euc;
    std::size_t characters = 0;
};

std::vector<Line> UnknownWordLines() {
    std::vector<Line> lines;
    const auto add = [&](const std::string& utf8) {
        const std::u16string text = Utf8ToUtf16(utf8);
        const std::string euc = WideToMultiByte(20932, text);
        if (euc.size() < je::kUnknownWordTextLimit) lines.push_back({euc, text.size()});
    };
    je_bench::ForEachBenchLine(kEverydayLines, add);
    return lines;
}

void BM_JeUnknownWords(benchmark::State& state) {
    je_tools::PrivateEngineHome home;
    if (home.Start(je_tools::PrivateEngineHome::BuiltData(), 0) != 0) {
        state.SkipWithError("the engine does not start on the built data");
        return;
    }
    const std::vector<Line> lines = UnknownWordLines();
    std::size_t characters = 0;
    for (const Line& line : lines) characters += line.characters;
    std::map<std::string, std::int64_t> found;
    std::int64_t unknown = 0;
    for (auto _ : state) {
        found.clear();
        unknown = 0;
        for (const Line& line : lines) {
            // A line with more than 100 unknown words goes on where the
            // collection stopped.
            for (std::size_t at = 0; at < line.euc.size();) {
                const std::string rest = line.euc.substr(at);
                jemt_unknown_words result{};
                if (jemt_michigo(rest.c_str(), &result) != 0) break;
                for (std::int32_t i = 0; i < result.count; ++i) {
                    const jemt_unknown_word& word = result.words[i];
                    ++found[rest.substr(static_cast<std::size_t>(word.start),
                                        static_cast<std::size_t>(word.length))];
                    ++unknown;
                }
                if (result.nextOffset <= 0 || result.count < 100) break;
                at += static_cast<std::size_t>(result.nextOffset);
            }
        }
    }
    jemt_terminate();
    std::vector<std::pair<std::string, std::int64_t>> ranked(found.begin(), found.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string label;
    for (std::size_t i = 0; i < ranked.size() && i < 10; ++i)
        label += (i ? " " : "") + Utf16ToUtf8(MultiByteToWide(20932, ranked[i].first)) + "(" +
                 std::to_string(ranked[i].second) + ")";
    state.SetLabel(label);
    state.counters["unknown/1000 chars"] =
        characters ? 1000.0 * static_cast<double>(unknown) / static_cast<double>(characters) : 0;
    state.counters["unknown"] = static_cast<double>(unknown);
    state.counters["chars"] = static_cast<double>(characters);
}
BENCHMARK(BM_JeUnknownWords)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
