#include "je-engine/transfer/transfer_state.h"

namespace je {

std::string_view TransferState::ConditionText(int index) const {
    if (rule == nullptr || index < 0 || index >= kPatternElements) return {};
    return rule->conditions[std::size_t(index)].text;
}

void transfer_rule_setup(TransferState& state, const TransferRule& rule,
                         CompiledConditions* compiled) {
    state.rule = &rule;
    state.compiled = compiled;
    state.source = rule.source;
    state.target = rule.target;
    for (Pattern* p : {&state.source, &state.target})
        for (auto& e : *p) e.active = 1, e.tried = 0;
    state.current = &state.source;
    state.upward = {};
    var_clear(state.tree);
    state.dltbl.clear();
    state.handOver = RootHandOver();
    state.savedArcs.clear();
    state.latestKind.clear();
}

}  // namespace je
