// The compiler writes what the word-order reader and interpreter read: rules
// compiled from source run over small lattices and score their arcs.
#include "tools/ichiji_compiler/ichiji_compiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "je-engine/ordering/arc_score.h"
#include "je-engine/ordering/filtering_interpreter.h"
#include "je-engine/ordering/ichiji_dic.h"
#include "je-engine/ordering/ordering_interpreter.h"
#include "je-engine/rules/property_area.h"

namespace {

using ichiji_compiler::PropertyNames;
using ichiji_compiler::RuleResult;

// One word between the start and the end. The constructor copies both texts into the lattice, so
// string literals serve here.
struct Word {
    const char* surface;
    const char* pos;
};

// Start, the words, the end; links given as pairs.
class Lattice {
  public:
    // Words are numbered by place: 0 is the start, the listed words follow from 1, and the end
    // comes last. With three words, the end is 4, and the links use these same numbers.
    Lattice(std::initializer_list<Word> words, std::initializer_list<std::pair<int, int>> links) {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        // The lattice only borrows the property area; the unique_ptr keeps it alive and at a fixed
        // address.
        lattice.area = area_.get();
        lattice.words.emplace_back();
        int start = 1;
        for (const Word& word : words) {
            je::OrderWord w;
            w.surface = word.surface;
            w.pos = word.pos;
            w.start = static_cast<std::uint8_t>(start);
            // The length is counted in bytes and must fit in eight bits, so a surface must stay
            // below 256 bytes.
            w.length = static_cast<std::uint8_t>(w.surface.size());
            lattice.words.push_back(w);
        }
        lattice.words.emplace_back();  // the end
        // Links come after the end has been added, because a pair may name the end as its target.
        for (const auto& [from, to] : links) lattice.Link(from, to);
    }
    int End() const { return lattice.count() - 1; }
    // An arc's score is kept with the word it leaves, at the place of its successor. That place is
    // used as an index without a check, so ask only for pairs that were linked.
    std::uint8_t Score(int from, int to) const {
        return lattice.words[static_cast<std::size_t>(from)]
            .scores[static_cast<std::size_t>(lattice.SuccessorPlace(from, to))];
    }
    je::OrderLattice lattice;

