// The Japanese-to-English sentence driver on the built data: each sentence
// analysed, its arcs ranked, its sequences searched and handed to the
// structure passes over the networks, and the forced translation where no
// sequence translates. Sentences of up to 20 words come from the file
// ZT_JE_SENTENCES (UTF-8, one a line; the development set's Japanese side)
// or a few built-in ones; the counters give the share of sentences
// translated through the stages ("full"), forced, and with a structure.
//   ZT_JE_SENTENCES=msgs.ja build/bench/zt_bench --benchmark_filter=JeSentenceDriver
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/je_analysis_data.h"
#include "je-engine/api/sequence_stages.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/translation/sentence_translation.h"
#include "platform/win32/codepage.h"

namespace {

constexpr std::size_t kMostWords = 20;

const char* const kBuiltInSentences[] = {
    "ファイルを開くことができません。",
    "設定を保存しました。",
    "パッケージのインストールに失敗しました。",
    "新しいフォルダを作成します。",
    "ファイルが見つからない場合は、もう一度試してください。",
};

std::vector<std::string> Lines() {
    std::vector<std::string> out;
    if (const char* path = std::getenv("ZT_JE_SENTENCES")) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(WideToMultiByte(20932, Utf8ToUtf16(line)));
    } else {
        for (const char* line : kBuiltInSentences)
            out.push_back(WideToMultiByte(20932, Utf8ToUtf16(line)));
    }
    return out;
}

bool Analyse(je::MorphAnalyzer& analyzer, const std::string& sentence) {
    return analyzer.SetSentence(sentence) && analyzer.morph_analyze(0, 0x1F7F) == 0;
}

void BM_JeSentenceDriver(benchmark::State& state) {
    je_bench::BuiltAnalysisData data;
    const std::optional<je::ConnectionNetwork> network = je_bench::BuiltNetwork();
    if (!data.Open() || !network) {
        state.SkipWithError("the built data do not open");
        return;
    }
    const je::ConnectionNetwork& net = *network;
    IrregularForms irregular;
    try {
        irregular =
            IrregularForms::Load((je_bench::JeDataFolder() / "irregular-forms.txt").string());
    } catch (const IrregularFormsError&) {
        state.SkipWithError("the irregular forms do not load");
        return;
    }
    auto analyzer = std::make_unique<je::MorphAnalyzer>(data.tables, data.dictionaries);
    // The sentences whose best segmentation has at most 20 words.
    std::vector<std::string> sentences;
    for (const std::string& line : Lines())
        if (Analyse(*analyzer, line) && analyzer->BestSegmentation().size() <= kMostWords + 1)
            sentences.push_back(line);
    if (sentences.empty()) {
        state.SkipWithError("no sentence analysed");
        return;
    }
    je::WordByWordOutput output;
    je::SentenceTranslator translator(*analyzer, output, irregular);
    je::SequenceStages stages(*analyzer, &net);
    translator.SetStages(
        {{},
         {},
         [&stages](const std::vector<int>& sequence, bool forced, je::BlamedRange& blamed,
                   std::vector<je::EnglishWord>& english) {
             return stages.translate_pos_sequence(sequence, forced, blamed, english);
         }});
    std::size_t next = 0;
    std::int64_t translated = 0;
    for (auto _ : state) {
        if (Analyse(*analyzer, sentences[next])) {
            stages.BeginSentence();
            benchmark::DoNotOptimize(translator.translate_sentence(0, 0));
            ++translated;
        }
        if (++next == sentences.size()) next = 0;
    }
    const je::SentenceRoads& roads = translator.Roads();
    const double n = static_cast<double>(std::max<std::int64_t>(translated, 1));
    state.counters["sentences"] = static_cast<double>(sentences.size());
    state.counters["full"] = static_cast<double>(roads.full) / n;
    state.counters["forced"] = static_cast<double>(roads.forced) / n;
    state.counters["structured"] = static_cast<double>(stages.Counts().structured) / n;
    state.counters["sentences/s"] =
        benchmark::Counter(static_cast<double>(translated), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JeSentenceDriver)->Unit(benchmark::kMicrosecond);

}  // namespace
