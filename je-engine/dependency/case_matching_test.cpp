/*
 * Checks how the matcher scores the dependents of one predicate, using fake links with real case
 * tables and arcs. A test lays down the predicate's slots with Frame, adds arcs with Arc, runs
 * Match and reads the chosen record of an arc through Selected. The slots must be there before
 * Match, because a predicate without them can make it return 1. Several expected scores are
 * written as sums that show the share of each rule.
 */
#include "je-engine/dependency/case_matching.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "je-engine/dependency/case_slots.h"
#include "je-engine/rules/euc_text.h"

namespace {

std::string E(const char* utf8) { return EucText(utf8); }

// Links numbered by word position; the predicate is link 5.
class FakeLinks : public DependencyLinks {
  public:
    std::map<std::pair<int, std::string>, std::string> features;
    std::map<int, std::string> particles, pos;
    std::map<int, std::vector<std::pair<std::string, int>>> children;

    bool ResolveLink(std::string_view, int, int&) const override { return false; }
    bool Feature(int link, std::string_view name, std::string& value) const override {
        const auto it = features.find({link, std::string(name)});
        if (it == features.end()) return false;
        value = it->second;
        return true;
    }
    std::string Particle(int link) const override { return Get(particles, link); }
    std::string PartOfSpeech(int link) const override { return Get(pos, link); }
    std::string Surface(int) const override { return {}; }
    int WordPosition(int link) const override { return link; }
    std::string UpLabel(int) const override { return "sent"; }
    int Parent(int) const override { return -1; }
    std::int32_t CaseFrameReference(int) const override { return 0; }
    std::vector<std::pair<std::string, int>> Children(int link) const override {
        const auto it = children.find(link);
        return it == children.end() ? std::vector<std::pair<std::string, int>>{} : it->second;
    }
    std::string CasePattern(int) const override { return {}; }

  private:
    // Looks up without inserting, so a link with no entry reads as an empty string and the maps
    // stay as the test filled them.
    static std::string Get(const std::map<int, std::string>& m, int link) {
        const auto it = m.find(link);
        return it == m.end() ? std::string() : it->second;
    }
};

class CaseMatchingTest : public ::testing::Test {
  protected:
    static constexpr int kPredicate = 5;

    // Builds the slots from the pattern and gives them to the predicate as the run starting at
    // slot 0. A failed ASSERT_EQ leaves only this helper, so the test body still goes on after it.
    void Frame(const std::string& pattern) {
        int count = 0;
        ASSERT_EQ(case_slots_build(*cases_, pattern, 1, count, 0, 0), 0);
        cases_->firstSlot[kPredicate] = 0;
        cases_->linkSlotCount[kPredicate] = static_cast<std::uint8_t>(count);
    }
    // An arc from `d` to the predicate named `name`, with a starting score.
    int Arc(int d, const char* particle, const char* name, std::int16_t score = 0) {
        links_.particles[d] = E(particle);
        arcs_->SetLinkLabel(d, name);
        arcs_->BeginCandidate(d, kPredicate);
        EXPECT_EQ(arcs_->arc_set_virtual("asis"), 0);
        arcs_->arc_score_add(score);
        return static_cast<int>(arcs_->ArcCount()) - 1;
    }
    const ArcScore& Selected(int arc) const {
        return arcs_->Score(std::size_t(arcs_->Arc(std::size_t(arc)).selected));
    }
    // A fresh matcher for each call, so its fits and match state don't carry over when a test
    // matches twice.
    int Match() { return CaseMatcher(links_, *cases_, *arcs_).case_match_dependents(kPredicate); }

