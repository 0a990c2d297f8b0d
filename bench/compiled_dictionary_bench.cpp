// Exact lookups in the default system dictionary (goal: a million a second
// per core), with the words in index order and in a scattered order; and the
// headword prefix filter a start needs, read from the file or made.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ej-engine/dictionary/compiled_dictionary_file.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/dictionary/headword_prefix_filter.h"

// Heap allocations made by the calling thread so far (allocation_count_test.cpp).
std::size_t AllocationsOfThisThread();

namespace {

std::filesystem::path DefaultDictionary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "share/ztpro/ej/Zentrovia E to J Dictionary.sdej";
}

void LookupWords(benchmark::State& state, bool scattered) {
    ej::CompiledDictionaryFile file(DefaultDictionary(), ej::CompiledDictVersion::V50);
    std::vector<std::string> words;
    for (std::uint32_t i = 0; i < file.SortedCount(); i += 7) {
        words.emplace_back(file.SortedHeadword(i));
    }
    if (scattered) std::shuffle(words.begin(), words.end(), std::mt19937(12345));
    std::size_t next = 0, allocations = 0;
    for (auto _ : state) {
        const std::size_t before = AllocationsOfThisThread();
        for (std::uint32_t entry : file.Lookup(words[next])) benchmark::DoNotOptimize(entry);
        allocations += AllocationsOfThisThread() - before;
        if (++next == words.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocations_per_lookup"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The same scattered lookups through the dictionary model, entries included.
void BM_CompiledDictionaryModelLookup(benchmark::State& state) {
    const std::filesystem::path path = DefaultDictionary();
    const ej::Dictionary_EX dictionary = ej::CreateCompiled50(
        win32::UniqueFd(open(path.c_str(), O_RDONLY | O_CLOEXEC)), path.string());
    std::vector<std::string> words;
    std::size_t walked = 0;
    for (auto it = dictionary.rep()->BeginEntries(); !it.AtEnd(); it.Next()) {
        if (walked++ % 7 == 0) words.push_back(it.Current().GetText());
    }
    std::shuffle(words.begin(), words.end(), std::mt19937(12345));
    std::size_t next = 0;
    for (auto _ : state) {
        for (auto found = dictionary.LookupString(words[next]); !found.AtEnd(); found.Next())
            benchmark::DoNotOptimize(found.Current());
        if (++next == words.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CompiledDictionaryLookupInOrder(benchmark::State& state) { LookupWords(state, false); }
void BM_CompiledDictionaryLookupScattered(benchmark::State& state) { LookupWords(state, true); }

// Opening the dictionary and taking its filter, as every start does.
void BM_HeadwordPrefixFilterStored(benchmark::State& state) {
    const std::filesystem::path path = DefaultDictionary();
    for (auto _ : state) {
        ej::CompiledDictionaryFile file(path, ej::CompiledDictVersion::V50);
        auto filter = ej::HeadwordPrefixFilter::Of(file);
        benchmark::DoNotOptimize(filter->MayBeginHeadword("the"));
    }
    ej::CompiledDictionaryFile file(path, ej::CompiledDictVersion::V50);
    if (!ej::HeadwordPrefixFilter::Stored(file)) state.SkipWithError("the filter is not stored");
}

// The same filter made from the headwords, as for a file without it.
void BM_HeadwordPrefixFilterMade(benchmark::State& state) {
    ej::CompiledDictionaryFile file(DefaultDictionary(), ej::CompiledDictVersion::V50);
    std::vector<std::string_view> headwords;
    for (auto _ : state) {
        headwords.clear();
        for (std::uint32_t i = 0; i < file.SortedCount(); ++i)
            headwords.push_back(file.SortedHeadword(i));
        auto filter = ej::HeadwordPrefixFilter::Made(headwords);
        benchmark::DoNotOptimize(filter->MayBeginHeadword("the"));
    }
}

}  // namespace

BENCHMARK(BM_HeadwordPrefixFilterStored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadwordPrefixFilterMade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompiledDictionaryLookupInOrder);
BENCHMARK(BM_CompiledDictionaryLookupScattered);
BENCHMARK(BM_CompiledDictionaryModelLookup);
