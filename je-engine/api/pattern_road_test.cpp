#include "je-engine/api/pattern_road.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "je-engine/api/engine_library_fixture.h"
#include "je-engine/transfer/transfer_test_support.h"
#include "platform/win32/codepage.h"

namespace je::testing {
namespace {

class PatternRoad : public EngineLibrary {
  protected:
    // Starts the engine with the system patterns or with no pattern dictionary.
    int Start(bool patterns) {
        je::JecustomContent settings;
        settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                             {"DICT_TECH", "mirodel", 2, 0, false, {}},
                             {"DICT_PTN", patterns ? "jepattern" : "_Null_", 2, 0, false, {}}};
        std::ofstream(home_.Dir("data") + "/jecustom.dic", std::ios::binary)
            << je::write_jecustom(settings);
        return Initialize(0);
    }
    // The sentence's English and whether a pattern gave it.
    std::pair<std::string, int> Translate(const std::string& utf8) {
        const std::string euc = WideToMultiByte(51932, Utf8ToUtf16(utf8), InvalidText::Strict);
        if (call<int(const char*)>("jemt_trans", euc.c_str()) != 0) return {"(no text)", -1};
        trans_result_record record{};
        int count = -1;
        if (call<int(int, trans_result_record*, int, int*)>("jemt_exc_trans_v2", 0, &record, 1,
                                                            &count) != 0)
            return {"(failed)", -1};
        return {record.targetText, record.patternHit};
    }
};

// Each golden sentence takes its English from a system pattern.
TEST_F(PatternRoad, TheGoldensTakeThePatternsEnglish) {
    ASSERT_EQ(Start(true), 0);
    std::ifstream in(std::string(ZT_SOURCE_DIR) + "/je-engine/api/goldens/patterns.txt");
    ASSERT_TRUE(in);
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const auto [english, byPattern] = Translate(line.substr(0, tab));
        EXPECT_EQ(english, line.substr(tab + 1)) << line;
        EXPECT_EQ(byPattern, 1) << line;
        ++cases;
    }
    EXPECT_GE(cases, 5);
}

// A sentence whose pattern the road cannot put into English keeps the
// translation it has without patterns: a request or an inability whose noun
// has no verb, a phrase without its clause or its noun, a passive the road
// does not cover.
TEST_F(PatternRoad, AnUnshapedPatternLeavesTheComposedTranslation) {
    const char* const sentences[] = {"再起動をしてください。", "会議ができません。", "会議について",
                                     "彼は管理者によって選ばれた。", "最大セグメント長による"};
    std::vector<std::string> without;
    ASSERT_EQ(Start(false), 0);
    for (const char* sentence : sentences) without.push_back(Translate(sentence).first);
    ASSERT_EQ(call<int()>("jemt_terminate"), 0);
    ASSERT_EQ(Start(true), 0);
    for (std::size_t i = 0; i < std::size(sentences); ++i) {
        const auto [english, byPattern] = Translate(sentences[i]);
        EXPECT_EQ(english, without[i]) << sentences[i];
        EXPECT_EQ(byPattern, 0) << sentences[i];
    }
}

}  // namespace
}  // namespace je::testing