    FakeLinks links_;
    std::unique_ptr<CaseTables> cases_ = std::make_unique<CaseTables>();
    std::unique_ptr<DependencyArcs> arcs_ = std::make_unique<DependencyArcs>();
};

TEST_F(CaseMatchingTest, OwnMarkerTakesItsSlot) {
    Frame(E("[が][][][ga]/[を][][][wo]"));
    const int arc = Arc(2, "を", "kaku", 4);
    ASSERT_EQ(Match(), 0);
    EXPECT_EQ(Selected(arc).name, "wo");
    // 20 for a slot fitted by the dependent's own marker, plus the 4 the arc started with.
    EXPECT_EQ(Selected(arc).score, 20 + 4);
    EXPECT_EQ(Selected(arc).caseEntry, 1);
    EXPECT_EQ(arcs_->Arc(std::size_t(arc)).alternatives, 1);
}

TEST_F(CaseMatchingTest, TopicGetsARecordPerAssumedMarkerAndGaWinsTies) {
    Frame(E("[が][][][ga]/[を][][][wo]"));
    links_.features[{2, "sem"}] = "(oh)";  // が +2, を 0 for a person
    const int arc = Arc(2, "は", "kaku");
    ASSERT_EQ(Match(), 0);
    const VirtualArc& v = arcs_->Arc(std::size_t(arc));
    ASSERT_EQ(v.alternatives, 2);
    EXPECT_EQ(arcs_->Score(std::size_t(v.firstRecord)).name, "ga");
    EXPECT_EQ(arcs_->Score(std::size_t(v.firstRecord + 1)).name, "wo");
    EXPECT_EQ(Selected(arc).name, "ga");
    // A slot reached through the topic marker gives 15 where an own marker gives 20; the sem
    // feature adds 2 for が, so ga has 17.
    EXPECT_EQ(Selected(arc).score, 15 + 2);

    // Without sem both markers score alike: が, listed first, wins.
    arcs_->Reset(10);
    links_.features.erase({2, "sem"});
    const int tie = Arc(2, "は", "kaku");
    ASSERT_EQ(Match(), 0);
    EXPECT_EQ(arcs_->Score(std::size_t(arcs_->Arc(std::size_t(tie)).firstRecord + 1)).score,
              Selected(tie).score);
    EXPECT_EQ(Selected(tie).name, "ga");

    // A を dependent already there lowers the を reading.
    arcs_->Reset(10);
    links_.children[kPredicate] = {{"kaku", 3}};
    links_.particles[3] = E("を");
    const int taken = Arc(2, "は", "kaku");
    ASSERT_EQ(Match(), 0);
    // No sem feature is set here, so the を record starts from 15, and the dependent at link 3
    // takes off 4, leaving 11.
    EXPECT_EQ(arcs_->Score(std::size_t(arcs_->Arc(std::size_t(taken)).firstRecord + 1)).score,
              15 - 4);
}

TEST_F(CaseMatchingTest, UnfittedKakuLosesAndSkakuKeeps) {
    Frame(E("[が][][][ga]"));
    const int kaku = Arc(1, "で", "kaku", 3);
    const int skaku = Arc(2, "で", "skaku", 3);
    ASSERT_EQ(Match(), 0);
    // No slot takes で. The kaku arc drops from 3 to -22, while the skaku arc keeps its 3 and has
    // caseEntry -1 for no slot.
    EXPECT_EQ(Selected(kaku).score, 3 - 25);
    EXPECT_EQ(Selected(skaku).score, 3);
    EXPECT_EQ(Selected(skaku).caseEntry, -1);
}

TEST_F(CaseMatchingTest, AdnominalTopicLosesTwenty) {
    Frame(E("[が][][][ga]"));
    links_.features[{kPredicate, "kkr"}] = "rentai";
    links_.features[{1, "sem"}] = "(oh)";
    const int arc = Arc(1, "は", "kaku");
    ASSERT_EQ(Match(), 0);
    // 15 for the topic and 2 for the sem feature, less 20 because the predicate's kkr is rentai:
    // -3 in all.
    EXPECT_EQ(Selected(arc).score, 15 + 2 - 20);
}

TEST_F(CaseMatchingTest, NearestDependentFavoursThisVerbAndJsaHeads) {
    Frame(E("[が][][][ga]/[を][][][wo]"));
    links_.pos[kPredicate] = "DV";
    links_.pos[7] = "JSA";
    links_.pos[8] = "DV";
    links_.features[{4, "fuzoku"}] = E("に");
    const int object = Arc(2, "を", "kaku");
    const int nearest = Arc(4, "に", "renyo");
    // Two more arcs from dependent 4, to heads 7 and 8. They are added right after the nearest
    // one, so below they are arcs nearest + 1 and nearest + 2.
    for (int head : {7, 8}) {
        arcs_->BeginCandidate(4, head);
        ASSERT_EQ(arcs_->arc_set_virtual("renyo"), 0);
    }
    ASSERT_EQ(Match(), 0);
    EXPECT_EQ(Selected(object).score, 20);
    // The same dependent gains 15 on its arc to this predicate and on the one to the JSA head, and
    // loses 15 on the one to the other DV head.
    EXPECT_EQ(Selected(nearest).score, 15);
    EXPECT_EQ(arcs_->Score(std::size_t(arcs_->Arc(std::size_t(nearest + 1)).selected)).score, 15);
    EXPECT_EQ(arcs_->Score(std::size_t(arcs_->Arc(std::size_t(nearest + 2)).selected)).score, -15);
}

TEST_F(CaseMatchingTest, PredicateWithoutSlotsFails) {
    Arc(1, "を", "kaku");
    EXPECT_EQ(Match(), 1);
    // With the same arc and still no slots, part of speech F1 turns the result to 0.
    links_.pos[kPredicate] = "F1";
    EXPECT_EQ(Match(), 0);
}

}  // namespace
