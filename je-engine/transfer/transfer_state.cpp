#include "je-engine/transfer/transfer_state.h"

#include <algorithm>

namespace je {

std::string_view TransferState::ConditionText(int index) const {
    if (rule == nullptr || index < 0 || index >= kPatternElements) return {};
    return rule->conditions[std::size_t(index)].text;
}

namespace {

// An element as a pattern's unused tail holds it (its marks aside).
bool Blank(const PatternElement& e) {
    return e.label.empty() && e.name.empty() && e.arcMode == ' ' && e.nodeMode == ' ' &&
           e.condition == -1 && e.target == -1;
}

// Takes the rule's pattern with every element active and untried. Past the
// elements either holds the rest are blank in both.
void TakePattern(Pattern& to, int& toUsed, const Pattern& from, int fromUsed) {
    const int used = std::min(std::max(toUsed, fromUsed), kPatternElements);
    for (int i = 0; i < used; ++i) {
        to[std::size_t(i)] = from[std::size_t(i)];
        to[std::size_t(i)].active = 1, to[std::size_t(i)].tried = 0;
    }
    toUsed = std::min(fromUsed, kPatternElements);
}

}  // namespace

int pattern_used(const Pattern& pattern) {
    int last = -1;
    for (int i = 0; i < kPatternElements; ++i)
        if (!Blank(pattern[std::size_t(i)])) last = i;
    return std::min(last + 2, kPatternElements);
}

void transfer_rule_setup(TransferState& state, const TransferRule& rule,
                         CompiledConditions* compiled) {
    state.rule = &rule;
    state.compiled = compiled;
    TakePattern(state.source, state.sourceUsed, rule.source, rule.sourceUsed);
    TakePattern(state.target, state.targetUsed, rule.target, rule.targetUsed);
    state.current = &state.source;
    for (UpwardEntry& e : state.upward)
        e.name.clear(), e.label.clear(), e.node = UpwardEntry().node;
    var_clear(state.tree);
    state.dltbl.clear();
    state.handOver = RootHandOver();
    state.savedArcs.clear();
    state.latestKind.clear();
}

}  // namespace je
