// Dependency analysis (arc setting with the built programs, case frames,
// head choice) of each sentence's built structure, in the best
// segmentation. Sentences as the structure benchmark takes them
// (ZT_JE_SENTENCES). The counters give the share of sentences analysed in
// rescue mode and of those given one non-crossing head for every modifier,
// and of predicates with case dependents whose dependents all took a slot.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "bench/je_structure_input.h"
#include "je-engine/dependency/dependency_analysis.h"

namespace {

std::optional<je::DependencyPrograms> BuiltPrograms() {
    std::ifstream in(je_bench::JeDataFolder() / "jkkr.dic", std::ios::binary);
    if (!in) return std::nullopt;
    return je::DependencyPrograms::Parse({std::istreambuf_iterator<char>(in), {}});
}

void BM_JeDependencyAnalysis(benchmark::State& state) {
    je_bench::BuiltAnalysisData data;
    const std::optional<je::ConnectionNetwork> network = je_bench::BuiltNetwork();
    const std::optional<je::DependencyPrograms> programs = BuiltPrograms();
    if (!data.Open() || !network || !programs) {
        state.SkipWithError("the built data do not open");
        return;
    }
    const auto sentences = je_bench::SegmentedSentences(data);
    if (sentences.empty()) {
        state.SkipWithError("no sentence analysed");
        return;
    }
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    auto pass = std::make_unique<je::StructurePass>(*network, *area);
    DependencyAnalysis analysis([&](std::string_view name) { return programs->Find(name); });
    double rescue = 0, complete = 0, predicates = 0, slotted = 0, analysed = 0;
    for (const auto& words : sentences) {
        prop_area_reset(*area);
        je_bench::LoadStructureWords(*pass, words);
        if (pass->Run() != 0) continue;
        analysis.BeginSequence();
        analysis.dependency_analysis(*area, pass->Output());
        if (!analysis.Outcome().analysed) continue;
        ++analysed;
        rescue += analysis.Outcome().rescue;
        complete += analysis.Outcome().complete;
        predicates += analysis.Outcome().predicates;
        slotted += analysis.Outcome().predicatesSlotted;
    }
    // The structure is built again outside the timing: the analysis
    // changes it and reads the properties of its records.
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prop_area_reset(*area);
        je_bench::LoadStructureWords(*pass, sentences[next]);
        const int built = pass->Run();
        state.ResumeTiming();
        analysis.BeginSequence();
        if (built == 0)
            benchmark::DoNotOptimize(analysis.dependency_analysis(*area, pass->Output()));
        if (++next == sentences.size()) next = 0;
    }
    state.counters["sentences"] = analysed;
    state.counters["rescue"] = analysed ? rescue / analysed : 0;
    state.counters["complete"] = analysed ? complete / analysed : 0;
    state.counters["slotted"] = predicates ? slotted / predicates : 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JeDependencyAnalysis)->Unit(benchmark::kMicrosecond);

}  // namespace
