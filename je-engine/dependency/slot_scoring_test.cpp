/*
 * Checks the slot scoring terms on one predicate and one dependent. Build compiles a case pattern
 * into the slot tables, the tests set link properties in FakeLinks, and Score or a local
 * SlotScorer reads both. The fixture's SlotMatchState is shared by the calls within a test, so
 * marks and case bonus build up from one call to the next. FakeLinks has no arcs or hops, so
 * conditions here look at the dependent itself.
 */
#include "je-engine/dependency/slot_scoring.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "je-engine/dependency/case_slots.h"
#include "je-engine/rules/euc_text.h"

namespace {

std::string E(const char* utf8) { return EucText(utf8); }

class FakeLinks : public DependencyLinks {
  public:
    std::map<std::pair<int, std::string>, std::string> features;
    std::map<int, std::string> particles, pos, surfaces;

    bool ResolveLink(std::string_view, int, int&) const override { return false; }
    bool Feature(int link, std::string_view name, std::string& value) const override {
        const auto it = features.find({link, std::string(name)});
        if (it == features.end()) return false;
        value = it->second;
        return true;
    }
    std::string Particle(int link) const override { return Get(particles, link); }
    std::string PartOfSpeech(int link) const override { return Get(pos, link); }
    std::string Surface(int link) const override { return Get(surfaces, link); }
    int WordPosition(int link) const override { return link; }
    std::string UpLabel(int) const override { return {}; }
    int Parent(int) const override { return -1; }
    std::int32_t CaseFrameReference(int) const override { return 0; }
    std::vector<std::pair<std::string, int>> Children(int) const override { return {}; }
    std::string CasePattern(int) const override { return {}; }

  private:
    // A link without an entry reads as an empty string, as if its node had no such text.
    static std::string Get(const std::map<int, std::string>& m, int link) {
        const auto it = m.find(link);
        return it == m.end() ? std::string() : it->second;
    }
};

class SlotScoringTest : public ::testing::Test {
  protected:
    // ASSERT_EQ leaves only Build, not the calling test. The first slot and slot count must be set
    // by hand, because passive_ni_agent_score walks the predicate's slots through them. ResetMarks
    // fills the marks with 0xFF, so a 1 can only come from a match.
    void Build(const std::string& pattern, int mode = 1) {
        int count = 0;
        ASSERT_EQ(case_slots_build(*cases_, pattern, mode, count, 0, 0), 0);
        cases_->firstSlot[kPredicate] = 0;
        cases_->linkSlotCount[kPredicate] = static_cast<std::uint8_t>(count);
        state_->ResetMarks();
    }
    // With an empty alternative particle the arc cases do not help, so a result of 0 means the
    // surface agreed.
    int Score(int slot, const std::string& particle, std::int16_t& score, bool reduced = false) {
        SlotScorer scorer(links_, *cases_, *state_);
        return scorer.slot_match_score(kDependent, slot, "", particle, reduced, score, kPredicate);
    }

