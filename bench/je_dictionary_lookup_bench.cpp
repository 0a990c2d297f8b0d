// Exact lookups of the Japanese-to-English translation dictionaries built
// from EDICT: every character position of a few everyday sentences, looked up
// in the function-word and the first common dictionary as the sentence walk
// does. Goal: at least 1,000,000 lookups a second on one core. And what a
// process pays before its lookups run at that speed: opening the default
// set and its first lookups, with the merged index read from the file the
// builder saves, or merged on use (the set without "law", which the file
// does not cover). Goal: reading it costs less than merging.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "je-engine/lookup/dictionary_lookup.h"
#include "platform/win32/codepage.h"

namespace {

std::filesystem::path JeDictionaryFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "share/ztpro/je";
}

// The text from every character position to the end of each sentence.
std::vector<std::string> Positions() {
    static constexpr const char* kSentences[] = {
        "私は毎日学校へ行きます。",
        "東京の天気について話しましょう。",
        "このコンピュータはファイルを自動的に保存します。",
        "設定を変更するには管理者の権限が必要です。",
        "彼女は駅の近くのレストランで昼ご飯を食べた。",
    };
    std::vector<std::string> positions;
    for (const char* sentence : kSentences) {
        const std::string euc = WideToMultiByte(20932, Utf8ToUtf16(sentence));
        for (std::size_t i = 0; i + 1 < euc.size(); i += 2) positions.push_back(euc.substr(i));
    }
    return positions;
}

void BM_JeExactLookup(benchmark::State& state) {
    const std::string folder = JeDictionaryFolder().string() + "/";
    je::TranslationDictionaries dictionaries;
    if (dictionaries.open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic", std::nullopt,
                                           std::nullopt, nullptr) != 0) {
        state.SkipWithError("the built dictionaries do not open");
        return;
    }
    je::DictionaryLookup lookup(dictionaries);
    std::array<je::LookupResult, je::kMaxLookupResults> results;
    const std::vector<std::string> positions = Positions();
    std::size_t next = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const int count = lookup.multidic_search(
            je::DictionaryLookup::kFunctionWords | je::DictionaryLookup::kCommon,
            positions[next].c_str(), results.data(), 1);
        hits += count;
        benchmark::DoNotOptimize(count);
        if (++next == positions.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hits"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JeExactLookup);

void BM_JeOpenAndFirstLookups(benchmark::State& state) {
    const bool saved = state.range(0) != 0;
    const std::string folder = JeDictionaryFolder().string() + "/";
    je::DictionaryOptions options;
    options.setting = [saved](std::string_view name) -> std::optional<std::string> {
        if (name == "DICT_COMM_OPTIONAL") return "jecom2/jecom3/jecom4/jecom5/jename";
        if (name == "DICT_TECH_OPTIONAL") return saved ? "medicine/law" : "medicine";
        return std::nullopt;
    };
    const std::vector<std::string> positions = Positions();
    std::array<je::LookupResult, je::kMaxLookupResults> results;
    for (auto _ : state) {
        je::TranslationDictionaries dictionaries(options);
        if (dictionaries.open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                               folder + "computing.jtd", std::nullopt,
                                               nullptr) != 0 ||
            dictionaries.HeadwordsRead() != saved) {
            state.SkipWithError("the built dictionaries do not open as the default set");
            return;
        }
        je::DictionaryLookup lookup(dictionaries);
        for (const std::string& position : positions) {
            benchmark::DoNotOptimize(lookup.multidic_search(
                0xFFFFFF00u | je::DictionaryLookup::kFunctionWords | je::DictionaryLookup::kCommon |
                    je::DictionaryLookup::kTechnical,
                position.c_str(), results.data(), 1));
        }
    }
}
BENCHMARK(BM_JeOpenAndFirstLookups)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
