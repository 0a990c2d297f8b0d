// The whole morphological analysis of everyday sentences over the
// dictionaries built from EDICT and ENAMDICT: the lookup walk, registration,
// place names, definition expansion and compaction. Goal: no slower than
// mecab with mecab-ipadic on the same text, that is at least as many
// sentences a second as `mecab -Owakati` segments lines of the development
// set (about 55,000 a second on the development machine). Long sentences of
// many words are timed apart: there the rules that went over every record
// for every word or position cost the most. The place-name search, one of
// its larger shares, is also timed alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "bench/je_analysis_data.h"
#include "je-engine/lookup/place_name_dictionary.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "platform/win32/codepage.h"

namespace {

constexpr const char* kSentences[] = {
    "私は毎日学校へ行きます。",
    "東京の天気について話しましょう。",
    "このコンピュータはファイルを自動的に保存します。",
    "設定を変更するには管理者の権限が必要です。",
    "彼女は駅の近くのレストランで昼ご飯を食べさせられなかった。",
    "二千二十六年に３，０００円を払った。",
};

// Near the engine's limits: about 120 characters and well over a hundred
// lattice words, with numbers, katakana runs and letters between the words.
constexpr const char* kLongSentences[] = {
    "二〇二六年四月一日から三月三十一日までの期間に、東京都千代田区の本社と大阪府大阪市の支社で"
    "開かれた会議では、新しいコンピュータシステムのデータベースとネットワークの設定を変更するための"
    "ＡＰＩとソフトウェアの仕様について１２，３４５件の意見が出された。",
    "彼女は駅の近くのレストランで友達と昼ご飯を食べながら、来週の旅行で訪れる予定の京都と奈良の"
    "お寺や神社について話し合い、写真をたくさん撮るためにデジタルカメラとスマートフォンの電池を"
    "準備しておかなければならないと言った。",
};

std::vector<std::string> EucSentences(std::span<const char* const> texts) {
    std::vector<std::string> sentences;
    for (const char* sentence : texts)
        sentences.push_back(WideToMultiByte(20932, Utf8ToUtf16(sentence)));
    return sentences;
}

std::vector<std::string> EucSentences() { return EucSentences(kSentences); }

void AnalyzeSentences(benchmark::State& state, std::span<const char* const> texts) {
    je_bench::BuiltAnalysisData data;
    if (!data.Open()) {
        state.SkipWithError("the built dictionaries do not open");
        return;
    }
    je::MorphAnalyzer analyzer(data.tables, data.dictionaries);
    const std::vector<std::string> sentences = EucSentences(texts);
    std::size_t next = 0;
    for (auto _ : state) {
        analyzer.SetSentence(sentences[next]);
        benchmark::DoNotOptimize(analyzer.morph_analyze(0, 0x1F7F));
        if (++next == sentences.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_JeMorphAnalyze(benchmark::State& state) { AnalyzeSentences(state, kSentences); }
BENCHMARK(BM_JeMorphAnalyze);

void BM_JeMorphAnalyzeLong(benchmark::State& state) { AnalyzeSentences(state, kLongSentences); }
BENCHMARK(BM_JeMorphAnalyzeLong);

// The place-name search as the analysis makes it: from every character of
// a sentence to its end.
void BM_JePlaceNameLookup(benchmark::State& state) {
    je::BunsetsuTables tables;
    if (tables.load_bunsetsu_dic(je_bench::JeDataFolder()) != 0 || !tables.place_db_available()) {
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

// The place-name database opened and searched from every character of the
// sentences, so that each first character's keys are read for the first
// time: from the key-run file built beside it (argument 1), or gathered
// from its blocks (0, a copy of the database alone). Goal: with the file,
// opening and first searches take well under half the time of gathering.
void BM_JePlaceNameFirstSearches(benchmark::State& state) {
    std::filesystem::path database = je_bench::JeDataFolder() / "jpdb.dic";
    const std::filesystem::path alone =
        std::filesystem::temp_directory_path() / ("zt-bench-jpdb-" + std::to_string(getpid()));
    if (state.range(0) == 0) {
        std::filesystem::create_directories(alone);
        std::filesystem::copy_file(database, alone / "jpdb.dic",
                                   std::filesystem::copy_options::overwrite_existing);
        database = alone / "jpdb.dic";
    }
    const std::vector<std::string> sentences = EucSentences(
        std::vector<const char*>{std::begin(kLongSentences), std::end(kLongSentences)});
    for (auto _ : state) {
        je::PlaceNameDictionary places;
        if (places.jpdb_open(database) != 0) {
            state.SkipWithError("the place-name database does not open");
            break;
        }
        for (const std::string& sentence : sentences) {
            for (std::size_t at = 0; at < sentence.size(); at += 2)
                benchmark::DoNotOptimize(places.jpdb_lookup(sentence.substr(at)));
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(alone, ignored);
}
BENCHMARK(BM_JePlaceNameFirstSearches)->Arg(0)->Arg(1);

}  // namespace
