// The grammar file reader on any bytes, and the step runner over a small
// tree with every grammar it accepts: a damaged file is refused, and an
// accepted one runs to an end without reading outside its tables.
#include <cstddef>
#include <cstdint>
#include <string>

#include "je-engine/generation/grammar/generation_run.h"
#include "je-engine/transfer/transfer_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    je::Grammar grammar;
    try {
        grammar = je::read_grammar(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const je::BadGrammarFile&) {
        return 0;
    }
    je::transfer_test::TreeFixture fixture;
    const int top = fixture.Top("save", "v");
    fixture.Child(top, "subj", "user", "n");
    const int obj = fixture.Child(top, "obj", "file", "n");
    fixture.Child(obj, "det", "the", "det");
    fixture.Prop(top, "tns", "past");
    je::GenerationTree tree = je::generation_tree_from(fixture.Tree().work, fixture.Area());
    je::GenerationRun run(grammar, tree, fixture.Area(), {});
    run.gen_run_steps();
    // And an alternative from every block start at the object's node.
    for (std::size_t step = 0; step < grammar.steps.size(); ++step)
        if (grammar.steps[step].kind & je::kBlockFirst) run.gen_run_alternative(int(step), obj);
    return 0;
}
