#include "je-engine/dependency/dependency_programs.h"

#include <gtest/gtest.h>

#include "je-engine/dependency/dependency_test_tree.h"

namespace {

// H <-obj- A <-x- B (swnum 3), A <-x- C (swnum 5); A is `*`, H is `@`.
class DependencyProgramsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h_ = tree_.Add("H", "DV", 4);
        a_ = tree_.Add("A", "KY", 2);
        b_ = tree_.Add("B", "N", 3);
        c_ = tree_.Add("C", "N", 5);
        tree_.Arc(a_, h_, "obj");
        tree_.Arc(b_, a_, "x");
        tree_.Arc(c_, a_, "x");
        tree_.Property(b_, "ume", "one");
    }
    int Condition(const std::string& text) {
        NetworkLinks links = tree_.Links();
        KkrProgramRun run(links, *arcs_, variables_, {});
        run.SetContext(a_, h_, pass_);
        return run.pvarc_condition(text);
    }
    int Action(const std::string& text) {
        NetworkLinks links = tree_.Links();
        KkrProgramRun run(links, *arcs_, variables_, {});
        run.SetContext(a_, h_, pass_);
        arcs_->BeginCandidate(a_, h_);
        return run.kkr_action(text);
    }

    TestTree tree_;
    int h_ = 0, a_ = 0, b_ = 0, c_ = 0, pass_ = 0;
    std::unique_ptr<DependencyArcs> arcs_ = std::make_unique<DependencyArcs>();
    ScoreVariables variables_;
};

TEST_F(DependencyProgramsTest, ConditionsOnLinksAndArcs) {
    const struct {
        const char* condition;
        int result;  // 0 holds, 1 fails, -1 the error point
    } cases[] = {
        {"*~obj.", 0},
        {"*~obj!", 1},
        {"*_obj!", 0},
        {"@_obj.", 0},
        {"*_o*.", 1},
        {"*~o*.", 0},
        {"*~obj_", -1},
        {"*~obj", -1},
        {"*x", -1},
        {"*.swnum<=@.swnum", 0},
        {"*.swnum>=@.swnum", 1},
        {"*.swnum==\"2\"", 1},  // == is no numeric operator
        {"*.pos=\"K*\"", 0},
        {"@.pos=\"K*\"", 1},
        {"*.pos<(N;KY)", 0},
        {"*.pos=(N;KY)", 1},
        {"*.ume!", 0},
        {"*.pos!", 1},
        {"*_x_.swnum=\"5\"", 0},  // any link reached
        {"*_x_.swnum=\"4\"", 1},
        {"*_x_1.ume=\"one\"", 0},
        {"*_x_1~obj~.sw=\"H\"", 1},  // the second hop reaches nothing
        {"*_x_1~x~.sw=\"A\"", 0},
        {"*_none_.sw=\"A\"", 1},
        {"*3.sw=\"A\"", 1},  // unbound name
        {"*3x", 1},
        {"*.sw=*_x_.sw", 1},
        {"*.sw=@.sw", 1},
        {"*.sw=\"A\"", 0},
        {"*.sw=bare", -1},
        {"*.sw=(A", -1},
        {"$Setting=\"1\"", 1},
    };
    for (const auto& c : cases) {
        int result = 0;
        try {
            result = Condition(c.condition);
        } catch (const ArcSettingExit&) {
            result = -1;
        }
        EXPECT_EQ(result, c.result) << c.condition;
    }
}

TEST_F(DependencyProgramsTest, ScoreVariables) {
    EXPECT_EQ(Action("calc(n,1)"), 1);  // not created yet
    EXPECT_EQ(Action("setv(n,+5)"), 0);
    EXPECT_EQ(Condition("n>=5"), 0);
    EXPECT_EQ(Action("calc(n,-7)"), 0);
    EXPECT_EQ(Condition("n=-2"), 0);
    EXPECT_EQ(Action("setv(m,5x)"), 3);  // not a number
    EXPECT_EQ(Condition("m=0"), 1);
    EXPECT_EQ(Action("setv(m,-2)"), 0);
    EXPECT_EQ(Condition("n=m"), 0);  // another variable
    EXPECT_EQ(Action("sdst(d,*,@)"), 0);
    EXPECT_EQ(Condition("d=2"), 0);  // one link (B) between 2 and 4
    EXPECT_EQ(Action("sdst(e,@,*)"), 0);
    EXPECT_EQ(Condition("e=-2"), 0);
    EXPECT_EQ(Action("sdst(e,*,x)"), 1);
    pass_ = 1;
    EXPECT_EQ(Condition("init"), 1);  // only in the first pass
    pass_ = 0;
    EXPECT_EQ(Condition("init"), 0);
    EXPECT_EQ(Condition("n=-2"), 1);  // emptied
}

