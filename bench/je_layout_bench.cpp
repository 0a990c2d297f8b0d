// The text-layout conversion over a wrapped text: everyday paragraphs wrapped
// at 40 characters with an indented first line, an item list and an empty
// line between paragraphs, converted memory to memory over the built
// dictionaries. Reports characters (of the source) a second. The second
// benchmark writes its full stops as "．", so that each asks the analysis
// whether it ends a sentence.
//   build/bench/zt_bench --benchmark_filter=JeLayout
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/je_analysis_data.h"
#include "je-engine/layout/layout_files.h"
#include "je-engine/layout/morph_layout_analysis.h"
#include "platform/win32/codepage.h"

namespace {

constexpr const char* kParagraphs[] = {
    "私は毎日学校へ行きます。東京の天気について話しましょう。明日は雨が降るそうなので、"
    "傘を持って出かけることにしました。",
    "このコンピュータはファイルを自動的に保存します。設定を変更するには管理者の権限が必要です。"
    "詳しくは付属の説明書をご覧ください。",
    "ファイルが見つかりません。指定した場所にファイルがあるかどうかを確認してから、"
    "もう一度やり直してください。",
};

std::string Euc(const std::string& utf8) { return WideToMultiByte(20932, Utf8ToUtf16(utf8)); }

// Wrapped at 80 bytes, never before a full stop or comma.
std::string Wrapped(const std::string& euc) {
    std::string text = Euc("　");
    std::size_t used = 2;
    for (std::size_t at = 0; at + 1 < euc.size(); at += 2) {
        const std::string ch = euc.substr(at, 2);
        if (used + 2 > 80 && ch != Euc("。") && ch != Euc("、")) {
            text += '\n';
            used = 0;
        }
        text += ch;
        used += 2;
    }
    return text + "\n\n";
}

std::string BenchText(int copies) {
    std::string text;
    for (int i = 0; i < copies; ++i) {
        for (const char* paragraph : kParagraphs) text += Wrapped(Euc(paragraph));
        text += Euc("・項目その一\n・項目その二\n\nTEL 03-1234-5678\n\n");
    }
    return text;
}

// Every "。" written "．", as a text in period style has it.
std::string WithPeriods(std::string text) {
    const std::string stop = Euc("。"), period = Euc("．");
    // By characters, so that no match starts on a second byte.
    for (std::size_t at = 0; at + 1 < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        if (text.compare(at, 2, stop) == 0) text.replace(at, 2, period);
        at += 2;
    }
    return text;
}

void ConvertText(benchmark::State& state, const std::string& text) {
    static je_bench::BuiltAnalysisData data;
    static const bool opened = data.Open();
    if (!opened) {
        state.SkipWithError("the built analysis data does not open");
        return;
    }
    je::MorphAnalyzer analyzer(data.tables, data.dictionaries);
    je::MorphLayoutAnalysis analysis(analyzer);
    const char* dir = std::getenv("TMPDIR");
    std::string result;
    for (auto _ : state) {
        if (je::convert_layout_text(analysis, text, {}, dir ? dir : "/tmp", result) != 0) {
            state.SkipWithError("the conversion failed");
            return;
        }
        benchmark::DoNotOptimize(result.data());
    }
    // Two bytes a character in the EUC-JP source, near enough.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size() / 2));
    state.counters["chars/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(text.size() / 2),
        benchmark::Counter::kIsRate);
}

void JeLayoutConversion(benchmark::State& state) { ConvertText(state, BenchText(50)); }
BENCHMARK(JeLayoutConversion)->Unit(benchmark::kMillisecond);

void JeLayoutConversionPeriods(benchmark::State& state) {
    ConvertText(state, WithPeriods(BenchText(50)));
}
BENCHMARK(JeLayoutConversionPeriods)->Unit(benchmark::kMillisecond);

}  // namespace
