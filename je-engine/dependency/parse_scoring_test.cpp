/*
 * These tests drive the condition evaluator with real and hand-made programs. A bracketed field is
 * turned into a rule by cond_field_to_rule, compiled by pyacc_compile and run over a map of link
 * properties. Both the score and the PscoreState left behind are then checked. RunField makes a
 * new state for each run, so no flag carries over from an earlier one. The tests for malformed
 * text and shared nodes go round the compiler and feed the evaluator directly.
 */
#include "je-engine/dependency/parse_scoring.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "je-engine/dependency/case_slots.h"
#include "je-engine/rules/pyacc.h"

namespace {

// Link 0 with its properties; the hop "_1" reaches link 1.
class FakeSubject : public ScoringSubject {
  public:
    std::map<std::pair<int, std::string>, std::string> features;

    // A failed lookup leaves `out` as it was. Link 1 needs no set-up: it exists only as a key that
    // Feature may or may not find.
    bool ResolveLink(std::string_view path, int link, int& out) const override {
        if (path != "_1") return false;
        out = link + 1;
        return true;
    }
    bool Feature(int link, std::string_view name, std::string& value) const override {
        const auto it = features.find({link, std::string(name)});
        if (it == features.end()) return false;
        value = it->second;
        return true;
    }
};

// The checks are EXPECT because ASSERT cannot be used in a function that returns a value; after a
// failed compile the test carries on with whatever `code` holds.
std::vector<std::uint8_t> CompileField(const std::string& field) {
    std::string rule;
    EXPECT_EQ(cond_field_to_rule(field, rule), 0);
    std::vector<std::uint8_t> code;
    std::string message;
    EXPECT_GT(pyacc_compile(rule.c_str(), code, message), 0) << message;
    return code;
}

struct Outcome {
    int result;
    std::int16_t score;
    PscoreState state;
};

// PscoreRun keeps a span and a reference, so `code` and `out.state` must both outlive `run`.
Outcome RunField(const FakeSubject& subject, const std::string& field, int link = 0) {
    const std::vector<std::uint8_t> code = CompileField(field);
    Outcome out{0, 0, {}};
    PscoreRun run(subject, code, out.state);
    out.result = run.Run(out.score, link);
    return out;
}

TEST(ParseScoringTest, PresenceTests) {
    FakeSubject subject;
    subject.features[{0, "sem"}] = "(oh)";
    // A positive weight is expected to earn a fixed 7 besides itself, here 4 + 7 = 11; the
    // negative weight in ElseChainsAndActions earns no such extra.
    EXPECT_EQ(RunField(subject, "[*.sem?\"y\"\\4]").score, 4 + 7);
    EXPECT_EQ(RunField(subject, "[*.sem?\"n\"\\4]").score, 0);
    EXPECT_EQ(RunField(subject, "[*.sem?\"n\"\\4]", 1).score, 11);  // link 1 has no sem
}

TEST(ParseScoringTest, FailedPenaltyRaisesThePenaltyFlagOnly) {
    FakeSubject subject;
    subject.features[{0, "pos"}] = "MSA";
    // "MSA" does not match "D*", so the -30 is not added. SlotScorer::RunConditions reads the
    // penalty flag to waive the -10 it charges for other failures.
    const Outcome out = RunField(subject, "[*.pos=\"D*\"\\-30]");
    EXPECT_EQ(out.score, 0);
    EXPECT_FALSE(out.state.action);
    EXPECT_TRUE(out.state.penalty);
    EXPECT_EQ(out.state.failure, 1);
}

TEST(ParseScoringTest, SemPartialCredit) {
    FakeSubject subject;
    subject.features[{0, "sem"}] = "(ce;tt)";
    const Outcome out = RunField(subject, "[*.sem>\"oo\"\\5]");
    EXPECT_EQ(out.state.failure, 2);
    // A caller reads this credit when failure is 2: RunConditions adds the 3 where a plain failure
    // would cost 10.
    EXPECT_EQ(out.state.semCredit, 3);
}

TEST(ParseScoringTest, ElseChainsAndActions) {
    FakeSubject subject;
    subject.features[{0, "pos"}] = "NSR";
    subject.features[{1, "fuzoku"}] = "wa";
    // The comma starts an alternative that is tried once the first condition fails. The penalty
    // flag raised by that failure stays set although the second alternative then succeeds.
    Outcome out = RunField(subject, "[*.pos=\"D*\"\\-10,*.pos=\"N*\"]");
    EXPECT_EQ(out.score, 7);  // NUL
    EXPECT_EQ(out.state.bonus, 7);
    EXPECT_TRUE(out.state.action);
    EXPECT_TRUE(out.state.penalty);
    // `&` needs both conditions: fuzoku is read from link 1 through the hop, pos from link 0.
    out = RunField(subject, "[*_1.fuzoku=\"wa\"&*.pos!=\"D*\"\\-5]");
    EXPECT_EQ(out.score, -5);
    EXPECT_EQ(out.state.bonus, 0);
    // A path that reaches nothing fails the condition.
    out = RunField(subject, "[*_2.fuzoku=\"wa\"\\-5]");
    EXPECT_EQ(out.score, 0);
}

TEST(ParseScoringTest, MalformedConditionsFail) {
    FakeSubject subject;
    subject.features[{0, "pos"}] = "NSR";
    std::vector<std::uint8_t> code;
    PscoreState state;
    PscoreRun run(subject, code, state);
    // In turn: no property at all, no closing quote, no quotes, a wrong first character, and no
    // dot after the star. Conditions are parsed from their text, so the empty program does not
    // matter here.
    for (const char* bad : {"x", "*.pos=\"NSR", "*.pos=NSR", "+.pos=\"NSR\"", "*pos=\"NSR\""})
        EXPECT_EQ(run.pscore_condition(bad, 0), 1) << bad;
    EXPECT_EQ(run.pscore_condition("*.pos=\"NSR\"", 0), 0);
    EXPECT_EQ(run.pscore_condition(std::string(400, ' '), 0), 1);
    std::int16_t score = 0;
    EXPECT_NE(run.pscore_action("svs(x1)", score), 0);
    EXPECT_EQ(run.pscore_action("svs(-3)", score), 0);
    EXPECT_EQ(score, -3);
    std::int16_t unused = 0;
    EXPECT_EQ(run.Run(unused, 0), 1);  // no code
}

// A damaged program whose nodes share their children asks for 2^60 evaluations within the
// depth limit: the run gives up and fails instead of running for ever.
TEST(ParseScoringTest, SharedNodesOfADamagedProgramEndTheRun) {
    constexpr std::size_t kNodes = 60, kNodeBytes = 5;
    // The buffer is 2 length bytes plus 61 nodes of 5 bytes, 307 in all; the stored length is 305,
    // high byte first. The last node stays zero.
    std::vector<std::uint8_t> code(2 + kNodeBytes * (kNodes + 1), 0);
    code[0] = static_cast<std::uint8_t>((code.size() - 2) >> 8);
    code[1] = static_cast<std::uint8_t>(code.size() - 2);
    for (std::size_t k = 0; k < kNodes; ++k) {
        const std::size_t at = 2 + kNodeBytes * k;
        // Child offsets count from behind the length bytes while `at` counts from the start of the
        // buffer, so node 0 sits at byte 2 and its child offset 5 means byte 7.
        const std::size_t next = kNodeBytes * (k + 1);
        code[at] = kSequenceTag;
        // Both child fields name the same next node, which doubles the visits at each level.
        for (std::size_t child : {at + 1, at + 3}) {
            code[child] = static_cast<std::uint8_t>(next >> 8);
            code[child + 1] = static_cast<std::uint8_t>(next);
        }
    }
    FakeSubject subject;
    PscoreState state;
    PscoreRun run(subject, code, state);
    std::int16_t score = 0;
    EXPECT_EQ(run.Run(score, 0), 1);
}

}  // namespace