namespace je {
namespace {

// A target tree as the pattern transfer leaves it: the pattern's root with
// its English ("PtnRoot" and the pattern's category, each literal's word
// marked "ptn") and the variable's word.
struct PatternTarget {
    transfer_test::TreeFixture f;
    int Word(int parent, const std::string& label, const std::string& tw, int swnum = 0) {
        const int n = parent < 0 ? f.Top("", "v", swnum) : f.Child(parent, label, "", "n", swnum);
        f.State().Work(n).tw = tw;
        return n;
    }
    bool Shape(bool prepared = true) {
        return pattern_road_target(f.Area(), f.State().tree.work, source,
                                   [prepared] { return prepared; });
    }
    TreeTables source;
};

// A postpositional pattern under a verb: its noun hangs from the verb by
// "pp" and takes the pattern's words as its preposition, a definite article
// unless a determiner stands; not under a top that is neither a verb nor a
// noun (a verb's node with a noun's English), nor when the grammar's checks
// refuse the clause.
TEST(PatternRoadTarget, APostpositionalPatternBecomesItsNounsPreposition) {
    for (const char* head : {"talk\tv", "description\tn"}) {
        for (const bool prepared : {true, false}) {
            PatternTarget t;
            const int verb = t.Word(-1, "", head);
            const int root = t.Word(verb, "arg", "PtnRoot\tpp\n");
            t.Word(root, "pat1", "about\tptn");
            const int noun = t.Word(root, "pat2", "meeting\tn");
            const bool shaped = t.Shape(prepared);
            EXPECT_EQ(shaped, prepared && head[0] == 't') << head << prepared;
            if (!shaped) continue;
            EXPECT_EQ(t.f.Arcs(verb), "pp:" + std::to_string(noun));
            EXPECT_EQ(t.f.PropOf(noun, "prep"), "about");
            EXPECT_EQ(t.f.PropOf(noun, "art"), "the");
        }
    }
}

// A postpositional pattern under a noun (定率法による減価償却費): its noun
// hangs from the head noun by "pp", the element word after it under the noun
// by "prep" with the pattern's words; the の after a phrase goes. While the
// grammar's checks run they see neither the noun's compound and determiner
// nor the preposition's English; after them the compound keeps its side.
// A heading says no article, nor a noun with a determiner. A head with a
// compound after it, or a noun without its element word after it, has no
// such shape.
TEST(PatternRoadTarget, APhraseUnderANounBecomesThePrepositionalPhraseOfTheNoun) {
    const struct {
        const char* name;
        bool heading, determiner, element, compoundHead, shaped;
        const char* article;
    } cases[] = {{"heading", true, false, true, false, true, "none"},
                 {"argument", false, false, true, false, true, "the"},
                 {"with a determiner", false, true, true, false, true, "none"},
                 {"no element word", true, false, false, false, false, ""},
                 {"compound head", true, false, true, true, false, ""}};
    for (const auto& c : cases) {
        PatternTarget t;
        const int head = t.f.Top("", "n", 5);
        t.f.State().Work(head).tw = "depreciation\tn";
        const int element =
            t.f.Node("\xA4\xCB\xA4\xE8\xA4\xEB", "\xA5\xD1\xCD\xD7", c.element ? 3 : 4);
        const int root = t.Word(head, "arg", "PtnRoot\tpp\n");
        const int literal = t.Word(root, "pat1", "by\tptn");
        t.f.State().Work(literal).sw = "by";
        const int noun = t.Word(root, "pat2", "fixed rate\tn", 1);
        const int partner = t.f.Child(noun, "comp", "", "n", 2);
        const int determiner = c.determiner ? t.f.Child(noun, "det", "", "n") : -1;
        t.f.Child(head, "attach", "\xA4\xCE", "n", 4);
        if (c.compoundHead) t.f.Child(head, "parr", "", "n", 6);
        std::string seen;
        const bool shaped = pattern_road_target(t.f.Area(), t.f.State().tree.work, t.source, [&] {
            seen = t.f.Arcs(noun) + "|" + t.f.State().Work(literal).sw;
            if (c.heading) t.f.Prop(head, "skind", "title");
            return true;
        });
        ASSERT_EQ(shaped, c.shaped) << c.name;
        if (!shaped) continue;
        EXPECT_EQ(seen, c.determiner ? "- -|" : "-|") << c.name;
        EXPECT_EQ(t.f.State().Work(literal).sw, "by") << c.name;
        EXPECT_EQ(t.f.Arcs(head), "pp:" + std::to_string(noun) + " -") << c.name;
        const std::string determinerArc =
            c.determiner ? " det:" + std::to_string(determiner) : std::string();
        EXPECT_EQ(t.f.Arcs(noun), "parr:" + std::to_string(partner) + determinerArc +
                                      " prep:" + std::to_string(element))
            << c.name;
        EXPECT_EQ(t.f.State().Work(element).tw, "by\tprep") << c.name;
        EXPECT_EQ(t.f.PropOf(noun, "art"), c.article) << c.name;
        EXPECT_EQ(t.f.PropOf(noun, "prep"), "none") << c.name;
    }
}

// A verb pattern that is its clause: the variable's word becomes the top with
// the verb among its source word's target words, the modal's values, and what
// the pattern's root held beside it; a pattern with a word that is no modal,
// or a noun without a verb, has no such shape.
TEST(PatternRoadTarget, AnInabilityBecomesTheVerbOfItsNounWithItsModal) {
    const struct {
        const char* modal;
        const char* sourceWords;
        bool shaped;
        const char* tense;
    } cases[] = {{"cannot", "connection\tn\nconnect\tv", true, "none"},
                 {"could not", "connection\tn\nconnect\tv", true, "past"},
                 {"do", "connection\tn\nconnect\tv", false, ""},
                 {"cannot", "meeting\tn", false, ""}};
    for (const auto& c : cases) {
        PatternTarget t;
        const int root = t.Word(-1, "", "PtnRoot\tvp\n");
        t.f.State().tree.work.tnode[std::size_t(root)].top = 1;
        t.Word(root, "pat1", std::string(c.modal) + "\tptn");
        const int verb = t.Word(root, "pat2", "connection\tv,", 3);
        const int mark = t.Word(root, "punct", "");
        t.source.count = 1;
        t.source.nodeftr[0].swnum = 3;
        t.source.nodeftr[0].tw = c.sourceWords;
        ASSERT_EQ(t.Shape(), c.shaped) << c.modal << c.sourceWords;
        if (!c.shaped) continue;
        const TreeTables& tree = t.f.State().tree.work;
        EXPECT_EQ(tree.tnode[std::size_t(verb)].top, 1);
        EXPECT_EQ(tree.tnode[std::size_t(root)].top, 0);
        EXPECT_EQ(t.f.State().Work(verb).tw, "connect\tv");
        EXPECT_EQ(t.f.Arcs(verb), "punct:" + std::to_string(mark));
        EXPECT_EQ(t.f.PropOf(verb, "mdl"), "can");
        EXPECT_EQ(t.f.PropOf(verb, "neg"), "not");
        EXPECT_EQ(t.f.PropOf(verb, "tns"), c.tense);
    }
}

// A request ("please do" and the noun) is the imperative of the noun's verb
// with please, the pattern's words gone with its root; "please" before
// another word, or after a modal, is no request.
TEST(PatternRoadTarget, ARequestBecomesThePoliteImperativeOfItsNounsVerb) {
    const struct {
        const char* first;
        const char* second;
        bool shaped;
    } cases[] = {{"please", "do", true}, {"please", "make", false}, {"cannot", "do", false}};
    for (const auto& c : cases) {
        PatternTarget t;
        const int root = t.Word(-1, "", "PtnRoot\tvp\n");
        t.f.State().tree.work.tnode[std::size_t(root)].top = 1;
        const int light = t.Word(root, "pat1", std::string(c.second) + "\tptn");
        t.Word(light, "pseq", std::string(c.first) + "\tptn");
        const int verb = t.Word(root, "pat2", "check\tn", 3);
        t.source.count = 1;
        t.source.nodeftr[0].swnum = 3;
        t.source.nodeftr[0].tw = "confirmation\tn\ncheck\tv";
        ASSERT_EQ(t.Shape(), c.shaped) << c.first << ' ' << c.second;
        if (!c.shaped) continue;
        EXPECT_EQ(t.f.State().Work(verb).tw, "check\tv");
        EXPECT_EQ(t.f.State().tree.work.tnode[std::size_t(verb)].top, 1);
        EXPECT_EQ(t.f.PropOf(verb, "mod"), "imp");
        EXPECT_EQ(t.f.PropOf(verb, "pol"), "y");
        EXPECT_EQ(t.f.PropOf(verb, "mdl"), "none");
        EXPECT_EQ(t.f.Arcs(light), "-");
        EXPECT_EQ(t.f.Arcs(root), "- -");
    }
}

// A verbal noun after の (ファイルの読み取り) is the verb and the noun
// before it its object, which keeps its own target words.
TEST(PatternRoadTarget, AVerbalNounAfterNoTakesTheNounBeforeItAsItsObject) {
    PatternTarget t;
    const int root = t.Word(-1, "", "PtnRoot\tvp\n");
    t.f.State().tree.work.tnode[std::size_t(root)].top = 1;
    t.Word(root, "pat1", "could not\tptn");
    const int noun = t.Word(root, "pat2", "file\tv,", 1);
    t.Word(noun, "attach", "", 2);
    const int action = t.Word(noun, "no", "reading\tn", 3);
    t.source.count = 2;
    t.source.tnode[1].feature = 1;
    t.source.nodeftr[0].swnum = 1;
    t.source.nodeftr[0].tw = "file\tn";
    t.source.nodeftr[1].swnum = 3;
    t.source.nodeftr[1].tw = "reading\tn\nread\tv";
    ASSERT_TRUE(t.Shape());
    EXPECT_EQ(t.f.State().tree.work.tnode[std::size_t(action)].top, 1);
    EXPECT_EQ(t.f.State().Work(action).tw, "read\tv");
    EXPECT_EQ(t.f.Arcs(action), "obj:" + std::to_string(noun));
    EXPECT_EQ(t.f.State().Work(noun).tw, "file\tn");
    EXPECT_EQ(t.f.Arcs(noun), "- -");
    EXPECT_EQ(t.f.PropOf(action, "tns"), "past");
}

}  // namespace
}  // namespace je
