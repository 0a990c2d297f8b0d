#include "ej-engine/parse/rule_usage.h"

#include <gtest/gtest.h>

namespace ej {
namespace {

// Only the first derivation of each node counts, down to the leaves; a rule
// used twice in the tree counts twice, fragment joins not at all.
TEST(RuleUsageTest, CountsTheRulesOfTheFirstDerivationsOnly) {
    ParseNode leafA, leafB, phrase, other, head;
    ParseDerivation leafADerivation, leafBDerivation;
    leafA.derivations = &leafADerivation;
    leafB.derivations = &leafBDerivation;
    ParseDerivation unary{nullptr, &leafA, nullptr, 7};
    phrase.derivations = &unary;
    ParseDerivation otherUnary{nullptr, &leafB, nullptr, 7};
    other.derivations = &otherUnary;
    ParseDerivation worse{nullptr, &leafA, &leafB, 9};
    ParseDerivation best{&worse, &phrase, &other, 5};
    head.derivations = &best;

    RuleUsage usage;
    CountBestTreeRules(head, usage);
    EXPECT_EQ(usage, (RuleUsage{{5, 1}, {7, 2}}));

    ParseNode fragments;
    ParseDerivation join{nullptr, &head, nullptr, 0xFFFF};
    fragments.derivations = &join;
    CountBestTreeRules(fragments, usage);
    EXPECT_EQ(usage, (RuleUsage{{5, 2}, {7, 4}}));
}

}  // namespace
}  // namespace ej
