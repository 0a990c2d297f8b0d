/*
 * Copies the word items up to the first empty text into the interpreter's list and lets the
 * interpreter search, while a callback turns complete paths into trees. The first path accepted
 * with a root is laid out as the network output, and later paths are refused.
 */
#include "je-engine/structure/network_runner.h"

#include <vector>

#include "je-engine/structure/network_builder.h"
#include "je-engine/structure/network_interpreter.h"

namespace je {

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
    // The empty end record closes both lists, so a word position picks matching entries in each; n
    // leaves it out.
    net_words.push_back({"", ""});
    records.push_back(NetNode{});

    NetInterpreter interpreter(net_);
    NetBuilder builder(net_, area_);
    builder.SetWords(records);
    if (bank_) builder.SetStages(bank_, stages_);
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
    // A full parse has used all n words, while a segmentation run reports only as far as its
    // chosen path reaches.
    consumed = run.request.segment ? interpreter.ChosenScore() : n;
    return 1;
}

}  // namespace je
