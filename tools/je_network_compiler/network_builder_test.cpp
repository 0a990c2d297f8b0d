/*
 * Checks how NetBuilder turns a path of network states into a parse tree. The fixture compiles a
 * small network, loads words given as "surface/pos", and either lets NetInterpreter search for
 * paths and pass them to the builder, or hands mknet_walk a path written out by state names. The
 * tests then look at the walk's return value, the tree, the result text and the builder's flags. A
 * walk returns kWalkAccepted when the path is taken, and for a failing state its index in the
 * path. One test needs the jcnet.dic of the build tree.
 */
#include "je-engine/structure/network_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "je-engine/structure/network_interpreter.h"
#include "platform/win32/codepage.h"
#include "tools/je_network_compiler/network_compiler.h"

namespace je_network_compiler {
namespace {

using namespace je;

// Builds accepted paths of a compiled test network over "surface/pos" words.
class NetworkBuilderTest : public ::testing::Test {
  protected:
    // The area must be reset before a builder uses it. Each test gets its own, while several loads
    // within one test share it.
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
    }
    void Load(const std::string& source, const std::string& words) {
        LoadFile(Compile({{"test.net", source}}).jcnet, words);
    }
    // Words in UTF-8, compared in EUC-JP.
    void LoadFile(std::vector<std::uint8_t> jcnet, const std::string& utf8_words) {
        // The builder is made from net_ and the area, so a new one is created below whenever the
        // network changes.
        net_ = ConnectionNetwork::Parse(std::move(jcnet));
        net_words_.clear();
        nodes_.clear();
        // The whole text can be converted before it is split, because EUC-JP has no ASCII bytes
        // inside its multibyte characters: blanks and '/' found here are real ones.
        std::istringstream in(WideToMultiByte(20932, Utf8ToUtf16(utf8_words)));
        for (std::string w; in >> w;) {
            // "neko/n" gives surface "neko" and part of speech "n". Words are expected to have a
            // slash.
            const auto slash = w.find('/');
            net_words_.push_back({w.substr(0, slash), w.substr(slash + 1)});
            NetNode n;
            n.sw = net_words_.back().surface;
            n.pos = net_words_.back().pos;
            nodes_.push_back(n);
        }
        // Both lists get an empty entry after the last word and so stay parallel: word i of the
        // interpreter is node i of the builder.
        net_words_.push_back({"", ""});
        nodes_.push_back({});
        builder_ = std::make_unique<NetBuilder>(net_, *area_);
        builder_->SetWords(nodes_);
    }
    // The interpreter's result; every builder result is kept.
    int Run(const std::string& network) {
        NetInterpreter interpreter(net_);
        interpreter.SetBuilder([&](std::span<const std::uint16_t> path) {
            result_.clear();
            const int r = builder_->mknet_walk(path, {}, result_);
            walks_.push_back(r);
            if (builder_->ResultStop()) interpreter.StopResults();
            return r;
        });
        NetRunRequest request;
        request.network = network;
        return interpreter.net_run(request, net_words_);
    }
    // Turns state names into state indexes and closes the path with kPathEnd, which the walk needs
    // to find its end. Names are looked up over all networks, hence the prefixes such as "s_" and
    // "n_"; an unknown name adds nothing.
    std::vector<std::uint16_t> PathOf(std::initializer_list<const char*> names) {
        std::vector<std::uint16_t> path;
        for (const char* name : names)
            for (std::uint16_t s = 0; s < net_.States().size(); ++s)
                if (net_.StateName(s) == name) path.push_back(s);
        path.push_back(kPathEnd);
        return path;
    }
    const TreeNode& Node(int n) const { return builder_->Tree().Node(n); }
    std::string LabelOf(const TreeArc& arc) const { return builder_->Tree().LabelText(arc.label); }

