#include "ej-engine/parse/rule_usage.h"

#include <vector>

namespace ej {

namespace {
constexpr std::uint32_t kFragmentRule = 0xFFFF;
}

void CountBestTreeRules(const ParseNode& head, RuleUsage& usage) {
    // An explicit stack: trees of long sentences are deep.
    std::vector<const ParseNode*> pending = {&head};
    while (!pending.empty()) {
        const ParseNode* node = pending.back();
        pending.pop_back();
        const ParseDerivation* best = node->derivations;
        if (!best) continue;
        if (best->rule != 0 && best->rule != kFragmentRule) ++usage[best->rule];
        if (best->right) pending.push_back(best->right);
        if (best->left) pending.push_back(best->left);
    }
}

}  // namespace ej
