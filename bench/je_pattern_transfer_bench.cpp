// The transfer side of patterns, per word that takes one: an applied
// pattern's rule texts cut into the transfer's tables, and a co-occurrence
// rule line turned into its lexical transfer patterns.
#include <benchmark/benchmark.h>

#include <string>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/patterns/pattern_transfer.h"
#include "je-engine/transfer/cooccurrence_patterns.h"

namespace {

using je::testing::Euc;

void BM_PatternTransferRule(benchmark::State& state) {
    je::PatternMatchTables tables;
    je::SavedPattern pattern;
    pattern.headword = Euc("してください");
    pattern.id = 3;
    pattern.cat = "vp";
    je::ptn_parse_match("2\x01" + Euc("を") + "\x01" + pattern.headword, pattern.elements);
    je::ptn_parse_target(
        "c3:please\x01"
        "c4:do\x01"
        "2",
        pattern.targets);
    pattern.mpcnst = "2.sw=\"" + Euc("確認") + "\"";
    tables.saved.push_back(pattern);
    je::TransferRule rule;
    for (auto _ : state) {
        je::ptn_transfer_rule(tables, pattern.headword, pattern.id, rule);
        benchmark::DoNotOptimize(rule.action.data());
    }
}
BENCHMARK(BM_PatternTransferRule)->Unit(benchmark::kMicrosecond);

void BM_CooccurrenceRulePatterns(benchmark::State& state) {
    const std::string text =
        "verb:" +
        Euc("保存する(s)=save;ファイル|データ|設定|文書(を)=(O);ディスク|フォルダ(に)=(to)") +
        "\nmeishi_kinou_yogen:" + Euc("について = about(P); *=; {する(s)|話す(5)|書く(5)}");
    for (auto _ : state) {
        const std::vector<je::TransferRule> rules = je::kyoki_rules_to_transfer(text);
        benchmark::DoNotOptimize(rules.data());
    }
}
BENCHMARK(BM_CooccurrenceRulePatterns)->Unit(benchmark::kMicrosecond);

}  // namespace
