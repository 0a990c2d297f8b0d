// Similar-sentence and exact search on a translation-memory archive of
// 10,000 example sentences.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ej-engine/dictionary/tbe_dictionary.h"

namespace {

constexpr unsigned kSentences = 10000;

// The stored sentences and the queries both draw on this list, so editing it changes both
// together.
const char* const kWords[] = {"the",    "cat",   "dog",     "sat",   "ran",   "on",    "under",
                              "a",      "mat",   "table",   "house", "green", "small", "quickly",
                              "today",  "every", "morning", "river", "old",   "man",   "saw",
                              "bright", "star",  "near",    "city",  "road",  "long",  "train"};

// Six to eleven words, the same for the same number.
std::string SentenceFor(unsigned n) {
    // Seeding with the number lets Queries rebuild a stored sentence without reading the archive.
    // The remainder of raw mt19937 output is used because the standard fixes that sequence, while
    // the results of its distributions may differ between libraries.
    std::mt19937 random(n);
    const unsigned count = 6 + random() % 6;
    std::string sentence;
    for (unsigned i = 0; i < count; ++i) {
        if (i > 0) sentence += ' ';
        sentence += kWords[random() % std::size(kWords)];
    }
    // The number keeps sentences distinct even when their words coincide, and it is the last word
    // that Queries replaces.
    return sentence + " " + std::to_string(n) + ".";
}

// One archive of kSentences examples, made once for every benchmark here.
struct BigArchive {
    BigArchive() {
        // mkdtemp overwrites the six X in place, so the pattern has to be a modifiable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "zt-tma-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        const std::string path = (folder / "big.tma").string();
        // Creates an empty file, so that the path exists before the archive is opened on it.
        std::ofstream{path};
        archive.Open(path, true);
        for (unsigned i = 0; i < kSentences; ++i) {
            ej::TBERecord record;
            record.source = SentenceFor(i);
            record.targets[0] = "\x96\xF3";
            std::string key = record.source;
            archive.File().AddRecord(key, record);
        }
        search.AddArchive(&archive);
    }
    // The archive is closed before its folder is deleted. As the object is a function's static,
    // this runs at normal program exit.
    ~BigArchive() {
        archive.Close();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    // Declared before the search, which is given a pointer to it, so that it is destroyed after
    // the search.
    ej::TBEDictionary archive;
    ej::TMASearch search;
};

BigArchive& Archive() {
    // Both benchmarks call this before their loops, so filling the archive is never timed.
    static BigArchive archive;
    return archive;
}

// The sought sentences, made before the timing starts: every 7919th stored
// one, as stored or with its last word changed.
std::vector<std::string> Queries(bool changeLastWord) {
    std::vector<std::string> queries;
    for (unsigned n = 0; n < 1000; ++n) {
        // 7919 shares no factor with 10,000, so the 1,000 numbers all differ: 0, 7919, 5838 and so
        // on. The largest product, 999 * 7919, fits in an unsigned.
        std::string sentence = SentenceFor(n * 7919 % kSentences);
        // Sentence 5838 ends in "5838." and becomes one ending in "tomorrow.", a word that no
        // stored sentence contains.
        if (changeLastWord)
            sentence.replace(sentence.rfind(' ') + 1, std::string::npos, "tomorrow.");
        queries.push_back(std::move(sentence));
    }
    return queries;
}

// A stored sentence with its last word changed: found as similar.
void BM_SimilarSentenceSearch(benchmark::State& state) {
    ej::TMASearch& search = Archive().search;
    const std::vector<std::string> queries = Queries(true);
    std::size_t n = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const std::string& sentence = queries[n++ % queries.size()];
        ej::TBERecordArray results;
        // Counts searches that succeed, not the sentences they return, so the averaged counter
        // lies between 0 and 1.
        found += search.FindSimilarSentences(sentence, results, 23, 60) ? 1 : 0;
        benchmark::DoNotOptimize(results);
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimilarSentenceSearch);

void BM_ExactSearch(benchmark::State& state) {
    ej::TMASearch& search = Archive().search;
    const std::vector<std::string> queries = Queries(false);
    std::size_t n = 0;
    for (auto _ : state) {
        // This copy is made inside the loop and is part of the measured time, unlike in the
        // similar search, which passes a reference.
        std::string sentence = queries[n++ % queries.size()];
        ej::TBERecord record;
        benchmark::DoNotOptimize(search.FindExact(sentence, record, 23, false));
    }
}
BENCHMARK(BM_ExactSearch);

}  // namespace
