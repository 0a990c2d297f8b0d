/*
 * Drives pattern_transfer through the stages, choosing trees, rule file and pass order for each.
 * The local and pre-transfer stages rewrite the main tree in place; transfer_stage builds the
 * target tree from it and goes on to transfer_rule_stage, which ends with generation. Every stage
 * first polls for an abort.
 */
#include "je-engine/transfer/transfer_stages.h"

namespace je {
namespace {

constexpr int kStageLocal = 0;
constexpr int kStagePretransfer = 1;
constexpr int kStageTransfer = 2;
constexpr int kAborted = -2;

// The pass kind is set only when the stage goes ahead; the rules' actions and marks depend on it.
bool Start(TransferStages& stages, int stage) {
    if (stages.aborted && stages.aborted()) return false;
    stages.state->passKind = stage;
    return true;
}

// Structural then lexical pass over the main tree in place.
int InPlace(TransferStages& stages, int stage, int list, TransferDic& dictionary) {
    if (!Start(stages, stage)) return kAborted;
    const int result = pattern_transfer(*stages.state, stages.pass, *stages.mainBank,
                                        *stages.mainBank, 3, list, kCompiledWithUser, stage,
                                        &dictionary, stages.lexical, &stages.rules->defaults);
    // A successful transfer gives 0, which becomes 1 because stages report success as a positive
    // value.
    return result < 0 ? result : 1;
}

}  // namespace

int local_rule_stage(TransferStages& stages) {
    return InPlace(stages, kStageLocal, 1, stages.rules->local);
}

int pretransfer_stage(TransferStages& stages) {
    return InPlace(stages, kStagePretransfer, 0, stages.rules->pretransfer);
}

int transfer_stage(TransferStages& stages) {
    if (!Start(stages, kStageTransfer)) return kAborted;
    // The words' own rules and target words, into the target tree.
    const int result = pattern_transfer(*stages.state, stages.pass, *stages.mainBank,
                                        *stages.targetBank, 0, 0, kCompiledWithUser, kStageTransfer,
                                        nullptr, stages.lexical, &stages.rules->defaults);
    if (result < 0) return result;
    return transfer_rule_stage(stages);
}

int transfer_rule_stage(TransferStages& stages) {
    if (!Start(stages, kStageTransfer)) return kAborted;
    TreeTables& target = *stages.targetBank;
    // The flags are saved before the structural rules can change them; entries past the last node
    // stay 0.
    stages.savedStatus.fill(0);
    for (int n = 0; n < target.count && n < nodeno; ++n)
        stages.savedStatus[n] = target.nodeftr[target.tnode[n].feature].flag;
    // Both files rewrite the target tree in place, so the pre-generation rules see the result of
    // the transfer rules.
    for (TransferDic* dictionary : {&stages.rules->transfer, &stages.rules->pregeneration}) {
        const int result =
            pattern_transfer(*stages.state, stages.pass, target, target, 1, 0, kCompiledWithUser,
                             kStageTransfer, dictionary, stages.lexical, nullptr);
        if (result < 0) return result;
    }
    // Just the value 1 stops the stage, and a hook that is not set is passed over.
    if (stages.lexicalCacheCheck && stages.lexicalCacheCheck() == 1) return -1;
    return stages.generate ? stages.generate() : 1;
}

}  // namespace je
