// Runs any input over a fixed lattice as word-order rules: a word-order
// dictionary when the reader takes it, else one rule body. The interpreter
// must stay inside the rule and the lattice and end on trees that lead back
// into themselves; so must the filtering pass over the items of a path.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "je-engine/ordering/filtering_interpreter.h"
#include "je-engine/ordering/ichiji_dic.h"
#include "je-engine/ordering/ordering_interpreter.h"
#include "je-engine/rules/property_area.h"

namespace {

// Start, 東京都 | 東京 都, に は | には, end: side by side, as the lattice holds them.
je::OrderLattice FixedLattice(PropArea* area) {
    je::OrderLattice lattice;
    lattice.area = area;
    const char* const surfaces[] = {"",
                                    "\xC5\xEC\xB5\xFE\xC5\xD4",
                                    "\xC5\xEC\xB5\xFE",
                                    "\xC5\xD4",
                                    "\xA4\xCB",
                                    "\xA4\xCF",
                                    "\xA4\xCB\xA4\xCF",
                                    ""};
    const char* const pos[] = {"", "N", "N", "S", "P", "P", "P", ""};
    const int starts[] = {0, 1, 1, 3, 4, 5, 4, 6};
    for (int w = 0; w < 8; ++w) {
        je::OrderWord word;
        word.surface = surfaces[w];
        word.pos = pos[w];
        word.start = static_cast<std::uint8_t>(starts[w]);
        word.length = static_cast<std::uint8_t>(word.surface.size() / 2);
        lattice.words.push_back(word);
    }
    for (const auto& [from, to] :
         {std::pair{0, 1}, {0, 2}, {2, 3}, {1, 4}, {3, 4}, {1, 6}, {3, 6}, {4, 5}, {5, 7}, {6, 7}})
        lattice.Link(from, to);
    lattice.words[0].children = {1, 4, 0xFF};
    return lattice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto area = [] {
        auto made = std::make_unique<PropArea>();
        prop_area_reset(*made);
        return made;
    }();
    prop_area_reset(*area);
    je::OrderLattice lattice = FixedLattice(area.get());
    je::OrderingInterpreter interpreter(lattice, nullptr, {});
    je::IchijiDic dic;
    if (dic.LoadBytes(std::vector<std::uint8_t>(data, data + size)) == 0) {
        interpreter.ichiji_order_sentence(dic,
                                          [&](std::int32_t offset) { return dic.Rule(0, offset); });
        return 0;
    }
    interpreter.Prepare();
    for (const int w : interpreter.Tree().WalkOrder())
        interpreter.ApplyRule(std::span<const std::uint8_t>(data, size), w);
    return 0;
}
