// The structural transfer of one sentence's tree by the engine's built rule
// file jetrrule.dic: pattern transfer per sentence, for trees of growing size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "je-engine/transfer/transfer_passes.h"
#include "je-engine/transfer/transfer_test_support.h"

namespace {

je::TransferDic BuiltRules() {
    const auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
                      "share/ztpro/je/jetrrule.dic";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return je::ReadTransferDic(bytes.str());
}

// A chain of `clauses` predicates, each with a subject, an object, an
// auxiliary and a negation, the clauses joined as relative clauses.
void BM_StructuralTransferPerSentence(benchmark::State& state) {
    je::TransferDic rules = BuiltRules();
    je::transfer_test::TreeFixture tree;
    int head = tree.Top("suru");
    for (int clause = 0; clause < state.range(0); ++clause) {
        tree.Child(head, "subj", "kare");
        tree.Child(head, "obj", "hon");
        tree.Child(head, "aux", "ta", "aux");
        tree.Child(head, "neg", "nai", "aux");
        if (clause + 1 < state.range(0)) head = tree.Child(head, "rel", "yomu", "v");
    }
    const je::TreeTables source = tree.Tree().work;
    je::TreeTables out;
    je::PatternTransferPass pass;
    for (auto _ : state) {
        je::pattern_transfer(tree.State(), pass, source, out, 1, 0, je::kCompiledPlain, 2, &rules,
                             {});
        benchmark::DoNotOptimize(out.count);
    }
    state.counters["nodes"] = source.count;
    state.counters["rules_tried"] = pass.rulesTried;
}
BENCHMARK(BM_StructuralTransferPerSentence)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
