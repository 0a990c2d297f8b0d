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
#include "bench/je_structure_input.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/structure/structure_pass.h"
#include "platform/win32/codepage.h"

namespace {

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
    const std::vector<std::vector<je_bench::StructureWord>> sentences =
        je_bench::SegmentedSentences(data);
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
        je_bench::LoadStructureWords(*pass, words);
        pass->Run();
        own += pass->UsedOwnNetworksOnly();
        autoseg += pass->UsedAutoseg() && !pass->UsedAutoseg2();
        autoseg2 += pass->UsedAutoseg2();
        phrase_run += HasArc(pass->Output(), "dep");
    }
    std::size_t next = 0;
    for (auto _ : state) {
        prop_area_reset(*area);
        je_bench::LoadStructureWords(*pass, sentences[next]);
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
