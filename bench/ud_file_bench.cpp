// Lookup and addition on a user dictionary of 100,000 entries.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ej-engine/dictionary/ud_dictionary.h"
#include "ej-engine/dictionary/ud_file.h"
#include "platform/win32/codepage.h"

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
        auto created = std::make_unique<UDFile_EX_50>((folder / "big.ZPUEJ").string(), true);
        file = created.get();
        for (unsigned i = 0; i < kEntries; ++i) file->AddEntry(NounFor(WordFor(i)));
        object = std::make_shared<UDFileObject>(std::move(created));
    }
    ~BigDictionary() {
        object.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::shared_ptr<UDFileObject> object;
    UDFile_EX_50* file;  // owned by the object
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

// The same through the dictionary model, every entry of the word delivered.
void BM_UserDictionaryRepLookup(benchmark::State& state) {
    const Dictionary_EX dictionary = CreateUserDictionary(Dictionary().object, true);
    unsigned n = 0;
    for (auto _ : state) {
        const std::string word = Utf16ToUtf8(WordFor(n++ * 7919 % kEntries));
        for (auto it = dictionary.LookupString(word); !it.AtEnd(); it.Next()) {
            benchmark::DoNotOptimize(it.Current());
        }
    }
}
BENCHMARK(BM_UserDictionaryRepLookup);

void BM_UserDictionaryAdd(benchmark::State& state) {
    UDFileObject& file = *Dictionary().object;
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

// Two opens of one file taking turns: each addition first reads again what
// the other open changed, so this is the cost of that reading.
void BM_UserDictionaryAddAfterAnotherOpen(benchmark::State& state) {
    const std::filesystem::path path = Dictionary().folder / "shared.ZPUEJ";
    std::filesystem::remove(path);
    {
        UDFile_EX_50 file(path.string(), true);
        for (unsigned i = 0; i < static_cast<unsigned>(state.range(0)); ++i) {
            file.AddEntry(NounFor(WordFor(i)));
        }
    }
    UDFile_EX_50 first(path.string(), false);
    UDFile_EX_50 second(path.string(), false);
    unsigned n = kEntries;
    for (auto _ : state) {
        first.AddEntry(NounFor(WordFor(n++)));
        second.AddEntry(NounFor(WordFor(n++)));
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
        UDFile_EX_50 file(path.string(), true);
        file.AddEntry(NounFor(u"cat"));
    }
    std::filesystem::resize_file(path, MultiStreamFile::kMaxFileLength);
    for (auto _ : state) {
        UDFile_EX_50 file(path.string(), false);
        benchmark::DoNotOptimize(file.GetEntryCount());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_UserDictionaryOpenPadded)->Unit(benchmark::kMillisecond);

}  // namespace
