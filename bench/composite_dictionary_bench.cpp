// Making a composite over the default system dictionary, as the composite pool does at its
// first lease and again after every kUsesPerComposite uses: the headword prefix filter is the
// compiled dictionary's own, made once, so a composite made again costs little beside a
// sentence's translation. The first composite over a dictionary just opened, filter included,
// for comparison.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include "bench/dictionary_fixtures.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/rewriting/rewriting_chain.h"
#include "engine-server/frame/chain_dictionaries.h"

namespace {

ej::Dictionary_EX OpenSystemDictionary() {
    const std::filesystem::path path = DefaultDictionaryPath();
    return ej::CreateCompiled50(win32::UniqueFd(open(path.c_str(), O_RDONLY | O_CLOEXEC)),
                                path.string());
}

void BM_CompositeMadeAgain(benchmark::State& state) {
    ej::InstallEngineRewriting();
    const DictionaryList dictionaries{OpenSystemDictionary()};
    benchmark::DoNotOptimize(MakeCompositeDictionary(dictionaries));
    for (auto _ : state) benchmark::DoNotOptimize(MakeCompositeDictionary(dictionaries));
    state.SetItemsProcessed(state.iterations());
}

void BM_CompositeOverANewlyOpenedDictionary(benchmark::State& state) {
    ej::InstallEngineRewriting();
    for (auto _ : state) {
        const DictionaryList dictionaries{OpenSystemDictionary()};
        benchmark::DoNotOptimize(MakeCompositeDictionary(dictionaries));
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_CompositeMadeAgain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompositeOverANewlyOpenedDictionary)->Unit(benchmark::kMillisecond);
