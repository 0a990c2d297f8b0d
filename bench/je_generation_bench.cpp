// English generation of one sentence from its target tree by the built
// grammar egrule.dic: the program run, the sequence rules and the word
// forms, for sentences of growing size.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "je-engine/generation/grammar/english_generation.h"
#include "je-engine/transfer/transfer_test_support.h"

namespace {

std::string DataFolder() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
            "share/ztpro/je")
        .string();
}

// A statement whose object carries `clauses` relative clauses, one inside
// the other, each with a subject and an object.
void BM_GeneratedSentences(benchmark::State& state) {
    je::GrammarFiles files;
    if (files.load_grammar_files(DataFolder()) != 0 || !files.english) {
        state.SkipWithError("egrule.dic not built");
        return;
    }
    const IrregularForms irregular = IrregularForms::Load(DataFolder() + "/irregular-forms.txt");
    je::transfer_test::TreeFixture tree;
    int head = tree.Top("save", "v");
    tree.State().Work(head).tw = "save\tv";
    tree.Prop(head, "tns", "past");
    for (int clause = 0; clause < state.range(0); ++clause) {
        const int subj = tree.Child(head, "subj", "user", "n");
        tree.State().Work(subj).tw = "user\tn";
        tree.Prop(subj, "art", "the");
        const int obj = tree.Child(head, "obj", "file", "n");
        tree.State().Work(obj).tw = "file\tn";
        tree.Prop(obj, "art", "a");
        if (clause + 1 < state.range(0)) {
            head = tree.Child(obj, "rel", "open", "v");
            tree.State().Work(head).tw = "open\tv";
        }
    }
    EnglishFormSettings forms;
    forms.capitals.sentenceCap = "top";
    je::EnglishGenerator generator(files, tree.Area(), irregular, {}, forms);
    je::GeneratedEnglish out;
    for (auto _ : state) {
        generator.english_generation(tree.Tree().work, 0, 1, out);
        benchmark::DoNotOptimize(out.english.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GeneratedSentences)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
