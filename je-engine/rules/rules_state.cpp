#include "je-engine/rules/rules_state.h"

JeRulesState::JeRulesState() : properties{} {
    // Not ready until the first reset, as the sentence drivers expect.
    properties.ready = 0;
    properties.diagnostics = &diagnostics;
    lexicalTable.diagnostics = &diagnostics;
}

JeRulesState& je_rules_state() {
    static JeRulesState state;
    return state;
}
