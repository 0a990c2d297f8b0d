#include "je-engine/rules/rules_state.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The record lives as long as the process: the property area this test
// readies is put back as the test found it, for the tests after it.
class KeptPropertyArea {
  public:
    explicit KeptPropertyArea(PropArea& area)
        : area_(area), before_(std::make_unique<PropArea>(area)) {}
    ~KeptPropertyArea() { area_ = *before_; }
    KeptPropertyArea(const KeptPropertyArea&) = delete;
    KeptPropertyArea& operator=(const KeptPropertyArea&) = delete;

  private:
    PropArea& area_;
    std::unique_ptr<PropArea> before_;
};

}  // namespace

TEST(RulesState, OneRecordWhosePartsPrintThroughItsDiagnostics) {
    JeRulesState& state = je_rules_state();
    const KeptPropertyArea kept(state.properties);
    EXPECT_EQ(&state, &je_rules_state());
    EXPECT_EQ(state.properties.diagnostics, &state.diagnostics);
    EXPECT_EQ(state.lexicalTable.diagnostics, &state.diagnostics);
    std::int16_t handle = -1;
    EXPECT_EQ(prop_update(state.properties, &handle, "sem", "ts", kPropReplace), -4);
    EXPECT_EQ(prop_area_reset(state.properties), 0);
    EXPECT_EQ(prop_update(state.properties, &handle, "sem", "ts", kPropReplace), 0);
}
