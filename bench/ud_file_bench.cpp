// Lookup and addition on a user dictionary of 100,000 entries.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ej-engine/ud_file.h"

namespace {

constexpr unsigned kEntries = 100000;

std::u16string WordFor(unsigned n) {
    std::u16string word;
    do {
        word += static_cast<char16_t>(u'a' + n % 26);
        n /= 26;
    } while (n > 0);
    return word;
}

UDEntryInOSS_EX NounFor(const std::u16string& word) {
    UDEntryInOSS_EX entry;
    entry.SourcePOS = UDEntryInOSS_EX::Noun;
    entry.SourceInflection[0] = word;
    entry.SourceInflection[1] = word;
    entry.SourceInflection[1].push_back(u's');
    entry.TranslationBaseForm.assign(1, u'\u8A33');
    return entry;
}

// One dictionary of kEntries entries, made once for every benchmark here.
struct BigDictionary {
    BigDictionary() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zt-ud-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        file = std::make_unique<UDFile_EX_50>((folder / "big.ZPUEJ").string(), true);
        for (unsigned i = 0; i < kEntries; ++i) file->AddEntry(NounFor(WordFor(i)));
    }
    ~BigDictionary() {
        file.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<UDFile_EX_50> file;
};

BigDictionary& Dictionary() {
    static BigDictionary dictionary;
    return dictionary;
}

void BM_UserDictionaryLookup(benchmark::State& state) {
    UDFile_EX_50& file = *Dictionary().file;
    unsigned n = 0;
    for (auto _ : state) {
        auto found = file.FindMatchingEntries(WordFor(n++ * 7919 % kEntries), nullptr);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_UserDictionaryLookup);

void BM_UserDictionaryAdd(benchmark::State& state) {
    UDFile_EX_50& file = *Dictionary().file;
    static unsigned n = kEntries;  // runs of the benchmark go on with new words
    for (auto _ : state) file.AddEntry(NounFor(WordFor(n++)));
}
BENCHMARK(BM_UserDictionaryAdd);

void BM_UserDictionaryOpen(benchmark::State& state) {
    const std::string path = (Dictionary().folder / "big.ZPUEJ").string();
    Dictionary().file->Close();
    for (auto _ : state) {
        UDFile_EX_50 file(path, false);
        benchmark::DoNotOptimize(file.GetEntryCount());
    }
}
BENCHMARK(BM_UserDictionaryOpen)->Unit(benchmark::kMillisecond);

}  // namespace
