// The co-occurrence dictionary as analysis and transfer use it: a file of
// 10,000 rules (2,000 of them expressions with pair records) built by the
// maintenance library's editor; pair searches at every position of a
// sentence, and rule searches by headword; the path preference of the
// ordering over a dense lattice.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "je-engine/lookup/cooccurrence_editor.h"
#include "je-engine/ordering/arc_score.h"
#include "je-engine/ordering/cooccurrence_path_preference.h"

namespace {

// A hiragana text of two to four characters (EUC-JP).
std::string KanaFor(unsigned n) {
    std::mt19937 random(n);
    std::string text;
    const unsigned length = 2 + random() % 3;
    for (unsigned i = 0; i < length; ++i) {
        text += '\xA4';
        text += static_cast<char>(0xA2 + random() % 80);
    }
    return text;
}

const je::CooccurrenceDictionary& TenThousandRules() {
    static const je::CooccurrenceDictionary dictionary = [] {
        je::CooccurrenceEditor editor(
            je::CooccurrenceDictionary::FromBytes(je::CooccurrenceEditor::kyoki_file_create()));
        for (unsigned i = 0; i < 10000; ++i) {
            const std::string key = KanaFor(i);
            const bool expression = i % 5 == 0;
            const int number = editor.kyoki_rule_insert(je::KyokiRule{
                key, "n", 0, 0, expression ? "meishi_kinou_yogen" : "verb", "x = about; y; z(d)"});
            if (!expression) continue;
            je::KyokiPair pair;
            pair.key = key;
            pair.mark = std::string(je::cooccurrence_format::kMarkFunction);
            pair.number = number;
            editor.kyoki_pair_register(pair);
        }
        return editor.Take();
    }();
    return dictionary;
}

void BM_CooccurrencePairSearch(benchmark::State& state) {
    const auto& dictionary = TenThousandRules();
    std::string sentence;
    for (unsigned i = 0; i < 40; ++i) sentence += KanaFor(100000 + i).substr(0, 2);
    std::size_t found = 0;
    for (auto _ : state)
        for (std::size_t at = 0; at < sentence.size(); at += 2)
            found += dictionary.kyoki_pair_search(std::string_view(sentence).substr(at), 50).size();
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sentence.size() / 2));
}
BENCHMARK(BM_CooccurrencePairSearch);

void BM_CooccurrenceRuleSearch(benchmark::State& state) {
    const auto& dictionary = TenThousandRules();
    std::vector<std::string> headwords;
    for (unsigned i = 0; i < 1000; ++i) headwords.push_back(KanaFor(i * 10));
    std::size_t n = 0;
    std::size_t found = 0;
    for (auto _ : state)
        found += dictionary.kyoki_rule_search(headwords[n++ % headwords.size()]).size();
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CooccurrenceRuleSearch);

// 190 words in 19 columns of ten, each linked to every word of the next
// column (10^19 paths), a co-occurrence word in the last: each word is
// visited once.
void BM_CooccurrencePathPreference(benchmark::State& state) {
    constexpr int kColumns = 19;
    constexpr int kRows = 10;
    const auto word = [](int column, int row) { return 1 + column * kRows + row; };
    je::OrderLattice dense;
    dense.words.resize(1 + kColumns * kRows);
    for (std::size_t i = 1; i < dense.words.size(); ++i) {
        dense.words[i].surface = "w" + std::to_string(i);
        dense.words[i].pos = "n";
    }
    const auto link = [&](int from, int to, int level) {
        dense.Link(from, to);
        dense.words[static_cast<std::size_t>(from)].scores.back() =
            static_cast<std::uint8_t>(level == 0 ? 0 : je::kScoreHigher | level);
    };
    for (int row = 0; row < kRows; ++row) link(0, word(0, row), 0);
    for (int column = 0; column + 1 < kColumns; ++column)
        for (int row = 0; row < kRows; ++row)
            for (int next = 0; next < kRows; ++next)
                link(word(column, row), word(column + 1, next), next);
    dense.words[static_cast<std::size_t>(word(kColumns - 1, 0))].pos = "\xB6\xA6\xB5\xA1";  // 共機
    for (auto _ : state) {
        je::OrderLattice lattice = dense;
        benchmark::DoNotOptimize(je::kyoki_path_prefer(lattice));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CooccurrencePathPreference)->Unit(benchmark::kMicrosecond);

}  // namespace