    static constexpr int kPredicate = 2;
    static constexpr int kDependent = 1;
    FakeLinks links_;
    std::unique_ptr<CaseTables> cases_ = std::make_unique<CaseTables>();
    std::unique_ptr<SlotMatchState> state_ = std::make_unique<SlotMatchState>();
};

TEST_F(SlotScoringTest, SurfaceAgreementByKindAndConditions) {
    links_.features[{kDependent, "sem"}] = "(oh)";
    // Slots are separated by slashes; their four fields are surfaces, arc cases, conditions and
    // deep case. The default mode 1 yields slots scored as kind 1, which explains the 20s below.
    Build(
        E("[が][][*.sem>\"oh\"\\5,*.pos=\"*\"\\3][ga]/[を][][][wo]/[に][kaku][*.sem>\"ts\"][ni]"));
    std::int16_t score = 0;
    ASSERT_EQ(Score(0, E("が"), score), 0);
    // 20 for the surface, 5 for the weight and 7 for the action. The first condition holds, so the
    // alternative after the comma adds nothing.
    EXPECT_EQ(score, 20 + 5 + 7);
    EXPECT_EQ(state_->matched[0], 1);
    ASSERT_EQ(Score(1, E("を"), score, true), 0);
    // `reduced` lowers the 20 to 15, and the slot has no condition to change it.
    EXPECT_EQ(score, 15);
    EXPECT_EQ(Score(1, E("が"), score), 1);
    // A failed unweighted condition costs 10 and goes into the case bonus.
    ASSERT_EQ(Score(2, E("に"), score), 0);
    EXPECT_EQ(score, 20 - 10);
    // The bonus covers all the calls above, yet holds only the -10: surface points and action
    // amounts do not enter it.
    EXPECT_EQ(state_->caseBonus, -10);
}

TEST_F(SlotScoringTest, DeletedSurfaceFallsBackToArcCases) {
    Build(E("[に][kaku][][ni]"));
    // The deletion is entered as an underscore and the particle, while the later lookup passes the
    // particle alone.
    cases_->case_deletion_add(kPredicate, "_" + E("に"));
    std::int16_t score = 0;
    EXPECT_EQ(Score(0, E("に"), score), 1);
    SlotScorer scorer(links_, *cases_, *state_);
    // "kaku" stands in the slot's second field, so the slot is taken after all, for the flat 20.
    ASSERT_EQ(scorer.slot_match_score(kDependent, 0, "kaku", E("に"), false, score, kPredicate), 0);
    EXPECT_EQ(score, 20);
}

TEST_F(SlotScoringTest, PenaltiesOfTheDeepCase) {
    links_.features[{kPredicate, "dlcs"}] = "(ga)";
    links_.features[{kPredicate, "uhpsub"}] = "(nonni)";
    links_.pos[kDependent] = "MSJ";
    // Mode 2 makes a kind 2 slot, worth 10. に is the second entry of the surface list, which shows
    // that the entire list is searched.
    Build(E("[が,に][][][ga]"), 2);
    std::int16_t score = 0;
    ASSERT_EQ(Score(0, E("に"), score), 0);
    // 50 off because dlcs contains the deep case "ga", then 20 for "MSJ" and 20 for "nonni", which
    // leaves -80.
    EXPECT_EQ(score, 10 - 50 - 20 - 20);
}

TEST_F(SlotScoringTest, ParticleClasses) {
    // No Build is needed, since particle_class reads only the links.
    SlotScorer scorer(links_, *cases_, *state_);
    struct Case {
        const char* particle;
        const char* arc;
        bool modal;
        int expected;
    };
    const Case cases[] = {
        {"だけ", "kaku", false, 1}, {"の", "skaku", false, 2},    {"の", "kaku", false, 4},
        {"の", "kaku", true, 5},    {"による", "kaku", false, 3}, {"まで", "kaku", false, 6},
        {"Ｗ", "kaku", false, 7},   {"ＧＷ", "kaku", false, 8},   {"を", "kaku", false, 0}};
    for (const Case& c : cases) {
        links_.particles[kDependent] = E(c.particle);
        if (c.modal)
            links_.features[{kPredicate, "mdl"}] = "y";
        else
            links_.features.erase({kPredicate, "mdl"});
        // A new string for each case, because particle_class leaves it alone outside class 1 and
        // an old topic would remain.
        std::string topic;
        EXPECT_EQ(scorer.particle_class(kDependent, c.arc, kPredicate, topic), c.expected)
            << c.particle;
        EXPECT_EQ(topic, c.expected == 1 ? E(c.particle) : "") << c.particle;
    }
}

TEST_F(SlotScoringTest, SmallTerms) {
    // Slot 0 has deep case "ga", slot 1 "ni" and slot 2 "ha". Slot 1 is the other に slot that
    // passive_ni_agent_score looks for when asked about slot 0.
    Build(E("[が][][][ga]/[に][][][ni]/[が][][][ha]"));
    SlotScorer scorer(links_, *cases_, *state_);
    EXPECT_EQ(particle_ni_no_score(E("に")), -8);
    EXPECT_EQ(particle_ni_no_score(E("の")), 1);
    EXPECT_EQ(particle_ni_no_score(E("を")), 0);
    // The dependent has no sem yet, which counts the same as not containing "oh". The properties
    // set from here on stay for the later checks, so the order of these lines matters.
    EXPECT_EQ(scorer.passive_ni_agent_score(kPredicate, kDependent, 0), -2);
    links_.features[{kDependent, "sem"}] = "(oh)";
    EXPECT_EQ(scorer.passive_ni_agent_score(kPredicate, kDependent, 0), 2);
    // Slot 1 is neither "ha" nor "ga", so the sem no longer matters.
    EXPECT_EQ(scorer.passive_ni_agent_score(kPredicate, kDependent, 1), 0);
    links_.features[{kPredicate, "voi"}] = "pass";
    EXPECT_EQ(scorer.passive_ni_agent_score(kPredicate, kDependent, 0), 0);

    EXPECT_EQ(scorer.dwg_topic_score(kPredicate, 2), 0);
    // "DWG" opens both topic terms at once; without a pos the predicate gave 0 just above.
    links_.features[{kPredicate, "pos"}] = "DWG";
    EXPECT_EQ(scorer.dwg_topic_score(kPredicate, 2), -14);
    EXPECT_EQ(scorer.topic_noun_score(kPredicate, kDependent, E("が"), 2), -3);
    EXPECT_EQ(scorer.topic_noun_score(kPredicate, kDependent, E("は"), 2), 1);  // no pos
    links_.features[{kDependent, "pos"}] = "MCN";
    EXPECT_EQ(scorer.topic_noun_score(kPredicate, kDependent, E("は"), 2), -1);
    links_.features[{kDependent, "pos"}] = "MSA";
    // The surface こと lifts this noun to 1; with "MSA" and an ordinary surface it would get -1.
    links_.surfaces[kDependent] = E("こと");
    EXPECT_EQ(scorer.topic_noun_score(kPredicate, kDependent, E("は"), 2), 1);
    EXPECT_EQ(scorer.topic_noun_score(kPredicate, kDependent, E("は"), 0), 0);
}

}  // namespace