  private:
    std::unique_ptr<PropArea> area_;
};

// Compiles a rule and drops the two length bytes at the front of the record, because ApplyRule
// takes the body alone. The table of lexical names is empty, so the bracket conditions of these
// tests depend on built-in names such as sw and pos. An empty rule has no record and gives an
// empty body.
std::vector<std::uint8_t> Body(const std::string& text) {
    RuleResult result;
    std::ostringstream notes;
    EXPECT_TRUE(ichiji_compiler::ichiji_compile_rule(text, PropertyNames({}), result, notes))
        << result.error << notes.str();
    if (result.code.size() < 2) return {};
    return {result.code.begin() + 2, result.code.end()};
}

// Runs a rule on every word of the lattice, as the ordering pass does.
void RunRule(Lattice& words, const std::string& rule, je::OrderSetting setting = {}) {
    // The interpreter is new for each call, but the scores live in the lattice. Several rules run
    // on one lattice therefore build on each other's scores.
    je::OrderingInterpreter interpreter(words.lattice, nullptr, std::move(setting));
    // Prepare has to come before the walk, which takes its order from the interpreter's tree.
    interpreter.Prepare();
    const auto body = Body(rule);
    for (const int w : interpreter.Tree().WalkOrder()) interpreter.ApplyRule(body, w);
}

// The expected byte holds the kind of action in its high half and the amount in its low half:
// inc(4) gives 0x24, dec(2) gives 0x12 and set(*,5) gives 0x05. The form set(*,^) gives 0x40.
TEST(IchijiRules, ScoreTheArcsOfTheMatchedPaths) {
    struct Case {
        const char* rule;
        std::pair<int, int> arc;
        std::uint8_t score;
    };
    // 1 a, 2 b, 3 ab (a b and ab side by side), 4 the end.
    const Case cases[] = {
        {"if (*[sw=a] & *+1[sw=b]) then inc(4);", {1, 2}, 0x24},
        {"if (*[sw=a] & *+1[sw=c]) then inc(4);", {1, 2}, 0},
        {"if (*[sw=b]) then dec(2);", {1, 2}, 0},  // a one-word path has no arc
        {"if (*[sw=b] & *-1[sw=a]) then dec(2);", {1, 2}, 0x12},
        {"if (*[sw=ab]) then set(*,5);", {0, 3}, 0x05},
        {"if (*[sw=ab]) then -set(*,5);", {0, 1}, 0x05},
        {"if (*[sw=ab]) then -set(*,5);", {0, 3}, 0},
        {"if (*[sw=a] & *+1[pos=x*]) then inc(1); else dec(1);", {1, 2}, 0x21},
        {"if (*[sw=a] & *+1[pos=y]) then inc(1); else set(*,^);", {0, 1}, 0x40},
        {"if (O & *[sw=a]) then inc(2);", {0, 1}, 0},
        {"if (F) then inc(2); else inc(3);", {0, 0}, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh lattice, so no score carries over from the rule before.
        Lattice words({{"a", "x1"}, {"b", "x2"}, {"ab", "x3"}},
                      {{0, 1}, {1, 2}, {2, 4}, {0, 3}, {3, 4}});
        RunRule(words, c.rule);
        // An arc from a word to itself marks a rule that is only run; no such link exists, so its
        // score must not be looked up.
        if (c.arc.first == c.arc.second) continue;
        EXPECT_EQ(words.Score(c.arc.first, c.arc.second), c.score) << c.rule;
    }
}

// A plain target scores the arcs into the matched word, whichever predecessor they come from. A
// minus sign turns this round: the arcs to the word's competitors are scored, and its own arc is
// left alone.
TEST(IchijiRules, TargetsAndCompetingArcs) {
    // 0 -> 1 a -> 2 b -> 5; 0 -> 3 c -> 2; 0 -> 4 d -> 5
    Lattice words({{"a", "p"}, {"b", "q"}, {"c", "p"}, {"d", "r"}},
                  {{0, 1}, {1, 2}, {0, 3}, {3, 2}, {2, 5}, {0, 4}, {4, 5}});
    // b is reached from both a and c, so both arcs get 0x23, while 0 to 1, one step earlier, stays
    // untouched.
    RunRule(words, "if (*[sw=b]) then inc(*,3);");
    EXPECT_EQ(words.Score(1, 2), 0x23);
    EXPECT_EQ(words.Score(3, 2), 0x23);
    EXPECT_EQ(words.Score(0, 1), 0);
    // a competes with c and d after the start, so the arcs 0 to 3 and 0 to 4 get 0x12 and the arc
    // to a itself stays 0.
    RunRule(words, "if (*[sw=a]) then -dec(*,2);");
    EXPECT_EQ(words.Score(0, 1), 0);
    EXPECT_EQ(words.Score(0, 3), 0x12);
    EXPECT_EQ(words.Score(0, 4), 0x12);
}

TEST(IchijiRules, SettingsAndVariables) {
    Lattice words({{"a", "p"}}, {{0, 1}, {1, 2}});
    RunRule(words, "if ($MODE=\"on\") then set(*,7);",
            [](std::string_view name) -> std::optional<std::string> {
                if (name == "MODE") return "on";
                return std::nullopt;
            });
    EXPECT_EQ(words.Score(0, 1), 0x07);
    // No setting is passed this time, so $OTHER has no value and the condition fails. The 7 from
    // the first rule must still be there.
    RunRule(words, "if ($OTHER=\"on\") then set(*,3);");
    EXPECT_EQ(words.Score(0, 1), 0x07);
}

TEST(IchijiRules, TheNoCandidateFormHoldsForAWordWithoutCompetitors) {
    // a and b compete after the start; c stands alone after a.
    Lattice words({{"a", "p"}, {"b", "p"}, {"c", "p"}}, {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}});
    // c is the sole successor of both a and b, so [-/] holds for it and its arc from a gets 2.
    RunRule(words, "if (*[sw=c] & *[-/]) then set(*,2);");
    RunRule(words, "if (*[sw=a] & *[-/]) then set(*,4);");
    // The plus form asks about a competitor instead of the word itself: it holds for a because b,
    // its rival after the start, has the surface b.
    RunRule(words, "if (*[sw=a] & *[+sw=b]) then set(*,6);");
    EXPECT_EQ(words.Score(1, 3), 0x02);
    EXPECT_EQ(words.Score(0, 1), 0x06);
}

TEST(IchijiCompiler, ErrorsOfBracketGroups) {
    struct Case {
        const char* rule;
        const char* error;  // part of the message; empty when it compiles
    };
    // The order of the checks shows in the messages: longname is refused for its length before any
    // lookup, while zzz is short enough to be looked up and is then undefined. Inside a bracket
    // group one level of parentheses is allowed, and a second is too deep.
    const Case cases[] = {
        {"if (*[/]) then NUL;", ""},
        {"if (*[pos=n/]) then NUL;", "no candidate"},
        {"if (*[pos=n]x) then NUL;", "Syntax error in ichiji"},
        {"if (*[pos=n][sw=a]) then NUL;", ""},
        {"if (*[longname=a]) then NUL;", "too long"},
        {"if (*[.pos=a]) then NUL;", "property name error"},
        {"if (*[zzz=a]) then NUL;", "undefined property name"},
        {"if (*[pos=]) then NUL;", "property value error"},
        {"if (*[pos a]) then NUL;", "condition error"},
        {"if (*[((pos=a))]) then NUL;", "too deep nest"},
    };
    for (const Case& c : cases) {
        RuleResult result;
        std::ostringstream notes;
        const bool ok =
            ichiji_compiler::ichiji_compile_rule(c.rule, PropertyNames({}), result, notes);
        if (*c.error == 0) {
            EXPECT_TRUE(ok) << c.rule << ": " << result.error;
        } else {
            EXPECT_FALSE(ok) << c.rule;
            EXPECT_NE(result.error.find(c.error), std::string::npos)
                << c.rule << ": " << result.error;
        }
    }
}

TEST(IchijiCompiler, TwoGroupsMakeOneRecordAndAndMakesTwo) {
    const auto one = Body("if (*[pos=n][sw=a]) then NUL;");
    const auto two = Body("if (*[pos=n] & *[sw=a]) then NUL;");
    // Counts every byte equal to the record mark, wherever it stands in the body. A rule used here
    // must not hold that byte for another reason, for instance in a value.
    const auto records = [](const std::vector<std::uint8_t>& body) {
        return std::count(body.begin(), body.end(), '%');
    };
    EXPECT_EQ(records(one), 1);
    EXPECT_EQ(records(two), 2);
}

// Gives each test its own folder, so a missing output file really means that the compiler wrote
// none.
class IchijiFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test name together keep tests that run at the same time out
        // of each other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("ichiji_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    int Compile(const std::string& source, std::string* messages = nullptr) {
        // The stream is a temporary that closes at the end of this statement, so the source is
        // fully on disk before the compiler opens it.
        std::ofstream(folder_ / "rules.src") << source;
        std::ostringstream out;
        const int result = ichiji_compiler::ichiji_compile_file(
            folder_ / "rules.src", folder_ / "ichij.dic", PropertyNames({}), out);
        if (messages) *messages = out.str();
        return result;
    }
    // Reads the output in binary mode, byte for byte. A file that does not exist reads as an empty
    // vector.
    std::vector<std::uint8_t> Output() {
        std::ifstream in(folder_ / "ichij.dic", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path folder_;
};

// The second comment is never closed, and the source still compiles: an open comment runs to the
// end of the file.
TEST_F(IchijiFile, ACommentOnlySourceWritesTheHeaderAlone) {
    ASSERT_EQ(Compile("/* nothing */\n\n   /* still nothing\n"), 0);
    const auto bytes = Output();
    // This must stop the test on failure, because the checks below read from fixed places in the
    // header.
    ASSERT_EQ(bytes.size(), 96u);
    // The text is read up to its NUL. Its 12 characters and the NUL lie within the first 16 bytes,
    // and the 80 bytes after them must all be zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "V1.2/4/32000");
    EXPECT_TRUE(
        std::all_of(bytes.begin() + 16, bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(IchijiFile, SectionsAndJoinedLinesReachTheReader) {
    ASSERT_EQ(Compile("@O1 if (*[sw=a]) then inc(1);\n#if (*[sw=b])\n then inc(2);\n@O2\n"
                      "if (*[sw=a]) then\n dec(1);\n@F if (S) then ABT;\n@O1 if (E) then NUL;\n"),
              0);
    je::IchijiDic dic;
    ASSERT_EQ(dic.LoadBytes(Output()), 0);
    EXPECT_EQ(dic.RuleCount(0), 3);  // the later @O1 rule joins its section
    EXPECT_EQ(dic.RuleCount(1), 1);
    EXPECT_EQ(dic.RuleCount(2), 1);
    Lattice words({{"a", "p"}, {"b", "q"}}, {{0, 1}, {1, 2}, {2, 3}});
    // Prepare is not called here, unlike in RunRule: ichiji_order_sentence is given the whole
    // dictionary and runs the pass itself.
    je::OrderingInterpreter interpreter(words.lattice, nullptr, {});
    interpreter.ichiji_order_sentence(dic);
    EXPECT_EQ(words.Score(0, 1), 0);  // inc(1) by the common rule, dec(1) by the final
    EXPECT_EQ(words.Score(1, 2), 0);  // one-word paths: no arcs
}

// Both kinds of failure return -1: a rule that does not parse, and a source with more rules than
// the file can hold, here 1001.
TEST_F(IchijiFile, FailuresWriteNothing) {
    std::string messages;
    EXPECT_EQ(Compile("if (*[pos=n/]) then NUL;\n", &messages), -1);
    EXPECT_NE(messages.find("yacc error"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "ichij.dic"));
    std::string many;
    for (int i = 0; i < 1001; ++i) many += "if (S) then NUL;\n#";
    // Compile replaces the message text on each call, so the search below sees the second run
    // alone.
    EXPECT_EQ(Compile(many, &messages), -1);
    EXPECT_NE(messages.find("rlhead overflow"), std::string::npos);
}

}  // namespace

namespace {

// Six items with the parts of speech n, p, v, n, a, p at indexes 0 to 5, and an empty end item at
// 6. Only item 1 has a sem feature, with the two values con and abs.
class Filtering : public ::testing::Test {
  protected:
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        for (const char* pos : {"n", "p", "v", "n", "a", "p"}) {
            je::FilterItem item;
            item.sw = std::string("w") + pos;
            item.pos = pos;
            items_.push_back(item);
        }
        prop_update(*area_, &items_[1].props, "sem", "con abs", kPropReplace);
        items_.emplace_back();  // the end of the items
    }
    // The result of a rule with `current` the current item, in a mode.
    int Run(const std::string& rule, int current, char mode = 'F') {
        interpreter_.SetItems(mode, items_);
        return interpreter_.ApplyRule(Body(rule), current);
    }
    std::unique_ptr<PropArea> area_;
    std::vector<je::FilterItem> items_;
    // Starts without a property area, since SetUp makes the area only after the members are built.
    // Each test therefore replaces the interpreter before its first Run.
    je::FilteringInterpreter interpreter_{nullptr, nullptr, nullptr, {}};
};

TEST_F(Filtering, ConditionsOnItems) {
    interpreter_ = je::FilteringInterpreter(area_.get(), nullptr, nullptr, {});
    struct Case {
        const char* condition;
        int current;
        int result;  // of "if (C) then NUL;": 0 holds, 1 fails
    };
    // Item references count from the current item (*), the first (s) or the last real one (e): s+2
    // is item 2 whatever the current item is. A reference outside the items fails, even against a
    // wildcard. The ^ test matches a whole value, so abs is found in item 1 but ab is not, and the
    // > test accepts its values in either order.
    const Case cases[] = {
        {"E", 5, 0},
        {"E", 4, 1},
        {"S", 0, 0},
        {"!S", 0, 1},
        {"O", 0, 1},
        {"*.pos=\"n\"", 0, 0},
        {"*+1.pos=\"p\"", 0, 0},
        {"*+9.pos=\"p\"", 0, 1},  // past the items
        {"*-1.pos=\"*\"", 0, 1},  // before the first
        {"e.pos=\"p\"", 0, 0},
        {"s+2.pos==\"v\"", 3, 0},
        {"*.sem!>\"con\"", 0, 0},  // the item lacks the feature
        {"*.sem=\"con\"", 0, 1},
        {"*+1.sem^\"abs\"", 0, 0},
        {"*+1.sem^\"ab\"", 0, 1},
        {"*+1.sem>\"abs con\"", 0, 0},
        {">*+3.pos=\"n\"", 1, 0},  // items 2 and 3 scanned
        {">*+1.pos=\"n\"", 1, 1},
        {">*.pos=\"n\"", 1, 1},    // nothing to scan
        {"<*-2.pos=\"n\"", 3, 1},  // items 2 and 1
    };
    for (const Case& c : cases) {
        const std::string rule = std::string("if (") + c.condition + ") then NUL;";
        EXPECT_EQ(Run(rule, c.current), c.result) << c.condition << " on " << c.current;
    }
}

TEST_F(Filtering, RegistersAndStops) {
    interpreter_ = je::FilteringInterpreter(area_.get(), nullptr, nullptr, {});
    EXPECT_EQ(Run("if (r1:>*+3.pos=\"n\") then NUL;", 2), 0);
    // The register keeps the index of the item that ended the scan. From item 2 the scan meets n
    // at item 3; the next rule passes items 3 and 4 and finds p at item 5.
    EXPECT_EQ(interpreter_.Register(1), 3);
    EXPECT_EQ(Run("if (r2:>*+3.pos=\"p\") then NUL;", 2), 0);
    EXPECT_EQ(interpreter_.Register(2), 5);
    // In mode A an abort has no effect: the rule returns 0 and no stop index is set. The same rule
    // in mode F returns 3 and stops at the current item.
    EXPECT_EQ(Run("if (*.pos=\"a\") then ABT;", 4, 'A'), 0);
    EXPECT_EQ(interpreter_.StopIndex(), -1);
    EXPECT_EQ(Run("if (*.pos=\"a\") then ABT;", 4, 'F'), 3);
    EXPECT_EQ(interpreter_.StopIndex(), 4);
    // The argument moves the stop away from the current item: 4 - 2 gives 2.
    EXPECT_EQ(Run("if (*.pos=\"a\") then ABT(*-2);", 4, 'F'), 3);
    EXPECT_EQ(interpreter_.StopIndex(), 2);
    EXPECT_EQ(Run("if (S) then WARN(*,3);", 0), 0);
    EXPECT_EQ(Run("if (S) then WARN(x,3);", 0), 4);
    // An assignment writes the feature of its item.
    EXPECT_EQ(Run("if (S) then *+1.pos=\"q\";", 0), 0);
    EXPECT_EQ(items_[1].pos, "q");
    // A value that is too long is not an error: the result is 0 and the feature keeps its old
    // content. An item out of range, as in the last rule of this test, gives 4.
    EXPECT_EQ(Run("if (S) then *+1.katsuyo=\"abcde\";", 0), 0);  // too long: kept
    EXPECT_EQ(items_[1].katsuyo, "");
    EXPECT_EQ(Run("if (S) then *+9.pos=\"q\";", 0), 4);
}

TEST_F(Filtering, ThePassStopsAtTheFirstAbort) {
    interpreter_ = je::FilteringInterpreter(area_.get(), nullptr, nullptr, {});
    std::ostringstream notes;
    ichiji_compiler::RuleFile file;
    for (const char* rule : {"if (*.pos=\"v\") then ABT;", "if (*.pos=\"a\") then ABT;"}) {
        RuleResult result;
        ASSERT_TRUE(ichiji_compiler::ichiji_compile_rule(rule, PropertyNames({}), result, notes));
        // Store is given the whole record with its length in front, not the shortened body that
        // ApplyRule takes.
        file.Store(je::ichiji::kCommonFiltering, result.code);
    }
    je::IchijiDic dic;
    ASSERT_EQ(dic.LoadBytes(file.Bytes()), 0);
    // The pass returns the index of the item it stopped at, here the v at 2 and not the a at 4. In
    // mode A the aborts do not count, and the result is -1.
    EXPECT_EQ(interpreter_.ichiji_filter_sentence('F', items_, dic), 2);
    EXPECT_EQ(interpreter_.ichiji_filter_sentence('A', items_, dic), -1);
}

}  // namespace

namespace {

TEST(OrderingPaths, ExtensionsBranchesAndLimits) {
    // The start leads to three words, each to the end.
    Lattice three({{"a", "p"}, {"b", "p"}, {"c", "p"}},
                  {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {2, 4}, {3, 4}});
    // From the start... every word one step after a word of depth 1 is the end,
    // so a target past the walk's depth fails and scores nothing.
    RunRule(three, "if (*+1[sw=*]) then inc(3);");
    for (int w = 1; w <= 3; ++w) EXPECT_EQ(three.Score(w, 4), 0);
    RunRule(three, "if (*-1[sw=*]) then inc(3);");  // depth 0: fails too
    for (int w = 1; w <= 3; ++w) EXPECT_EQ(three.Score(0, w), 0);
    // An or whose first branch fails sees the paths as they were.
    Lattice chain({{"a", "p"}, {"b", "q"}}, {{0, 1}, {1, 2}, {2, 3}});
    // The first branch looks for x after a and fails. The second must start again from the path
    // holding a alone; it adds b, and the arc 1 to 2 gets 0x22.
    RunRule(chain, "if (*[sw=a] & (*+1[sw=x] | *+1[sw=b])) then inc(2);");
    EXPECT_EQ(chain.Score(1, 2), 0x22);
}

TEST(OrderingPaths, ABankHoldsSixtyFourPaths) {
    // 0 -> 1..19 -> 20 -> 21..39 -> 40 (the end): 19 x 19 paths through 20.
    Lattice words({}, {});
    // The empty lists gave only a start and an end. The resize makes room for 41 words, of which 0
    // and 40 stay blank as the two ends.
    words.lattice.words.resize(41);
    for (int w = 1; w < 40; ++w) {
        words.lattice.words[static_cast<std::size_t>(w)].surface = w == 20 ? "m" : "x";
        words.lattice.words[static_cast<std::size_t>(w)].length = 1;
    }
    for (int w = 1; w <= 19; ++w) {
        words.lattice.Link(0, w);
        words.lattice.Link(w, 20);
        words.lattice.Link(20, 20 + w);
        words.lattice.Link(20 + w, 40);
    }
    // The first two conditions give 19 paths and the third would make 361. Since 64 = 3 x 19 + 7,
    // the kept paths use predecessors 1 to 3 with all 19 successors and predecessor 4 with seven.
    // All arcs out of 20 are therefore scored, but the arc from 19 is not.
    RunRule(words, "if (*[sw=m] & *-1[sw=x] & *+1[sw=x]) then inc(1);");
    // Paths are built predecessor first: the first 64 of 19 x 19 are kept.
    int scored = 0;
    for (int w = 21; w <= 39; ++w) scored += words.Score(20, w) != 0;
    EXPECT_EQ(scored, 19);
    EXPECT_NE(words.Score(1, 20), 0);
    EXPECT_NE(words.Score(4, 20), 0);
    EXPECT_EQ(words.Score(19, 20), 0);
}

TEST(OrderingPaths, MetaMarkersAreSkippedUnlessTurnedOff) {
    // a, a marker, b, c: two real words after a reach c, or b without skipping.
    const auto run = [](std::optional<std::string> metaSkip) {
        // The numbers are 1 a, 2 the marker, 3 b, 4 c and 5 the end.
        Lattice words({{"a", "p"}, {"\x01", "m"}, {"b", "q"}, {"c", "r"}},
                      {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
        // An unset META_SKIP leaves skipping on: two steps from a pass over the marker and b to c,
        // and the arc 3 to 4 gets 0x21. With off the marker counts as a step, the second step ends
        // on b, and the rule fails.
        RunRule(words, "if (*[sw=a] & *+2[sw=c]) then inc(1);",
                [=](std::string_view name) -> std::optional<std::string> {
                    if (name == "META_SKIP") return metaSkip;
                    return std::nullopt;
                });
        return words.Score(3, 4);
    };
    EXPECT_EQ(run(std::nullopt), 0x21);
    EXPECT_EQ(run("off"), 0);
}

}  // namespace

namespace {

TEST_F(Filtering, StructureActionsChangeTheCurrentItem) {
    interpreter_ = je::FilteringInterpreter(area_.get(), nullptr, nullptr, {});
    EXPECT_EQ(Run("if (*.pos=\"v\") then modf(*,(pos,\"vv\"));", 2), 0);
    EXPECT_EQ(items_[2].pos, "vv");
    // An unknown action name passes the compiler, as Body expects success, and is refused only
    // when the rule runs, with result 4.
    EXPECT_EQ(Run("if (S) then frob(*,(pos,\"x\"));", 0), 4);
}

}  // namespace
