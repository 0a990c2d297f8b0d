/*
 * Runs arc setting on small hand-built trees and checks which arcs and scores come out. A tree is
 * filled through TestTree, its Links() view goes to an ArcSetting together with the arc table, the
 * score variables and a program lookup, and patcharc() then writes its result into the arc table,
 * which the tests read back. The fixture keeps one tree, one arc table and one map of compiled
 * programs for a test. Two tests build a tree of their own but still write to the fixture's arc
 * table.
 */
#include "je-engine/dependency/arc_setting.h"

#include <gtest/gtest.h>

#include <map>

#include "je-engine/dependency/dependency_test_programs.h"
#include "je-engine/dependency/dependency_test_tree.h"

namespace {

// V <-arg- N1 <-case- P, V <-arg- N2: the programs by name.
class ArcSettingTest : public ::testing::Test {
  protected:
    // Link numbers follow the order of the Add calls, so V is 0, N1 is 1, P is 2 and N2 is 3. The
    // last argument orders the words differently: N1, P, N2, V. The swnum conditions below depend
    // on it, as P has 2 against 1 for N1 and 4 for V.
    void SetUp() override {
        v_ = tree_.Add("V", "DV", 4);
        n1_ = tree_.Add("N1", "N", 1);
        p_ = tree_.Add("P", "J", 2);
        n2_ = tree_.Add("N2", "N", 3);
        tree_.Arc(n1_, v_, "arg");
        tree_.Arc(p_, n1_, "case");
        tree_.Arc(n2_, v_, "arg");
    }
    // Runs arc setting; each link's arcs as "head:name=score", by link.
    std::vector<std::string> Run() {
        NetworkLinks links = tree_.Links();
        // The lookup hands out views into the strings of programs_, so the map must stay unchanged
        // while patcharc runs. A name missing from the map gives no program.
        ArcSetting setting(links, *arcs_, variables_, [this](std::string_view name) {
            const auto it = programs_.find(std::string(name));
            return it == programs_.end() ? std::nullopt
                                         : std::optional<std::string_view>(it->second);
        });
        result_ = setting.patcharc();
        std::vector<std::string> out;
        for (int l = 0; l < links.Count(); ++l) {
            std::string text;
            for (int a : arcs_->UpArcs(l)) {
                const VirtualArc& arc = arcs_->Arc(std::size_t(a));
                // An arc owns a run of neighbouring score records, one per alternative. Two
                // alternatives to one head therefore print as two entries with the same head, as
                // in "N1:a=0 N1:b=-2".
                for (int r = arc.firstRecord; r < arc.firstRecord + arc.alternatives; ++r)
                    text += (text.empty() ? "" : " ") + links.Surface(arc.upper) + ":" +
                            arcs_->Score(std::size_t(r)).name + "=" +
                            std::to_string(arcs_->Score(std::size_t(r)).score);
            }
            out.push_back(text);
        }
        return out;
    }

