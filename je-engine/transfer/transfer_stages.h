// The transfer stages in their fixed order, each applying the rules of one
// rule file through the pattern transfer: local rules while the transfer
// network is built, pre-transfer, the words' own transfer rules into the
// target tree, then the structural transfer and pre-generation rules before
// English generation.
#pragma once

#include <cstdint>
#include <functional>

#include "je-engine/transfer/rule_files.h"
#include "je-engine/transfer/transfer_passes.h"

namespace je {

struct TransferStages {
    TransferState* state = nullptr;
    TransferRuleSet* rules = nullptr;
    TreeTables* mainBank = nullptr;
    TreeTables* targetBank = nullptr;
    LexicalRuleSource lexical;
    // Services of the stages around transfer; an empty hook passes.
    std::function<bool()> aborted;
    std::function<int()> lexicalCacheCheck;  // 1: the cache is stale
    std::function<int()> generate;           // the English generation's result
    PatternTransferPass pass;
    std::array<std::uint8_t, nodeno> savedStatus{};
};

// Each returns a negative value on failure, else a positive result.
int local_rule_stage(TransferStages& stages);
int pretransfer_stage(TransferStages& stages);
int transfer_stage(TransferStages& stages);
int transfer_rule_stage(TransferStages& stages);

}  // namespace je