    // Declared before builder_, as is net_, so that both are destroyed after the builder made from
    // them.
    std::unique_ptr<PropArea> area_;
    ConnectionNetwork net_;
    std::vector<NetWord> net_words_;
    std::vector<NetNode> nodes_;
    std::unique_ptr<NetBuilder> builder_;
    std::string result_;
    std::vector<int> walks_;
};

TEST_F(NetworkBuilderTest, BuildsConstituentsIntoOneTree) {
    Load(
        "network s\n"
        "  s_np push np {a(SUBJ;*)}\n"
        "  s_v pos v t {a(V;*) e(V) b(SUBJ;V;\"subj\") i(#CASE)}\n"
        "  s_end pop\n"
        "network np\n"
        "  n_n pos n t {a(N;*) e(N)}\n"
        "  n_p pos p t when[*.sw=\"ga\"] {a(#CASE;\"ga\") i(#CASE)}\n"
        "  n_end pop\n",
        "neko/n ga/p neru/v");
    EXPECT_EQ(Run("s"), 1);
    ASSERT_EQ(walks_, std::vector<int>{kWalkAccepted});
    const ParseTree& tree = builder_->Tree();
    // "ga" gets no node of its own: its state only fills the text register #CASE. The two nodes
    // are neko and neru.
    ASSERT_EQ(tree.Count(), 2);
    EXPECT_EQ(Node(0).data.sw, "neko");
    EXPECT_EQ(Node(1).data.sw, "neru");
    // e(V) makes neru the head of the outer network, and b(SUBJ;V;"subj") hangs neko, the head
    // handed up by np, under it.
    EXPECT_EQ(builder_->Root(), 1);
    EXPECT_TRUE(Node(1).root);
    ASSERT_EQ(Node(1).children.size(), 1u);
    EXPECT_EQ(Node(1).children[0].node, 0);
    EXPECT_EQ(LabelOf(Node(1).children[0]), "subj");
    // Text registers are local to their constituent: #CASE is gone outside.
    EXPECT_EQ(result_, "ga");
}

TEST_F(NetworkBuilderTest, AFailingStateSendsTheSearchBack) {
    Load(
        "network t\n"
        "  a pos n t when[*.sw=\"x*\"] {a(X;*) e(X) i(\"a\")}\n"
        "| b pos n t {a(Y;\"bad\") a(Y;Q.sw) e(Y) i(\"b\")}\n"
        "| c pos n t when[%*.sw=\"neko\"|*.sw=\"inu\"] {i(\"c\")}\n"
        "| d pos n t when[%*.sw=\"x\"|*.sw=\"y\"] {a(D;*) e(D) i(\"d\")}\n"
        "  e pop\n",
        "neko/n");
    EXPECT_EQ(Run("t"), 2);
    // a fails its condition and c its negated alternatives; b is built (a
    // reference to a register that does not exist binds nothing).
    EXPECT_EQ(walks_, (std::vector<int>{0, kWalkAccepted, 0, kWalkAccepted}));
    EXPECT_EQ(result_, "d");
}

// In np, "-A" reads the register A of the calling network, while "!A" holds because np has no A
// itself. The word there is neko, so the search succeeds for "neko" and finds nothing for "inu".
TEST_F(NetworkBuilderTest, ASubNetworkReadsItsCallersRegisters) {
    for (const char* wanted : {"neko", "inu"}) {
        Load(std::string("network s\n"
                         "  s_a pos n t {a(A;*) e(A)}\n"
                         "  s_np push np {a(B;*) b(B;A;\"x\")}\n"
                         "  s_end pop\n"
                         "network np\n"
                         "  n_v pos v t when[-A.sw=\"") +
                 wanted +
                 "\"&!A] {a(V;*) e(V)}\n"
                 "  n_end pop\n",
             "neko/n neru/v");
        walks_.clear();
        const bool neko = std::string(wanted) == "neko";
        EXPECT_EQ(Run("s"), neko ? 1 : 0) << wanted;
        if (neko) {
            ASSERT_EQ(builder_->Tree().Count(), 2);
            EXPECT_EQ(Node(0).children.size(), 1u);  // the constituent's head hangs under A
        }
    }
}

// j() in the first path makes ResultStop true, and Run passes that on to the interpreter. Without
// it, b would be tried as a second walk.
TEST_F(NetworkBuilderTest, StopAfterThisPath) {
    Load(
        "network t\n"
        "  a pos n t {i(\"a\") j()}\n"
        "| b pos n t {i(\"b\")}\n"
        "  e pop\n",
        "neko/n");
    EXPECT_EQ(Run("t"), 1);
    EXPECT_EQ(walks_.size(), 1u);
}

TEST_F(NetworkBuilderTest, PushLimitAndIncompletePaths) {
    Load("network t\n  p push t\n  w pos n t\n  e pop\n", "neko/n");
    // State p pushes its own network, so repeating it nests one level deeper each time. 99 pushes
    // are still allowed and the walk merely runs out of states; one more reaches the limit and
    // gives -1.
    std::vector<std::uint16_t> path(99, PathOf({"p"})[0]);
    path.push_back(kPathEnd);
    EXPECT_EQ(builder_->mknet_walk(path, {}, result_), 0);  // ran off the path's end
    path.insert(path.begin(), path[0]);
    EXPECT_EQ(builder_->mknet_walk(path, {}, result_), -1);  // the 100th push
    // A final pop before the last word fails there, unless segmenting.
    EXPECT_EQ(builder_->mknet_walk(PathOf({"e"}), {}, result_), 0);
    // In segment mode a final pop is accepted although no word has been consumed yet.
    WalkRequest segment;
    segment.segment = true;
    EXPECT_EQ(builder_->mknet_walk(PathOf({"e"}), segment, result_), kWalkAccepted);
}

TEST_F(NetworkBuilderTest, LoopsAreCutOnce) {
    Load(
        "network t\n"
        "  w pos n t {a(A;*) a(B;\"b\") a(C;\"c\") b(B;A;\"x\") b(C;B;\"y\") b(A;C;\"z\") "
        "e(A)}\n"
        "  e pop\n",
        "neko/n");
    EXPECT_EQ(Run("t"), 1);
    // Nodes are numbered in the order the a() actions create them. B goes under A and C under B,
    // so the third link, A under C, would close the circle.
    const int a = 0, b = 1, c = 2;
    ASSERT_EQ(Node(a).children.size(), 1u);
    EXPECT_EQ(Node(a).children[0].node, b);
    ASSERT_EQ(Node(b).children.size(), 1u);
    EXPECT_EQ(Node(b).children[0].node, c);
    EXPECT_TRUE(Node(c).children.empty());  // the arc back to A is cut
    EXPECT_TRUE(Node(a).parents.empty());
}

// The condition wants "x" but the word is neko: the same path fails at index 0 and is accepted
// once conditions are skipped.
TEST_F(NetworkBuilderTest, ConditionsOffHoldEveryCondition) {
    Load("network t\n  w pos n t when[*.sw=\"x\"] {a(W;*) e(W)}\n  e pop\n", "neko/n");
    WalkRequest skip;
    skip.skip_conditions = true;
    EXPECT_EQ(builder_->mknet_walk(PathOf({"w", "e"}), {}, result_), 0);
    EXPECT_EQ(builder_->mknet_walk(PathOf({"w", "e"}), skip, result_), kWalkAccepted);
}

TEST_F(NetworkBuilderTest, BuildOneRunsTheLaterStagesOnTheBank) {
    Load(
        "network s\n"
        "  s_n pos n t {a(N;*)}\n"
        "  s_v pos v t {a(V;*) e(V) b(N;V;\"subj\")}\n"
        "  s_end pop\n",
        "neko/n neru/v");
    auto bank = std::make_unique<NetworkOutput>();
    // Every stage notes its name here, so a case can compare both which stages ran and in what
    // order.
    std::vector<std::string> calls;
    // The stage lambdas capture these by reference, so the loop below can change a stage's outcome
    // without setting the stages again.
    int parse = 1, pretransfer = 1, transfer = 1;
    bool keep = true;
    NetBuildStages stages;
    stages.reset_parse_tables = [&] { calls.push_back("reset"); };
    stages.local_rules = [&] { return calls.push_back("local"), 1; };
    stages.dependency_parse = [&] {
        // The parse sees the tree laid out in the bank.
        calls.push_back(bank->count == 2 && bank->links[1].kind == 1 ? "parse" : "parse?");
        return parse;
    };
    stages.keep_bank = [&] { return calls.push_back("keep"), keep; };
    stages.pretransfer = [&] { return calls.push_back("pre"), pretransfer; };
    stages.transfer = [&] { return calls.push_back("transfer"), transfer; };
    stages.restore_bank = [&] { calls.push_back("restore"); };
    WalkRequest build;
    build.build = 1;
    const auto path = PathOf({"s_n", "s_v", "s_end"});
    // Without a bank the stages cannot run: the path is not taken.
    EXPECT_EQ(builder_->mknet_walk(path, build, result_), -1);

    builder_->SetStages(bank.get(), stages);
    // In these cases a stage that returns 0, -1 or false ends the chain, and the walk gives -1.
    // restore_bank runs once keep_bank has succeeded, also when a later stage fails, but not when
    // the parse or the keeping itself failed.
    const struct {
        int parse, pretransfer, transfer;
        bool keep;
        int walk;
        std::vector<std::string> calls;
    } cases[] = {
        {1,
         1,
         1,
         true,
         kWalkAccepted,
         {"reset", "local", "parse", "keep", "pre", "transfer", "restore"}},
        {-1, 1, 1, true, -1, {"reset", "local", "parse"}},
        {1, 1, 1, false, -1, {"reset", "local", "parse", "keep"}},
        {1, 0, 1, true, -1, {"reset", "local", "parse", "keep", "pre", "restore"}},
        {1, 1, -1, true, -1, {"reset", "local", "parse", "keep", "pre", "transfer", "restore"}},
    };
    for (const auto& c : cases) {
        parse = c.parse, pretransfer = c.pretransfer, transfer = c.transfer, keep = c.keep;
        calls.clear();
        EXPECT_EQ(builder_->mknet_walk(path, build, result_), c.walk);
        EXPECT_EQ(calls, c.calls);
    }
    // Build 0 leaves the stages alone.
    calls.clear();
    // The bank and stages are still set, but a default request has build 0, so the path is
    // accepted from the walk alone.
    EXPECT_EQ(builder_->mknet_walk(path, {}, result_), kWalkAccepted);
    EXPECT_TRUE(calls.empty());
}

TEST_F(NetworkBuilderTest, AFullChildListEndsTheWalkWithZero) {
    // 17 children fit under one node, the 18th does not. Each round creates a new node in C and
    // hangs it under P, so reusing the register name still adds a child.
    for (int children : {17, 18}) {
        std::string connect;
        for (int i = 0; i < children; ++i) connect += " a(C;\"c\") b(C;P;\"x\")";
        Load(
            "network t\n"
            "  w1 pos n t {a(P;*) e(P)}\n"
            "  w2 pos n t {" +
                connect.substr(1) +
                "}\n"
                "  e pop\n",
            "neko/n inu/n");
        const int walk = builder_->mknet_walk(PathOf({"w1", "w2", "e"}), {}, result_);
        if (children == 17) {
            EXPECT_EQ(walk, kWalkAccepted);
            EXPECT_EQ(builder_->FlagWord(), 0u);
        } else {
            // Not the failing state's index 1: the whole walk is given up.
            EXPECT_EQ(walk, 0);
            EXPECT_EQ(builder_->FlagWord(), kWalkChildListFull);
        }
    }
}

TEST_F(NetworkBuilderTest, LargestPathCountIsTheWordsAWalkConsumed) {
    Load(
        "network t\n"
        "  a pos n t\n"
        "  j jump\n"
        "  b pos n t when[*.sw=\"inu\"]\n"
        "  c pos n t\n"
        "  e pop\n",
        "neko/n inu/n saru/n");
    EXPECT_EQ(builder_->mknet_walk(PathOf({"a", "j", "b", "c", "e"}), {}, result_), kWalkAccepted);
    // j jumps without consuming a word, so the path has five states but counts three words.
    EXPECT_EQ(builder_->LargestPathCount(), 3);
    // b fails at the third word: two words were consumed.
    EXPECT_EQ(builder_->mknet_walk(PathOf({"a", "j", "c", "b", "e"}), {}, result_), 3);
    EXPECT_EQ(builder_->LargestPathCount(), 2);
    WalkRequest segment;
    segment.segment = true;
    EXPECT_EQ(builder_->mknet_walk(PathOf({"a", "j", "b", "c", "e"}), segment, result_),
              kWalkAccepted);
    // A segmenting walk leaves the count at 0 even though it accepts the same path.
    EXPECT_EQ(builder_->LargestPathCount(), 0);
}

TEST_F(NetworkBuilderTest, APathNameReadsLikeARegister) {
    // The tree is A with child B (subj), which has child C (obj). "A_subj:S" therefore names B as
    // S, and "S_obj" goes on from there to C. The name is bound in state x and read in state y, so
    // it must last from one state to the next.
    const struct {
        const char *bind, *use;
        int accepted;
    } cases[] = {
        {"A_subj:S", "S.sw=\"b\"", 1},
        {"A_subj:S", "S_obj.sw=\"c\"", 1},
        {"A_subj_obj:XY", "XY.sw=\"c\"", 1},
        {"A_subj:S", "T.sw=\"b\"", 0},      // never bound
        {"A_subj:SSS", "SSS.sw=\"b\"", 0},  // longer than a path name
        {"A:S", "S.sw=\"neko\"", 0},        // no path, no path name
        {"A_subj:S", "S", 1},               // exists like a register
        {"A_subj:S", "!S", 0},
    };
    for (const auto& c : cases) {
        Load(std::string("network t\n"
                         "  w pos n t {a(A;*) a(B;\"b\") a(C;\"c\") b(B;A;\"subj\") b(C;B;\"obj\") "
                         "e(A)}\n"
                         "  x pos v t when[") +
                 c.bind + "]\n  y pos v t when[" + c.use + "]\n  e pop\n",
             "neko/n neru/v da/v");
        // Run appends to walks_, so it is emptied for each case.
        walks_.clear();
        EXPECT_EQ(Run("t"), c.accepted) << c.bind << " then " << c.use;
    }
}

// Runs the network "sentence" of the built dictionary on four words. The verb at index 2 becomes
// the root, the noun before it and the full stop after it are its children, and the particle hangs
// under its noun.
TEST_F(NetworkBuilderTest, BuiltGrammarMakesAHeadFinalTree) {
    std::ifstream in(ZT_BINARY_DIR "/share/ztpro/je/jcnet.dic", std::ios::binary);
    ASSERT_TRUE(in);
    LoadFile({std::istreambuf_iterator<char>(in), {}}, "本/名 を/機能 読む/五ま 。/ZKK");
    // The clause, then the run of phrases, which is the tree built last.
    EXPECT_EQ(Run("sentence"), 2);
    ASSERT_EQ(builder_->Tree().Count(), 4);
    const int hon = 0, wo = 1, yomu = 2, maru = 3;
    EXPECT_EQ(builder_->Root(), yomu);
    ASSERT_EQ(Node(yomu).children.size(), 2u);
    EXPECT_EQ(Node(yomu).children[0].node, hon);
    EXPECT_EQ(LabelOf(Node(yomu).children[0]), "dep");
    EXPECT_EQ(Node(yomu).children[1].node, maru);
    EXPECT_EQ(LabelOf(Node(yomu).children[1]), "punct");
    ASSERT_EQ(Node(hon).children.size(), 1u);
    EXPECT_EQ(Node(hon).children[0].node, wo);
    EXPECT_EQ(LabelOf(Node(hon).children[0]), "attach");
}

}  // namespace
}  // namespace je_network_compiler