    TestTree tree_;
    int v_ = 0, n1_ = 0, p_ = 0, n2_ = 0;
    std::map<std::string, std::string> programs_;
    std::unique_ptr<DependencyArcs> arcs_ = std::make_unique<DependencyArcs>();
    ScoreVariables variables_;
    // Starts at a value patcharc does not return, so a check of result_ without a Run before it
    // fails.
    int result_ = -1;
};

// No link has a kkr property here, so each non-root link gets its tree label at score 0, without
// the 20 taken off when a program ran and set nothing. V is the root and its text stays empty.
TEST_F(ArcSettingTest, WithoutProgramsEveryLinkKeepsItsParentUnderItsLabel) {
    EXPECT_EQ(Run(), (std::vector<std::string>{"", "V:arg=0", "N1:case=0", "V:arg=0"}));
    EXPECT_EQ(result_, 0);
    EXPECT_FALSE(arcs_->Rescue());
}

// Runs nine programs on P, whose candidates are N1 and then V. "undone" shows that an arc set and
// deleted again is not replaced by "asis". In "numeric test" 2>=1 holds for N1 but 2>=4 fails for
// V, which leaves one arc.
TEST_F(ArcSettingTest, ProgramsRunPerCandidate) {
    struct Case {
        const char* name;
        std::string program;
        const char* particleArcs;  // P's arcs
    } cases[] = {
        // Nothing set on the first candidate: "asis", 20 lower.
        {"silent", "if (@.pos=\"X\") then sva(x);", "N1:case=-20"},
        // The second candidate is tried too, with its own arc.
        {"both", "sva(k); svs(3);", "N1:k=3 V:k=3"},
        {"second only", "if (init) then skip; else sva(far);", "V:far=0"},
        {"alternatives", "if (init) then {sva(a); ava(b); svs(-2);}", "N1:a=0 N1:b=-2"},
        {"undone", "if (init) then {sva(a); dva;}", ""},
        // abort before any arc: "asis" without the 20, no further candidate.
        {"abort", "abort;", "N1:case=0"},
        // An error in a condition leaves the same way.
        {"error", "if (*~case_) then sva(a);", "N1:case=0"},
        {"test of the head", "if (@_case. & *.swnum<@.swnum) then sva(ok);", "N1:case=-20"},
        {"numeric test", "if (*.swnum>=@.swnum) then sva(ok);", "N1:ok=0"},
    };
    // The arc table is the same one for every case, so the expected texts also need patcharc to
    // drop the arcs of the run before.
    for (const Case& c : cases) {
        programs_ = {{"prog", CompiledProgram(c.program)}};
        tree_.Property(p_, "kkr", "prog");
        EXPECT_EQ(Run()[std::size_t(p_)], c.particleArcs) << c.name;
    }
}

TEST_F(ArcSettingTest, StructureLabelsKeepProgramsFromRunning) {
    TestTree tree;
    const int root = tree.Add("R", "DV", 3), s = tree.Add("S", "DV", 2), x = tree.Add("X", "N", 1);
    tree.Arc(s, root, "sent");
    tree.Arc(x, s, "arg");
    tree.Property(s, "kkr", "prog");
    tree.Property(x, "kkr", "prog");
    // Declared outside the lambda because the lookup returns a view of it, which has to stay valid
    // during patcharc.
    const std::string code = CompiledProgram("sva(k);");
    NetworkLinks links = tree.Links();
    ArcSetting setting(links, *arcs_, variables_,
                       [&](std::string_view) { return std::optional<std::string_view>(code); });
    ASSERT_EQ(setting.patcharc(), 0);
    // S sits under "sent": only its "asis". X runs its program, and its
    // candidates end at S, whose arc up is a structure label.
    ASSERT_EQ(arcs_->UpArcs(s).size(), 1u);
    // The path to a name is link, up arc, selected record. Had S run its program, the name would
    // be "k" as for X below.
    EXPECT_EQ(arcs_->Score(std::size_t(arcs_->Arc(std::size_t(arcs_->UpArcs(s)[0])).selected)).name,
              "sent");
    ASSERT_EQ(arcs_->UpArcs(x).size(), 1u);
    EXPECT_EQ(arcs_->Score(std::size_t(arcs_->Arc(std::size_t(arcs_->UpArcs(x)[0])).selected)).name,
              "k");
}

// Link l has l candidates, so without rescue the links would set 1+2+...+20 = 210 arcs.
TEST_F(ArcSettingTest, TooManyArcsRedoTheSentenceInRescueMode) {
    // A chain of 21 links, each setting an arc to every link above it.
    TestTree tree;
    tree.Add("L0", "DV", 21);
    for (int l = 1; l <= 20; ++l) {
        // Puts every word before its head: L0 gets 21 and L20 gets 1.
        tree.Add("L" + std::to_string(l), "N", 21 - l);
        tree.Arc(l, l - 1, "dep");
        tree.Property(l, "kkr", "prog");
    }
    const std::string code = CompiledProgram("sva(k);");
    NetworkLinks links = tree.Links();
    ArcSetting setting(links, *arcs_, variables_,
                       [&](std::string_view) { return std::optional<std::string_view>(code); });
    ASSERT_EQ(setting.patcharc(), 0);
    EXPECT_TRUE(arcs_->Rescue());
    // The label "dep" comes from the tree and "k" from the program, so a single "dep" arc to the
    // direct parent shows that nothing of the first attempt is left.
    for (int l = 1; l <= 20; ++l) {
        ASSERT_EQ(arcs_->UpArcs(l).size(), 1u) << l;
        const VirtualArc& arc = arcs_->Arc(std::size_t(arcs_->UpArcs(l)[0]));
        EXPECT_EQ(arc.upper, l - 1);
        EXPECT_EQ(arcs_->Score(std::size_t(arc.selected)).name, "dep");
    }
}

TEST_F(ArcSettingTest, LinksWithoutARootSetNothing) {
    // Link 0 is V, the one link without a parent. With kind 0 it no longer counts as a root, and
    // the other three links have parents, so the search finds none.
    tree_.Output().links[0].kind = 0;
    Run();
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(arcs_->ArcCount(), 0u);
}

TEST_F(ArcSettingTest, ExecutionListsAndCandidates) {
    NetworkLinks links = tree_.Links();
    EXPECT_EQ(make_exec_list(links, v_, 0), (std::vector<int>{p_, n1_, n2_, v_}));
    EXPECT_EQ(make_exec_list(links, v_, 1), (std::vector<int>{v_, n1_, p_, n2_}));
    // An order other than 0 and 1 gives an empty list.
    EXPECT_TRUE(make_exec_list(links, v_, 2).empty());
    tree_.Property(n2_, "kkr", "rentai");
    EXPECT_EQ(make_exec_list(links, v_, 0, "kkr"), std::vector<int>{n2_});
    // An empty lookup is enough here, since the candidate functions are called directly and
    // patcharc is not.
    ArcSetting setting(links, *arcs_, variables_, {});
    EXPECT_EQ(setting.link_head_candidates(p_), (std::vector<int>{n1_, v_}));
    // A marked link ends the chain, itself still a candidate.
    tree_.Output().links[std::size_t(n1_)].kind = 2;
    EXPECT_EQ(setting.link_head_candidates(p_), std::vector<int>{n1_});
}

// The expected results fit one comparison, the level of the lower link against that of the head: 2
// over 1 stops, 2 against the 3 given by kpmlvl does not, and 255 over 3 stops again.
TEST_F(ArcSettingTest, LevelsStopTheCandidates) {
    NetworkLinks links = tree_.Links();
    ArcSetting setting(links, *arcs_, variables_, {});
    tree_.Output().records[std::size_t(p_)].node.level = 2;
    tree_.Output().records[std::size_t(n1_)].node.level = 1;
    EXPECT_TRUE(setting.head_level_stops(p_, n1_));
    tree_.Property(n1_, "kpmlvl", "3");
    EXPECT_FALSE(setting.head_level_stops(p_, n1_));
    tree_.Output().records[std::size_t(p_)].node.level = 255;  // none: above any level
    EXPECT_TRUE(setting.head_level_stops(p_, n1_));
}

}  // namespace
