#include "je-engine/rules/rules_state.h"

#include <gtest/gtest.h>

TEST(RulesState, OneRecordWhosePartsPrintThroughItsDiagnostics) {
    JeRulesState& state = je_rules_state();
    EXPECT_EQ(&state, &je_rules_state());
    EXPECT_EQ(state.properties.diagnostics, &state.diagnostics);
    EXPECT_EQ(state.lexicalTable.diagnostics, &state.diagnostics);
    std::int16_t handle = -1;
    EXPECT_EQ(prop_update(state.properties, &handle, "sem", "ts", kPropReplace), -4);
    EXPECT_EQ(prop_area_reset(state.properties), 0);
    EXPECT_EQ(prop_update(state.properties, &handle, "sem", "ts", kPropReplace), 0);
}
