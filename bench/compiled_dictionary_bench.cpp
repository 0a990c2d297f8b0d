// Exact lookups in the default system dictionary (goal: a million a second
// per core), with the words in index order and in a scattered order.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ej-engine/compiled_dictionary_file.h"

namespace {

std::filesystem::path DefaultDictionary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "data" /
           "Zentrovia E to J Dictionary.sdej";
}

void LookupWords(benchmark::State& state, bool scattered) {
    CompiledDictionaryFile file(DefaultDictionary(), CompiledDictVersion::V50);
    std::vector<std::string> words;
    for (std::uint32_t i = 0; i < file.SortedCount(); i += 7) {
        words.emplace_back(file.SortedHeadword(i));
    }
    if (scattered) std::shuffle(words.begin(), words.end(), std::mt19937(12345));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.Lookup(words[next]));
        if (++next == words.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CompiledDictionaryLookupInOrder(benchmark::State& state) { LookupWords(state, false); }
void BM_CompiledDictionaryLookupScattered(benchmark::State& state) { LookupWords(state, true); }

}  // namespace

BENCHMARK(BM_CompiledDictionaryLookupInOrder);
BENCHMARK(BM_CompiledDictionaryLookupScattered);
