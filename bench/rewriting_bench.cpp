// Lookups through the path the engine uses: a composite of rewriting
// dictionaries (the real rule sets) over the default system dictionary, with
// and without a user dictionary of 100,000 entries. The words are every
// seventh headword of the system dictionary in a scattered order, and the
// same words with an "s" that most of them find only through the rules, or
// with an ending that none of them finds; and, as the yardstick of their ratios in one run, a
// plain std::unordered_map probe of the same words among every headword.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/dictionary_fixtures.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/dictionary/rewriting_dictionary.h"
#include "ej-engine/rewriting/rewriting_chain.h"

// Heap allocations made by the calling thread so far (allocation_count_test.cpp).
std::size_t AllocationsOfThisThread();

namespace {

ej::Dictionary_EX SystemDictionary() {
    const std::filesystem::path path = DefaultDictionaryPath();
    return ej::CreateCompiled50(win32::UniqueFd(open(path.c_str(), O_RDONLY | O_CLOEXEC)),
                                path.string());
}

std::vector<std::string> Words(const ej::Dictionary_EX& dictionary, const char* ending) {
    std::vector<std::string> words;
    std::size_t walked = 0;
    for (auto it = dictionary.rep()->BeginEntries(); !it.AtEnd(); it.Next()) {
        if (walked++ % 7 == 0) words.push_back(it.Current().GetText() + ending);
    }
    std::shuffle(words.begin(), words.end(), std::mt19937(12345));
    return words;
}

// Out of line, so that a profiler can count the timed lookups apart from the
// first ones (callgrind --toggle-collect).
[[gnu::noinline]] std::size_t TimedLookup(const ej::Dictionary_EX& composite,
                                          const std::string& word) {
    std::size_t found = 0;
    for (auto it = composite.LookupString(word); !it.AtEnd(); it.Next()) {
        benchmark::DoNotOptimize(it.Current());
        ++found;
    }
    return found;
}

// Every word once more in the steady state, untimed: the same lookups for
// every build, which a profiler counts apart (callgrind
// --toggle-collect=*SteadyPass* with --benchmark_min_time=0 runs it once).
[[gnu::noinline]] void SteadyPass(const ej::Dictionary_EX& composite,
                                  const std::vector<std::string>& words) {
    for (const std::string& word : words) TimedLookup(composite, word);
}

void LookUp(benchmark::State& state, bool withUserDictionary, const char* ending) {
    const ej::Dictionary_EX system = SystemDictionary();
    std::vector<ej::Dictionary_EX> members{system};
    if (withUserDictionary)
        members.push_back(ej::CreateUserDictionary(BigUserDictionary::Get().object, false));
    ej::InstallEngineRewriting();
    ej::Dictionary_EX composite;
    composite.InitComposite(ej::MakeRewritingDictionaries(members));
    const std::vector<std::string> words = Words(system, ending);
    // Steady state: entries derived for a word are made at its first lookup.
    for (const std::string& word : words) composite.LookupString(word);
    SteadyPass(composite, words);
    std::size_t next = 0, found = 0, allocations = 0;
    for (auto _ : state) {
        // Only the lookup's own, not the benchmark library's.
        const std::size_t before = AllocationsOfThisThread();
        found += TimedLookup(composite, words[next]);
        allocations += AllocationsOfThisThread() - before;
        if (++next == words.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["entries_per_lookup"] = static_cast<double>(found) / iterations;
    state.counters["allocations_per_lookup"] = static_cast<double>(allocations) / iterations;
}

void BM_RewritingLookup(benchmark::State& state) { LookUp(state, false, ""); }
void BM_RewritingLookupWithUserDictionary(benchmark::State& state) { LookUp(state, true, ""); }
void BM_RewritingLookupPlural(benchmark::State& state) { LookUp(state, false, "s"); }
void BM_RewritingLookupPluralWithUserDictionary(benchmark::State& state) {
    LookUp(state, true, "s");
}
// A lookup that finds nothing allocates nothing.
void BM_RewritingLookupMissWithUserDictionary(benchmark::State& state) {
    LookUp(state, true, "qzx");
}

// The yardstick: every headword in a map from its text to its entries' positions.
void Probe(benchmark::State& state, const char* ending) {
    const ej::Dictionary_EX system = SystemDictionary();
    std::unordered_map<std::string, std::vector<std::uint32_t>> map;
    std::uint32_t position = 0;
    for (auto it = system.rep()->BeginEntries(); !it.AtEnd(); it.Next())
        map[it.Current().GetText()].push_back(position++);
    const std::vector<std::string> words = Words(system, ending);
    std::size_t next = 0, found = 0;
    for (auto _ : state) {
        const auto hit = map.find(words[next]);
        if (hit != map.end()) {
            for (std::uint32_t entry : hit->second) benchmark::DoNotOptimize(entry);
            ++found;
        }
        if (++next == words.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["found_per_probe"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_UnorderedMapProbe(benchmark::State& state) { Probe(state, ""); }
void BM_UnorderedMapProbePlural(benchmark::State& state) { Probe(state, "s"); }

}  // namespace

BENCHMARK(BM_UnorderedMapProbe);
BENCHMARK(BM_UnorderedMapProbePlural);
BENCHMARK(BM_RewritingLookup);
BENCHMARK(BM_RewritingLookupWithUserDictionary);
BENCHMARK(BM_RewritingLookupPlural);
BENCHMARK(BM_RewritingLookupPluralWithUserDictionary);
BENCHMARK(BM_RewritingLookupMissWithUserDictionary);
