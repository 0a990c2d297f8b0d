// Registrations in the user dictionary: one save per registration, and a
// batch of them saved once, over a dictionary that already holds `range`
// words (each save writes the whole file anew).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/je_numbered_words.h"
#include "je-engine/dictionary/user_dictionary.h"
#include "je-engine/entries/user_registration.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace {

const std::string kNoun = "\xCC\xBE";  // 名

// A dictionary of `words` filler words in a scratch folder.
std::filesystem::path Dictionary(const je::testing::TemporaryFolder& folder, int words) {
    const std::filesystem::path path = folder / "user.jud";
    // Found from the running program: for build/bench/zt_bench, two parents up give build, and the
    // master is build/share/ztpro/je/jeuser.master.
    const auto master =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
        "share/ztpro/je/jeuser.master";
    std::filesystem::copy_file(master, path, std::filesystem::copy_options::overwrite_existing);
    auto dictionary = je::UserDictionary::Open(path);
    dictionary.SetBatchMode(true);
    for (int i = 0; i < words; ++i)
        je::udic_add(dictionary, je_bench::NumberedHeadword(i), "filler\tnCQS", kNoun, 15, "M", "",
                     je::kRegistrationOptions);
    // The fillers must be written out before the return, because callers get only the path and
    // open the file again.
    dictionary.FlushPending();
    return path;
}

void BM_UserRegistrationSingle(benchmark::State& state) {
    // Declared before the dictionary, so it is destroyed after it and the folder outlives the open
    // dictionary.
    const je::testing::TemporaryFolder folder;
    auto dictionary =
        je::UserDictionary::Open(Dictionary(folder, static_cast<int>(state.range(0))));
    int n = 0;
    for (auto _ : state) {
        // The headword numbers cycle through 0 to 399 while the text changes with `n`: pass 400
        // takes headword 0 again, with "word400". With 1000 or 10000 fillers these headwords are
        // already present from the start.
        const int result = je::udic_add(dictionary, je_bench::NumberedHeadword(n % 400),
                                        "word" + std::to_string(n) + "\tnCQS", kNoun, 15, "M", "",
                                        je::kRegistrationOptions);
        if (result != 0 && result != je::kAlreadyRegistered && result != 6)
            state.SkipWithError("registration failed");
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UserRegistrationSingle)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_UserRegistrationBatch(benchmark::State& state) {
    const je::testing::TemporaryFolder folder;
    auto dictionary =
        je::UserDictionary::Open(Dictionary(folder, static_cast<int>(state.range(0))));
    constexpr int kBatch = 1000;
    int n = 0;
    for (auto _ : state) {
        dictionary.SetBatchMode(true);
        // Numbers start at 20000, above the largest filler number, 9999. `n` carries on across
        // iterations, so numbers repeat only after 100 batches of 1000.
        for (int i = 0; i < kBatch; ++i, ++n)
            je::udic_add(dictionary, je_bench::NumberedHeadword(20000 + n % 100000), "word\tnCQS",
                         kNoun, 15, "M", "", je::kRegistrationOptions);
        // The flush is inside the timed loop, so each iteration bears the cost of one save for its
        // 1000 registrations.
        dictionary.FlushPending();
        dictionary.SetBatchMode(false);
    }
    // Counts registrations, not batches, so the rate compares directly with the single case.
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_UserRegistrationBatch)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
