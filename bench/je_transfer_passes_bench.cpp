// The structural transfer of one sentence's tree by the engine's built rule
// file jetrrule.dic: pattern transfer per sentence, for trees of growing size;
// and the local, pre-transfer and transfer stages with all the built rule
// files over a tree as the analysis leaves it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "je-engine/rules/euc_text.h"
#include "je-engine/transfer/transfer_passes.h"
#include "je-engine/transfer/transfer_stages.h"
#include "je-engine/transfer/transfer_test_support.h"

namespace {

std::string BuiltFile(const char* name) {
    const auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
                      "share/ztpro/je" / name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

je::TransferDic BuiltRules() { return je::ReadTransferDic(BuiltFile("jetrrule.dic")); }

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

// "ユーザーが作成したファイルを削除しませんでした。" as the analysis leaves it, with
// `clauses` such sentences joined as te-form clauses: the three stages.
void BM_TransferStagesPerSentence(benchmark::State& state) {
    je::TransferRuleSet rules;
    rules.local = je::ReadTransferDic(BuiltFile("jelocal.dic"));
    rules.pretransfer = je::ReadTransferDic(BuiltFile("jeprrule.dic"));
    rules.transfer = je::ReadTransferDic(BuiltFile("jetrrule.dic"));
    rules.pregeneration = je::ReadTransferDic(BuiltFile("jepregene.dic"));
    rules.defaults = je::ReadDefaultRules(BuiltFile("jersv.dic"));
    je::transfer_test::TreeFixture tree;
    const auto word = [](const char* utf8) { return EucText(utf8); };
    int head = tree.Top(word("削除"), word("両名"));
    for (int clause = 0; clause < state.range(0); ++clause) {
        for (const char* aux : {"し", "ませ", "ん", "でし", "た"})
            tree.Child(head, "aux", word(aux), word("機能"));
        const int object = tree.Child(head, "arg", word("ファイル"), word("名"));
        tree.Child(object, "case", word("を"), word("機能"));
        const int relative = tree.Child(object, "rel", word("作成"), word("両名"));
        tree.Child(relative, "aux", word("た"), word("機能"));
        const int subject = tree.Child(relative, "arg", word("ユーザー"), word("名"));
        tree.Child(subject, "case", word("が"), word("機能"));
        if (clause + 1 < state.range(0))
            head = tree.Child(head, "link", word("保存"), word("両名"));
    }
    const je::TreeTables analysed = tree.Tree().work;
    je::TreeTables main, target;
    je::TransferStages stages;
    stages.state = &tree.State();
    stages.rules = &rules;
    stages.mainBank = &main;
    stages.targetBank = &target;
    // The banks' cells go back after each sentence, as the next one starts.
    const auto giveUp = [&](je::TreeTables& bank) {
        for (auto& f : bank.nodeftr)
            if (f.props != -1) prop_delete_current(tree.Area(), &f.props);
    };
    for (auto _ : state) {
        main = analysed;
        je::local_rule_stage(stages);
        je::pretransfer_stage(stages);
        je::transfer_stage(stages);
        benchmark::DoNotOptimize(target.count);
        giveUp(main);
        giveUp(target);
    }
    state.counters["nodes"] = analysed.count;
    // 1 when the last sentence still came out in the past tense.
    main = analysed;
    je::local_rule_stage(stages);
    je::pretransfer_stage(stages);
    je::transfer_stage(stages);
    std::string tense;
    prop_get(tree.Area(), target.nodeftr[target.tnode[0].feature].props, "tns", tense);
    state.counters["past"] = tense == "past" ? 1 : 0;
}
BENCHMARK(BM_TransferStagesPerSentence)->Arg(1)->Arg(4);

}  // namespace
