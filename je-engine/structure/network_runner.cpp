#include "je-engine/structure/network_runner.h"

#include <vector>

#include "je-engine/structure/network_builder.h"
#include "je-engine/structure/network_interpreter.h"

namespace je {

void network_output_from_tree(PropArea& area, const ParseTree& tree, NetworkOutput& out) {
    const int count = std::min(tree.Count(), kMetaLinks);
    out.count = count;
    out.labels.fill(std::string());
    for (int l = 0; l < tree.LabelCount() && l < kMetaLabels; ++l)
        out.labels[std::size_t(l)] = tree.LabelText(l);
    for (int i = 0; i < count; ++i) {
        const TreeNode& node = tree.Node(i);
        Xnode& link = out.links[std::size_t(i)];
        link = Xnode{};
        link.arcs.fill(kNoLink), link.nodep.fill(kNoLink);
        link.up.fill(kNoLink), link.parents.fill(kNoLink);
        link.kind = node.root ? 1 : 0;
        link.node = std::uint8_t(i);
        int slot = 0;
        for (const TreeArc& arc : node.children) {
            if (slot >= kLinkChildren || arc.node >= count) continue;
            link.nodep[std::size_t(slot)] = arc.node;
            link.arcs[std::size_t(slot)] = arc.label;
            ++slot;
        }
        if (!node.parents.empty() && node.parents[0].node < count) {
            link.parents[0] = node.parents[0].node;
            link.up[0] = node.parents[0].label;
        }
        WordItem& record = out.records[std::size_t(i)];
        record = FreshWordItem();
        record.node = node.data;
        record.node.props = -1;
        if (node.data.props != -1) prop_handle_copy(area, &record.node.props, &node.data.props);
    }
    out.links[std::size_t(count)].kind = kNoLink;
}

int NetworkRunner::operator()(const StructureRun& run, std::span<WordItem> words, int& furthest,
                              std::string& result, int& consumed) {
    std::vector<NetWord> net_words;
    std::vector<NetNode> records;
    for (const WordItem& w : words) {
        if (w.Text().empty()) break;
        net_words.push_back({w.Text(), w.Category()});
        records.push_back(w.node);
    }
    const int n = int(net_words.size());
    net_words.push_back({"", ""});
    records.push_back(NetNode{});

    NetInterpreter interpreter(net_);
    NetBuilder builder(net_, area_);
    builder.SetWords(records);
    interpreter.SetWordRecords(&area_, records);
    interpreter.SetLimitMode(run.limit_mode);
    bool built = false;
    interpreter.SetBuilder([&](std::span<const std::uint16_t> path) {
        if (built) return -1;  // the first accepted path is the result
        WalkRequest walk;
        walk.segment = run.request.segment;
        const int r = builder.mknet_walk(path, walk, result);
        if (r == kWalkAccepted && builder.Root() >= 0) {
            network_output_from_tree(area_, builder.Tree(), meta_.Output());
            built = true;
        }
        return r;
    });
    const int r = interpreter.net_run(run.request, net_words);
    furthest = interpreter.Furthest();
    // A segmentation run answers 0 and leaves its best path built: the path
    // is its result.
    if (!built) return r > 0 ? 0 : r;
    if (!run.request.segment && r <= 0) return r;
    consumed = run.request.segment ? interpreter.ChosenScore() : n;
    return 1;
}

}  // namespace je
