// The corpus database: weight lookups by key (the chooser's inner loop) on a
// database of 50,000 keys, and the commit of one learning batch of 5,000
// keys (containment pass, pair pass, write-back and flush).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "je-engine/learning/corpus_learning.h"

namespace {

// The generator is seeded with n, so the same n gives the same word in the writing and the lookup
// step. Lengths run from 4 to 10 letters, and two values of n may give the same word.
std::string WordFor(unsigned n) {
    std::mt19937 random(n);
    std::string word;
    const unsigned length = 4 + random() % 7;
    for (unsigned i = 0; i < length; ++i) word += static_cast<char>('a' + random() % 26);
    return word;
}

struct Folder {
    Folder() {
        // mkdtemp writes the final name over the X characters, so the pattern must be a writable
        // string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zt-corpus-XXXXXX").string();
        path = std::string(::mkdtemp(pattern.data())) + "/";
    }
    ~Folder() {
        // Taking an error code keeps remove_all from throwing a filesystem error out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void BM_CorpusWeightLookup(benchmark::State& state) {
    // Declared before the stores, so it is destroyed after them.
    Folder folder;
    {
        je::CorpusStore learner;
        learner.Open(0, "bench", folder.path, true);
        // The number after the letters keeps keys distinct where words repeat.
        for (unsigned i = 0; i < 50000; ++i)
            learner.RecordInsert(WordFor(i) + std::to_string(i), 1, 2);
        learner.AddLearningTotal(50000);
        learner.Close(1);
    }
    je::CorpusStore store;
    store.Open(1, "bench", folder.path, false);
    std::vector<std::string> keys;
    // Odd i repeats a recorded key: 3 gives number 111, and the largest, 999 * 37 = 36963, is
    // below 50000. Even i ends in 100000 or more, which no recorded key does.
    for (unsigned i = 0; i < 1000; ++i)  // half present, half absent
        keys.push_back(WordFor(i * 37) + std::to_string(i % 2 ? i * 37 : 100000 + i));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Weight(keys[next]));
        next = (next + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
    store.Close(0);
}
BENCHMARK(BM_CorpusWeightLookup);

void BM_CorpusCommit5000Keys(benchmark::State& state) {
    Folder folder;
    je::CorpusStore store;
    store.Open(0, "bench", folder.path, true);
    je::CorpusLearner learner(store);
    unsigned round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Sentences of three nouns: each adds its nouns, compounds and a pair.
        for (unsigned n = 0; learner.Counts().size() < 5000; ++n) {
            // Seeds start at round * 100000, so round 1, n 2, w 1 uses 100007 and later rounds
            // bring new seeds.
            std::vector<je::LearningWord> words;
            for (unsigned w = 0; w < 3; ++w)
                words.push_back({true, WordFor(round * 100000 + n * 3 + w), "n"});
            // Gives noun, noun, "of", noun, matching the four indices passed below.
            words.insert(words.begin() + 2, {true, "of", "x"});
            learner.LearnSentence(0, words, {0, 1, 2, 3});
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(learner.Commit(0));
        ++round;
    }
    store.Close(1);
}
BENCHMARK(BM_CorpusCommit5000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
