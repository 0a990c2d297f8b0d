// Tree-pattern rule matches per second: a few transfer rules with optional,
// negated and conditioned elements tried at every node of a 40-node target
// tree, with their conditions as text and compiled.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "je-engine/transfer/condition_compiler.h"
#include "je-engine/transfer/transfer_test_support.h"

namespace {

using je::transfer_test::MakeRule;
using je::transfer_test::TreeFixture;

// In text mode `compiled` stays empty and each element's `condition` is an index into the
// condition strings; in compiled mode that field holds a group number of `compiled`, so the two
// members belong together.
struct RuleSet {
    std::vector<je::TransferRule> rules;
    je::CompiledConditions compiled;
};

RuleSet MakeRules(bool compile) {
    RuleSet set;
    const std::vector<std::string> conditions = {
        "1.pos=\"v*\"", "2.sem>(hum)|2.pos=\"n\"&2.swnum<\"30\"", "3.pos=\"d\"&!(3.sw=\"x*\")"};
    set.rules.push_back(MakeRule("_=1 ( subj=2#1 ?obj=3 ( det=4 ) !adv=5 )", "", conditions));
    set.rules.push_back(MakeRule("_=2 ( obj=1 ( det=3#2 ) )", "", conditions));
    set.rules.push_back(MakeRule("_=1 ( w:x=2 ( ?det=3#2 ) )", "", conditions));
    if (compile) {
        // Compiled groups are numbered by their first record.
        std::vector<int> groups;
        for (const auto& c : conditions) groups.push_back(je::condition_compile(c, set.compiled));
        // `condition` is still an index into `conditions` here, and a negative one means the
        // element has none and is left alone. Each element must be rewritten once only, since a
        // group number is no longer a valid index.
        for (auto& r : set.rules)
            for (auto& e : r.source)
                if (e.condition >= 0) e.condition = std::int16_t(groups[std::size_t(e.condition)]);
    }
    return set;
}

// Adds one top node and 8 clauses of 4 nodes, 1 + 8 * 4 = 33. `swnum` runs from 1 to 32, so the
// last clause's nouns get 30 and 31, at the bound that one condition tests.
void BuildTree(TreeFixture& f) {
    const int top = f.Top("kau", "v", 0);
    int swnum = 1;
    for (int clause = 0; clause < 8; ++clause) {
        const int verb = f.Child(top, "sent", "iu", "v", swnum++);
        const int subj = f.Child(verb, "subj", "hito", "n", swnum++);
        f.Prop(subj, "sem", "hum anim");
        const int obj = f.Child(verb, "obj", "hon", "n", swnum++);
        f.Child(obj, "det", "sono", "d", swnum++);
    }
    f.Snap();
}

void RuleMatches(benchmark::State& state, bool compile) {
    auto fixture = std::make_unique<TreeFixture>();
    BuildTree(*fixture);
    RuleSet set = MakeRules(compile);
    je::TransferState& s = fixture->State();
    const int mode = compile ? je::kCompiledPlain : je::kTextConditions;
    std::int64_t tries = 0, matched = 0;
    for (auto _ : state) {
        for (const auto& rule : set.rules) {
            je::transfer_rule_setup(s, rule, compile ? &set.compiled : nullptr);
            for (int node = 0; node < s.tree.snap.count; ++node) {
                // Cleared for each node, so that no result remembered for one node answers for the
                // next; the compiled timing includes this cost.
                if (compile) set.compiled.ResetMemo();
                s.source = rule.source;
                // A return of 0 is a match, so the comparison adds 1 for it.
                matched += je::pattern_match_at(s, node, mode, 1) == 0;
                ++tries;
            }
        }
    }
    state.SetItemsProcessed(tries);
    // A plain share between 0 and 1, not a rate; both modes try the same rules on the same tree,
    // so their shares can be compared.
    state.counters["matched"] = benchmark::Counter(double(matched) / double(tries));
}

void BM_TransferRuleMatchesText(benchmark::State& state) { RuleMatches(state, false); }
void BM_TransferRuleMatchesCompiled(benchmark::State& state) { RuleMatches(state, true); }
BENCHMARK(BM_TransferRuleMatchesText);
BENCHMARK(BM_TransferRuleMatchesCompiled);

}  // namespace
