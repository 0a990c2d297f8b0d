/*
 * Checks the whole analysis on a four-link tree: the choice of heads, the rewriting of the tree
 * and the properties written on heads and clauses. SetUp builds the tree and one compiled program,
 * a test adds properties or programs, and Analyse runs a new DependencyAnalysis and returns its
 * arcs as text. The tree belongs to the fixture, so a second Analyse in one test starts from the
 * tree the first one rewrote.
 */
#include "je-engine/dependency/dependency_analysis.h"

#include <gtest/gtest.h>

#include <map>

#include "je-engine/dependency/dependency_test_programs.h"
#include "je-engine/dependency/dependency_test_tree.h"

namespace {

// R(4) <- C(3) <- A(1), R <- B(2): A's arc to C would cross B's to R.
class DependencyAnalysisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        r_ = tree_.Add("R", "N", 4);
        c_ = tree_.Add("C", "N", 3);
        a_ = tree_.Add("A", "N", 1);
        b_ = tree_.Add("B", "N", 2);
        tree_.Arc(c_, r_, "dep");
        tree_.Arc(a_, c_, "dep");
        tree_.Arc(b_, r_, "dep");
        // A prefers its parent C.
        programs_["near"] = CompiledProgram("if (init) then {sva(nearc); svs(10);} else sva(far);");
        // The property names the program that sets A's candidate arcs. B and C have none here, so
        // their arcs show the tree's own label "dep".
        tree_.Property(a_, "kkr", "near");
    }
    // Each modifier's chosen head, as "A>R:far", in modifier order.
    std::string Analyse() {
        // The lookup hands out views into programs_, which outlives the local analysis; an unknown
        // name gives nullopt.
        DependencyAnalysis analysis([this](std::string_view name) {
            const auto it = programs_.find(std::string(name));
            return it == programs_.end() ? std::nullopt
                                         : std::optional<std::string_view>(it->second);
        });
        result_ = analysis.dependency_analysis(tree_.Area(), tree_.Output());
        outcome_ = analysis.Outcome();
        NetworkLinks links = tree_.Links();
        std::string text;
        for (const ChosenArc& c : analysis.Chosen()) {
            // The name comes from the selected record, which need not be the arc's first.
            const VirtualArc& arc = analysis.Arcs().Arc(std::size_t(c.arc));
            text += (text.empty() ? "" : " ") + links.Surface(c.modifier) + ">" +
                    links.Surface(c.head) + ":" +
                    analysis.Arcs().Score(std::size_t(arc.selected)).name;
        }
        return text;
    }

    TestTree tree_;
    int r_ = 0, c_ = 0, a_ = 0, b_ = 0;
    std::map<std::string, std::string> programs_;
    int result_ = -1;
    DependencyOutcome outcome_;
};

// "nearc" has 10 points and "far" none, yet an arc from 1 to 3 interleaves with B's from 2 to 4,
// so A has to take "far".
TEST_F(DependencyAnalysisTest, TheBestSetWithoutCrossingsIsChosenAndTheTreeFollowsIt) {
    EXPECT_EQ(Analyse(), "C>R:dep A>R:far B>R:dep");
    EXPECT_EQ(result_, 0);
    EXPECT_TRUE(outcome_.complete);
    NetworkLinks links = tree_.Links();
    EXPECT_EQ(links.Parent(a_), r_);
    EXPECT_EQ(links.UpLabel(a_), "far");
    const auto children = links.Children(r_);
    ASSERT_EQ(children.size(), 3u);
    // A has left C's children and stands last among R's, under its new label.
    EXPECT_EQ(children.back(), (std::pair<std::string, int>{"far", a_}));
    EXPECT_TRUE(links.Children(c_).empty());
}

TEST_F(DependencyAnalysisTest, AHeadExemptFromCrossingTakesTheCrossingArc) {
    tree_.Property(r_, "crsck", "no");
    EXPECT_EQ(Analyse(), "C>R:dep A>C:nearc B>R:dep");
    EXPECT_EQ(tree_.Links().Parent(a_), c_);
}

// The recorded value is the dependent's position as text: 3 for C, 2 for B.
TEST_F(DependencyAnalysisTest, HeadsRecordWhereTheirCaseDependentsStand) {
    programs_["de"] = CompiledProgram("if (init) then sva(de);");
    programs_["wo"] = CompiledProgram("if (init) then sva(wo);");
    tree_.Property(b_, "kkr", "de");
    tree_.Property(c_, "kkr", "wo");
    Analyse();
    NetworkLinks links = tree_.Links();
    std::string value;
    EXPECT_TRUE(links.Feature(r_, "NUMwo", value));
    EXPECT_EQ(value, "3");
    // "de" only for a dependent whose ldcs says so.
    EXPECT_FALSE(links.Feature(r_, "NUMde", value));
    tree_.Property(b_, "ldcs", "de");
    Analyse();
    EXPECT_TRUE(tree_.Links().Feature(r_, "NUMde", value));
    EXPECT_EQ(value, "2");
}

TEST_F(DependencyAnalysisTest, AnAdnominalClauseMarksHowItsNounRelates) {
    // A clause arc whose record found no slot of the clause: an apposition.
    tree_.Property(c_, "kkr", "rentai");
    programs_["rentai"] = CompiledProgram("if (init) then sva(rel);");
    Analyse();
    std::string value;
    // The relation is written on the modifier C, not on its head R.
    ASSERT_TRUE(tree_.Links().Feature(c_, "gscs", value));
    EXPECT_EQ(value, "ar");
}

TEST_F(DependencyAnalysisTest, ALinkTableWithoutARootIsNotAnalysed) {
    tree_.Output().links[0].kind = 0;
    EXPECT_EQ(Analyse(), "");
    EXPECT_EQ(result_, -1);
    EXPECT_FALSE(outcome_.analysed);
}

}  // namespace
