// Random rules (source pattern, target pattern and action program, one a
// line, in the notation of the transfer tests) tried at every node of a fixed
// target tree and applied where they match: no crash, no hang, and the tree
// keeps its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "je-engine/transfer/action_program.h"
#include "je-engine/transfer/target_build.h"
#include "je-engine/transfer/transfer_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string lines[3];
    std::size_t start = 0;
    for (auto& line : lines) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        if (start < input.size()) line = input.substr(start, end - start);
        start = end + 1;
    }
    je::transfer_test::TreeFixture f;
    const int top = f.Top("kau", "v", 1);
    const int obj = f.Child(top, "obj", "hon", "n", 2);
    f.Child(obj, "det", "sono", "d", 3);
    f.Child(top, "sent", "s", "n", 4);
    const int conj = f.Child(obj, "cjand", "to", "c", 5);
    f.Child(conj, "suba", "zasshi", "n", 6);
    f.Prop(obj, "sem", "hum anim");
    je::TransferRule rule = je::transfer_test::MakeRule(
        lines[0], lines[1], {"$:1.pos=\"v*\"", "2.sem>(hum)"}, lines[2]);
    rule.deletes = {{"2", '*', "3"}};
    for (int node = 0; node < 6; ++node) {
        f.Snap();
        f.Use(rule);
        if (je::pattern_match_at(f.State(), node, je::kTextConditions, 1) != 0) continue;
        je::target_root_takeover_prepare(f.State());
        je::tmkdl(f.State());
        je::tree_cut_unkept_arcs(f.State());
        je::action_program_run(f.State(), rule.action, 1, node % 2);
        je::dltbl_move_children(f.State());
        je::tree_arcs_compact(f.State().tree);
        je::tree_parent_normalize(f.State().tree.work);
        if (f.State().tree.work.count > je::kMaxTreeNodes) std::abort();
    }
    return 0;
}
