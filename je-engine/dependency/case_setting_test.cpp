/*
 * Runs the whole case-setting pass on one tiny sentence whose links are numbered by word position.
 * FakeLinks answers from maps that a test fills first, Arc builds the candidate arcs, and pcaseset
 * is then judged by the selected score records, the slot table and its return value. Each test
 * gets new case tables and arcs from the fixture.
 */
#include "je-engine/dependency/case_setting.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "je-engine/rules/euc_text.h"

namespace {

std::string E(const char* utf8) { return EucText(utf8); }

class FakeLinks : public DependencyLinks {
  public:
    std::map<std::pair<int, std::string>, std::string> features;
    std::map<int, std::string> particles, pos, patterns;
    std::map<int, std::int32_t> cp;

    bool ResolveLink(std::string_view, int, int&) const override { return false; }
    // A feature that was not set returns false and leaves `value` as it was.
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
    std::string UpLabel(int) const override { return "kaku"; }
    int Parent(int) const override { return -1; }
    std::int32_t CaseFrameReference(int link) const override {
        // Links without an entry report -1, which stands for no case-frame row.
        const auto it = cp.find(link);
        return it == cp.end() ? -1 : it->second;
    }
    std::vector<std::pair<std::string, int>> Children(int) const override { return {}; }
    std::string CasePattern(int link) const override { return Get(patterns, link); }

  private:
    static std::string Get(const std::map<int, std::string>& m, int link) {
        const auto it = m.find(link);
        return it == m.end() ? std::string() : it->second;
    }
};

// 私が本を読む / 本を読む人: links by word position, the verb 3, the noun 4.
class CaseSettingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        arcs_->Reset(10);
        links_.pos = {{1, "MSJ"}, {2, "MSA"}, {3, "DV"}, {4, "MSA"}};
        links_.particles = {{1, E("が")}, {2, E("を")}};
        links_.cp[3] = 50;
        // The が slot carries a condition on oh and the を slot has none. Both nouns have oh in
        // their sem feature, so the condition can hold for either.
        links_.patterns[3] = E("[が][][*.sem>\"oh\"\\5][ga]/[を][][][wo]");
        links_.features[{1, "sem"}] = "(oh)";
        links_.features[{4, "sem"}] = "(oh)";
    }
    int Arc(int lower, int upper, const char* name, std::int16_t score = 0) {
        // The label has to be set before the candidate is begun and the virtual arc made; the
        // score then goes to that new arc, whose index is the last one.
        arcs_->SetLinkLabel(lower, name);
        arcs_->BeginCandidate(lower, upper);
        EXPECT_EQ(arcs_->arc_set_virtual("asis"), 0);
        arcs_->arc_score_add(score);
        return static_cast<int>(arcs_->ArcCount()) - 1;
    }
    const ArcScore& Selected(int arc) const {
        return arcs_->Score(std::size_t(arcs_->Arc(std::size_t(arc)).selected));
    }

    FakeLinks links_;
    std::unique_ptr<CaseTables> cases_ = std::make_unique<CaseTables>();
    std::unique_ptr<DependencyArcs> arcs_ = std::make_unique<DependencyArcs>();
};

TEST_F(CaseSettingTest, DependentsFillTheVerbsSlots) {
    const int subject = Arc(1, 3, "kaku");
    const int object = Arc(2, 3, "kaku");
    CaseSetting setting(links_, *cases_, *arcs_);
    ASSERT_EQ(setting.pcaseset({1, 2, 3}), 0);
    EXPECT_EQ(Selected(subject).name, "ga");
    EXPECT_EQ(Selected(object).name, "wo");
    EXPECT_EQ(arcs_->Arc(std::size_t(subject)).flags & kArcChosen, kArcChosen);
    // The record leads back to its slot through caseEntry, and filling the slot has marked it as
    // used.
    EXPECT_EQ(cases_->slots[std::size_t(Selected(subject).caseEntry)].used, 1);
}

TEST_F(CaseSettingTest, AdnominalClauseGetsOneAlternativePerSlotAndThreeMore) {
    // This value alone sends the verb down the adnominal path; the object link below it is still
    // handled in the normal way.
    links_.features[{3, "kkr"}] = "rentai";
    const int object = Arc(2, 3, "kaku");
    const int modifier = Arc(3, 4, "renchu");
    CaseSetting setting(links_, *cases_, *arcs_);
    ASSERT_EQ(setting.pcaseset({2, 3, 4}), 0);
    EXPECT_EQ(Selected(object).name, "wo");
    const VirtualArc& arc = arcs_->Arc(std::size_t(modifier));
    ASSERT_EQ(cases_->linkSlotCount[3], 2 + 12);  // own slots and the completing defaults
    ASSERT_EQ(arc.alternatives, 14 + 3);          // and t2, t3, t4
    EXPECT_EQ(arcs_->Score(std::size_t(arc.firstRecord)).name, "ga");
    // Records are laid out as slots first, then t2, t3 and t4, so with 17 records the last one
    // sits at firstRecord + 16.
    EXPECT_EQ(arcs_->Score(std::size_t(arc.firstRecord + arc.alternatives - 1)).name, "t4");
    // The person noun is the clause's subject: the が slot and its condition win.
    EXPECT_EQ(Selected(modifier).name, "ga");
}

TEST_F(CaseSettingTest, MatchingAPredicateWithoutSlotsFails) {
    links_.cp[3] = -1;
    links_.pos[3] = "MCN";
    Arc(2, 3, "kaku");
    CaseSetting setting(links_, *cases_, *arcs_);
    EXPECT_EQ(setting.pcaseset({2, 3}), 0);  // no row: no matching
    // Any value but 0xFF skips the choice of a frame, so the matcher runs on a link without slots
    // and its failure becomes the result 1.
    cases_->modified[3] = 0;                 // a changed frame is matched as it is
    EXPECT_EQ(setting.pcaseset({2, 3}), 1);
}

}  // namespace
