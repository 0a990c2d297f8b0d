// One network run of the structure driver over a segment's words: the rule
// network interpreter searches, the builder makes the accepted path a parse
// tree, and the tree is laid out as the network output the meta structure
// reads (link records, node records and the network's labels).
#pragma once

#include <span>
#include <string>

#include "je-engine/structure/connection_networks.h"
#include "je-engine/structure/network_build.h"
#include "je-engine/structure/parse_tree.h"
#include "je-engine/structure/structure_driver.h"

namespace je {

class NetworkRunner {
  public:
    NetworkRunner(const ConnectionNetwork& net, PropArea& area, SentenceMeta& meta)
        : net_(net), area_(area), meta_(meta) {}

    int operator()(const StructureRun& run, std::span<WordItem> words, int& furthest,
                   std::string& result, int& consumed);
    // The bank and later stages a building walk hands its tree to.
    void SetStages(NetworkOutput* bank, NetBuildStages stages) {
        bank_ = bank;
        stages_ = std::move(stages);
    }

  private:
    const ConnectionNetwork& net_;
    PropArea& area_;
    SentenceMeta& meta_;
    NetworkOutput* bank_ = nullptr;
    NetBuildStages stages_;
};

}  // namespace je
