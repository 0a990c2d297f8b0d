// Lookup and addition on a user dictionary of 100,000 entries.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/dictionary_fixtures.h"
#include "ej-engine/dictionary/ud_dictionary.h"
#include "ej-engine/dictionary/ud_file.h"
#include "platform/win32/codepage.h"

namespace {

// Its own dictionary, not the shared one: the benchmarks here close and reopen it.
BigUserDictionary& Dictionary() {
    static BigUserDictionary dictionary;
    return dictionary;
}

void BM_UserDictionaryLookup(benchmark::State& state) {
    ej::UDFile_EX_50& file = *Dictionary().file;
    unsigned n = 0;
    for (auto _ : state) {
        auto found = file.FindMatchingEntries(
            UserDictionaryWord(n++ * 7919 % kUserDictionaryEntries), nullptr);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_UserDictionaryLookup);

// The same through the dictionary model, every entry of the word delivered.
void BM_UserDictionaryRepLookup(benchmark::State& state) {
    const ej::Dictionary_EX dictionary = CreateUserDictionary(Dictionary().object, true);
    unsigned n = 0;
    for (auto _ : state) {
        const std::string word =
            Utf16ToUtf8(UserDictionaryWord(n++ * 7919 % kUserDictionaryEntries));
        for (auto it = dictionary.LookupString(word); !it.AtEnd(); it.Next()) {
            benchmark::DoNotOptimize(it.Current());
        }
    }
}
BENCHMARK(BM_UserDictionaryRepLookup);

void BM_UserDictionaryAdd(benchmark::State& state) {
    ej::UDFileObject& file = *Dictionary().object;
    static unsigned n = kUserDictionaryEntries;  // runs of the benchmark go on with new words
    for (auto _ : state) file.AddEntry(UserDictionaryNoun(UserDictionaryWord(n++)));
}
BENCHMARK(BM_UserDictionaryAdd);

void BM_UserDictionaryOpen(benchmark::State& state) {
    const std::string path = (Dictionary().folder / "big.ZPUEJ").string();
    Dictionary().file->Close();
    for (auto _ : state) {
        ej::UDFile_EX_50 file(path, false);
        benchmark::DoNotOptimize(file.GetEntryCount());
    }
}
BENCHMARK(BM_UserDictionaryOpen)->Unit(benchmark::kMillisecond);

// Two opens of one file taking turns: each addition first reads again what
// the other open changed, so this is the cost of that reading.
void BM_UserDictionaryAddAfterAnotherOpen(benchmark::State& state) {
    const std::filesystem::path path = Dictionary().folder / "shared.ZPUEJ";
    std::filesystem::remove(path);
    {
        ej::UDFile_EX_50 file(path.string(), true);
        for (unsigned i = 0; i < static_cast<unsigned>(state.range(0)); ++i) {
            file.AddEntry(UserDictionaryNoun(UserDictionaryWord(i)));
        }
    }
    ej::UDFile_EX_50 first(path.string(), false);
    ej::UDFile_EX_50 second(path.string(), false);
    unsigned n = kUserDictionaryEntries;
    for (auto _ : state) {
        first.AddEntry(UserDictionaryNoun(UserDictionaryWord(n++)));
        second.AddEntry(UserDictionaryNoun(UserDictionaryWord(n++)));
    }
}
BENCHMARK(BM_UserDictionaryAddAfterAnotherOpen)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// A small dictionary padded with zeros up to the reach of the block links
// (sparse, 128 MiB): what opening it costs.
void BM_UserDictionaryOpenPadded(benchmark::State& state) {
    const std::filesystem::path path = Dictionary().folder / "padded.ZPUEJ";
    std::filesystem::remove(path);
    {
        ej::UDFile_EX_50 file(path.string(), true);
        file.AddEntry(UserDictionaryNoun(u"cat"));
    }
    std::filesystem::resize_file(path, ej::MultiStreamFile::kMaxFileLength);
    for (auto _ : state) {
        ej::UDFile_EX_50 file(path.string(), false);
        benchmark::DoNotOptimize(file.GetEntryCount());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_UserDictionaryOpenPadded)->Unit(benchmark::kMillisecond);

}  // namespace
