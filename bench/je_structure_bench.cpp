// The structure passes of Japanese analysis (segments, the structure driver
// with the built grammar, the meta structure) over the best segmentation of
// each sentence. Sentences come from the file ZT_JE_SENTENCES (UTF-8, one a
// line; the development set's Japanese side) or a few built-in ones. The
// counters give the share of sentences whose trees the networks of their own
// segments built alone ("own"), with "autoseg", and with "autoseg2";
// "phrase_run" counts those whose tree holds a "dep" arc, the networks' run
// of phrases where no clause or heading parses.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/je_analysis_data.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/structure/structure_pass.h"
#include "platform/win32/codepage.h"

namespace {

const char* const kBuiltInSentences[] = {
    "ファイルを開くことができません。",
    "設定を保存しました。",
    "パッケージのインストールに失敗しました。",
    "新しいフォルダを作成します。",
    "ファイルが見つからない場合は、もう一度試してください。",
};

struct Word {
    std::string text, category;
};

std::vector<std::string> Sentences() {
    std::vector<std::string> out;
    if (const char* path = std::getenv("ZT_JE_SENTENCES")) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(line);
    } else {
        out.assign(std::begin(kBuiltInSentences), std::end(kBuiltInSentences));
    }
    return out;
}

// Punctuation takes the categories the segment passes test; other words
// keep the part of speech the networks test.
std::string ItemCategory(const std::string& text, const std::string& pos) {
    static const std::string kStops[] = {"\xA1\xA3", "\xA1\xA5", "\xA1\xA9", "\xA1\xAA"};
    static const std::string kCommas[] = {"\xA1\xA2", "\xA1\xA4"};
    for (const std::string& s : kStops)
        if (text == s) return "pnc";
    for (const std::string& c : kCommas)
        if (text == c) return "cmm";
    return pos;
}

// The best segmentation of each sentence the morphology analyses, as words.
std::vector<std::vector<Word>> Segmented(je_bench::BuiltAnalysisData& data) {
    je::MorphAnalyzer analyzer(data.tables, data.dictionaries);
    std::vector<std::vector<Word>> out;
    for (const std::string& line : Sentences()) {
        if (!analyzer.SetSentence(WideToMultiByte(20932, Utf8ToUtf16(line)))) continue;
        if (analyzer.morph_analyze(0, 0x1F7F) != 0) continue;
        std::vector<Word> words;
        for (int w : analyzer.BestSegmentation()) {
            const je::SourceWord& sw = analyzer.Lattice()[w];
            if (sw.surface[0] == 0) continue;
            words.push_back({sw.surface, ItemCategory(sw.surface, sw.pos)});
        }
        if (!words.empty() && words.size() <= je::kSequenceWords) out.push_back(std::move(words));
    }
    return out;
}

void Load(je::StructurePass& pass, const std::vector<Word>& words) {
    pass.Begin();
    for (std::size_t i = 0; i < words.size(); ++i) {
        je::WordItem& item = pass.Words()[i];
        item = je::FreshWordItem();
        item.node.sw = words[i].text;
        item.node.pos = words[i].category;
        item.node.position = std::uint8_t(i);
        item.node.span = 1;
    }
    pass.Words()[words.size()].node.sw.clear();
}

bool HasArc(const je::NetworkOutput& out, const std::string& label) {
    for (int i = 0; i < out.count; ++i) {
        const je::Xnode& x = out.links[std::size_t(i)];
        for (int s = 0; s < je::kLinkSlots && x.nodep[std::size_t(s)] != je::kNoLink; ++s)
            if (out.labels[x.arcs[std::size_t(s)]] == label) return true;
    }
    return false;
}

void BM_JeStructurePass(benchmark::State& state) {
    je_bench::BuiltAnalysisData data;
    const std::optional<je::ConnectionNetwork> network = je_bench::BuiltNetwork();
    if (!data.Open() || !network) {
        state.SkipWithError("the built data do not open");
        return;
    }
    const je::ConnectionNetwork& net = *network;
    const std::vector<std::vector<Word>> sentences = Segmented(data);
    if (sentences.empty()) {
        state.SkipWithError("no sentence analysed");
        return;
    }
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    auto pass = std::make_unique<je::StructurePass>(net, *area);
    // Which networks each sentence needed, once over all of them.
    double own = 0, autoseg = 0, autoseg2 = 0, phrase_run = 0;
    for (const auto& words : sentences) {
        prop_area_reset(*area);
        Load(*pass, words);
        pass->Run();
        own += pass->UsedOwnNetworksOnly();
        autoseg += pass->UsedAutoseg() && !pass->UsedAutoseg2();
        autoseg2 += pass->UsedAutoseg2();
        phrase_run += HasArc(pass->Output(), "dep");
    }
    std::size_t next = 0;
    for (auto _ : state) {
        prop_area_reset(*area);
        Load(*pass, sentences[next]);
        benchmark::DoNotOptimize(pass->Run());
        if (++next == sentences.size()) next = 0;
    }
    const double n = double(sentences.size());
    state.counters["sentences"] = n;
    state.counters["own"] = own / n;
    state.counters["autoseg"] = autoseg / n;
    state.counters["autoseg2"] = autoseg2 / n;
    state.counters["phrase_run"] = phrase_run / n;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JeStructurePass)->Unit(benchmark::kMicrosecond);

}  // namespace