TEST_F(DependencyProgramsTest, ActionsOnArcsAndProperties) {
    EXPECT_EQ(Action("sva()"), 4);
    EXPECT_EQ(Action("svs"), 4);
    EXPECT_EQ(Action("sva(k)"), 0);
    EXPECT_EQ(Action("svs(x)"), 3);
    EXPECT_EQ(Action("setf(*;(kkrinf;\"ob\"))"), 0);
    NetworkLinks links = tree_.Links();
    std::string value;
    EXPECT_TRUE(links.Feature(a_, "kkrinf", value));
    EXPECT_EQ(value, "ob");
    // A name outside the modifiable features changes nothing, and holds.
    EXPECT_EQ(Action("setf(*;(gscs;\"ob\"))"), 0);
    EXPECT_FALSE(tree_.Links().Feature(a_, "gscs", value));
    EXPECT_THROW(Action("abort"), ArcSettingExit);
    EXPECT_THROW(Action("skip"), KkrSkip);
    EXPECT_THROW(Action("unknown(1)"), ArcSettingExit);
}

TEST_F(DependencyProgramsTest, FeatureActionsGoThroughTheActionInterpreter) {
    const auto feature = [&](int link, const char* name) {
        std::string value;
        tree_.Links().Feature(link, name, value);
        return value;
    };
    // Values computed from the arc's nodes, a path below the lower link, a
    // target followed down a label and the update modes.
    EXPECT_EQ(Action("setf(*;(kkrinf;@.pos))"), 0);
    EXPECT_EQ(feature(a_, "kkrinf"), "DV");
    EXPECT_EQ(Action("setf(@;(org;*_x.sw))"), 0);
    EXPECT_EQ(feature(h_, "org"), "B");
    EXPECT_EQ(Action("setf(*#x;(dtype;\"t\"))"), 0);
    EXPECT_EQ(feature(a_, "dtype"), "t");
    EXPECT_EQ(feature(b_, "dtype"), "t");
    EXPECT_EQ(feature(c_, "dtype"), "");  // the label is followed down, not across
    EXPECT_EQ(Action("setf(*;(dtype;\"u\"))"), 0);
    EXPECT_EQ(feature(a_, "dtype"), "t");  // set only where absent
    EXPECT_EQ(Action("modf(*;(dtype;\"u\"))"), 0);
    EXPECT_EQ(feature(a_, "dtype"), "u");
    // A surface is a feature of the node, not a property.
    EXPECT_EQ(Action("modf(@;(sw;\"G\"))"), 0);
    EXPECT_EQ(tree_.Links().Surface(h_), "G");
    // Bad targets change nothing and still hold.
    EXPECT_EQ(Action("setf(x;(org;\"z\"))"), 0);
    EXPECT_EQ(feature(h_, "org"), "B");
}

TEST(DependencyProgramCode, BadNodesAndLengths) {
    TestTree tree;
    tree.Add("R", "DV", 1);
    NetworkLinks links = tree.Links();
    auto arcs = std::make_unique<DependencyArcs>();
    ScoreVariables variables;
    for (const std::vector<std::uint8_t>& code :
         {std::vector<std::uint8_t>{9}, std::vector<std::uint8_t>{1, 0, 7},
          std::vector<std::uint8_t>{5, 200, 'a'}, std::vector<std::uint8_t>{7, 0, 0, 0, 0}}) {
        KkrProgramRun run(links, *arcs, variables, code);
        EXPECT_THROW(run.kkr_eval(0, 0, 0, 0), ArcSettingExit) << int(code[0]);
    }
    std::vector<std::uint8_t> program;
    EXPECT_EQ(pvget("", program), 1);
    EXPECT_EQ(pvget(std::string(kKkrMax - 2, '\x06'), program), 1);
    EXPECT_EQ(pvget(std::string(kKkrMax - 3, '\x06'), program), 0);
}

}  // namespace
