// The whole morphological analysis of everyday sentences over the
// dictionaries built from EDICT and ENAMDICT: the lookup walk, registration,
// place names, definition expansion and compaction. Goal: no slower than
// mecab with mecab-ipadic on the same text. The place-name search, one of
// its larger shares, is also timed alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "je-engine/analysis/morph_analyzer.h"
#include "platform/win32/codepage.h"

namespace {

std::filesystem::path JeDataFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "share/ztpro/je";
}

constexpr const char* kSentences[] = {
    "私は毎日学校へ行きます。",
    "東京の天気について話しましょう。",
    "このコンピュータはファイルを自動的に保存します。",
    "設定を変更するには管理者の権限が必要です。",
    "彼女は駅の近くのレストランで昼ご飯を食べさせられなかった。",
    "二千二十六年に３，０００円を払った。",
};

std::vector<std::string> EucSentences() {
    std::vector<std::string> sentences;
    for (const char* sentence : kSentences)
        sentences.push_back(WideToMultiByte(20932, Utf8ToUtf16(sentence)));
    return sentences;
}

void BM_JeMorphAnalyze(benchmark::State& state) {
    const std::string folder = JeDataFolder().string() + "/";
    je::BunsetsuTables tables;
    je::DictionaryOptions options;
    options.setting = [](std::string_view name) -> std::optional<std::string> {
        if (name == "DICT_COMM_OPTIONAL") return "jecom2/jecom3/jecom4/jecom5/jename";
        return std::nullopt;
    };
    je::TranslationDictionaries dictionaries(options);
    if (tables.load_bunsetsu_dic(folder) != 0 ||
        dictionaries.open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic", std::nullopt,
                                           std::nullopt, nullptr) != 0) {
        state.SkipWithError("the built dictionaries do not open");
        return;
    }
    je::MorphAnalyzer analyzer(tables, dictionaries);
    const std::vector<std::string> sentences = EucSentences();
    std::size_t next = 0;
    for (auto _ : state) {
        analyzer.SetSentence(sentences[next]);
        benchmark::DoNotOptimize(analyzer.morph_analyze(0, 0x1F7F));
        if (++next == sentences.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JeMorphAnalyze);

// The place-name search as the analysis makes it: from every character of
// a sentence to its end.
void BM_JePlaceNameLookup(benchmark::State& state) {
    je::BunsetsuTables tables;
    if (tables.load_bunsetsu_dic(JeDataFolder()) != 0 || !tables.place_db_available()) {
        state.SkipWithError("the place-name database does not open");
        return;
    }
    const std::vector<std::string> sentences = EucSentences();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string_view sentence = sentences[next];
        for (std::size_t at = 0; at < sentence.size(); at += 2)
            benchmark::DoNotOptimize(tables.PlaceNames().jpdb_lookup(sentence.substr(at)));
        if (++next == sentences.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JePlaceNameLookup);

}  // namespace
