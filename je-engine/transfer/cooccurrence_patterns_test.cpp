#include "je-engine/transfer/cooccurrence_patterns.h"

#include <gtest/gtest.h>

#include <sstream>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/transfer/transfer_passes.h"
#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

using testing::Euc;

std::string Elements(const std::vector<KyokiElement>& list) {
    std::string text;
    for (const KyokiElement& e : list) {
        if (e.name == "(" || e.name == ")") {
            text += e.name;
            continue;
        }
        if (!text.empty() && text.back() != '(') text += ' ';
        if (e.mark != ' ') text += e.mark;
        if (e.kind == 'o') text += '~';
        text += e.name == " " ? e.number : e.name + e.number;
    }
    return text;
}

std::string Conditions(const KyokiPattern& pattern) {
    std::string text;
    for (const KyokiCondition& c : pattern.conditions)
        text += (text.empty() ? "" : " ") + c.element + ":" + c.text;
    for (const KyokiItem& i : pattern.items) text += " (" + i.first + i.mark + i.second + ")";
    return text;
}

// The dictionaries' answers: every English word has the information "I",
// "break" is irregular.
KyokiPatternServices Services(bool rescue = false) {
    KyokiPatternServices services;
    services.twInfo = [](std::string_view word, std::string_view) {
        return word == "break" ? std::string("1") : std::string("I");
    };
    services.irregular = [](std::string_view verb) -> std::optional<std::string> {
        if (verb == "break") return std::string("broken");
        return std::nullopt;
    };
    services.rescue = rescue;
    return services;
}

struct Expected {
    std::string source, target, conditions, action;
};

void ExpectPatterns(const std::string& type, const std::string& rule, bool rescue,
                    const std::vector<Expected>& expected) {
    GeneratedPatternStore store;
    const std::string text = type + ":" + Euc(rule);
    std::size_t at = 0;
    ASSERT_EQ(kyoki_rule_generate(text, at, store, Services(rescue)),
              static_cast<int>(expected.size()))
        << rule;
    EXPECT_EQ(at, text.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        const KyokiPattern p = store.kyoki_pattern_load(static_cast<int>(n));
        EXPECT_EQ(Elements(p.source), Euc(expected[n].source)) << rule << " #" << n;
        EXPECT_EQ(Elements(p.target), Euc(expected[n].target)) << rule << " #" << n;
        EXPECT_EQ(Conditions(p), Euc(expected[n].conditions)) << rule << " #" << n;
        EXPECT_EQ(p.action, Euc(expected[n].action)) << rule << " #" << n;
        TransferRule transfer;
        EXPECT_EQ(kyoki_transfer_rule(p, transfer), 0) << rule << " #" << n;
    }
}

TEST(CooccurrencePatterns, VerbRules) {
    const struct {
        const char* rule;
        std::vector<Expected> patterns;
    } cases[] = {
        // No clauses: the verb's target word alone.
        {"押す(5)=press", {{"1", "1", "", "modf(1;(TW;(press\tv,I\x02k\n)));"}}},
        // Partners by particle, the English noun of a clause.
        {"かける(1)=make;電話(を)=call(O)",
         {{"1(wo2)", "1(obj2)", "2:2.sw=\"電話\"",
           "modf(1;(TW;(make\tv,I\x02k\n)));modf(2;(TW;(call\tn,I\x02k\n)));"}}},
        {"保存する(s)=save;ファイル|データ(を)=(O);ディスク(に)=(to)",
         {{"1(wo2 ni3)", "1(obj2 tto3)", "2:2.sw<(ファイル;データ) 3:3.sw=\"ディスク\"",
           "modf(1;(TW;(save\tv,I\x02k\n)));"}}},
        // で gives alternatives as its case name; "*" nouns no condition.
        {"書く(5)=write;*(で)",
         {{"1(~inst|loc|de2)", "1(by2)", "", "modf(1;(TW;(write\tv,I\x02k\n)));"}}},
        // A preposition of several words stands as an adverb over the noun.
        {"置く(5)=put;机(に)=(in front of)",
         {{"1(ni2)", "1(adv12(np2))", "2:2.sw=\"机\"",
           "modf(1;(TW;(put\tv,I\x02k\n)));setf(12;(TW;(in front of\tpre\x02k\n)));"}}},
        // "null": matched, not generated.
        {"かける(1)=put on;眼鏡(を)=(null)",
         {{"1(wo2(!*29))", "1", "2:2.sw=\"眼鏡\" (2<1)", "modf(1;(TW;(put on\tv,I\x02k\n)));"}}},
        // "be" and the participle; a passive flag adds the voice once.
        {"壊す(5)=break(P);私(に)=(by)[passive]",
         {{"1(ni3)", "1(desc2 by3)", "3:3.sw=\"私\"",
           "modf(1;(TW;(be\tv\x02k\n)));setf(2;(TW;(broken\tadj\x02k\n)));"
           "setf(1;(defvoi;\"pass\"));"}}},
        // A verb and particle joined.
        {"起きる(1)=get up(A)", {{"1", "1", "", "modf(1;(TW;(get\tv,I\x01+up\x02k\n)));"}}},
        // Causative: two orders of が and を, the causative kept.
        {"書かせる(5)=make write;手紙(を)=(O)",
         {{"0(josi1(ga2 !wo3) ?ga4)", "1(?subj4 obj2)", "0:0.sw=\"せ*\" 2:2.sw=\"手紙\" (0*1)",
           "modf(1;(TW;(make write\tv,I\x02k\n)));scpp(1;0);"},
          {"0(josi1(wo2 !ga3) ?ga4)", "1(?subj4 obj2)", "0:0.sw=\"せ*\" 2:2.sw=\"手紙\" (0*1)",
           "modf(1;(TW;(make write\tv,I\x02k\n)));scpp(1;0);"}}},
        {"食べさせる(1)=feed;犬(に)=(O)",
         {{"0(ni5 josi1(ga2 !wo3) ?ga4)", "1(obj5 ?subj4 obj2)",
           "0:0.sw=\"させ*\" 5:5.sw=\"犬\" (0>1)", "modf(1;(TW;(feed\tv,I\x02k\n)));scpp(1;0);"},
          {"0(ni5 josi1(wo2 !ga3) ?ga4)", "1(obj5 ?subj4 obj2)",
           "0:0.sw=\"させ*\" 5:5.sw=\"犬\" (0>1)", "modf(1;(TW;(feed\tv,I\x02k\n)));scpp(1;0);"}}},
    };
    for (const auto& c : cases) ExpectPatterns("verb", c.rule, false, c.patterns);
}

TEST(CooccurrencePatterns, NounFunctionAndConnectiveRules) {
    const std::string about = "modf(1;(TW;(about\tpre\x02k\n)));";
    ExpectPatterns("meishi_kinou_yogen", "について = about(P); *=; {する(s)|話す(5)|書く(5)}",
                   false, {{"0(kkaku1(nil2))", "0(adv1(np2))", "0:0.sw<(する;話;書)", about}});
    // A placement letter; the noun with its English; the rescue pattern.
    ExpectPatterns("meishi_kinou_yogen", "に対して = against(B); 政府=government; {反対する(s)}",
                   true,
                   {{"0(kkaku1(nil2))", "0(adv1(np2))", "2:2.sw=\"政府\" 0:0.sw=\"反対\"",
                     "modf(1;(TW;(against\tpre\x02k\n)));setf(1;(adposi;\"eI\"));"
                     "modf(2;(TW;(government\tn,I\x02k\n)));"},
                    {"1", "1", "", "modf(1;(TW;(against\tpre\x02k\n)));setf(1;(adposi;\"eI\"));"}});
    // A causative first part: three orders, the causative element kept.
    const std::string as = "modf(1;(TW;(as\tpre\x02k\n)));";
    const std::string sw = "0:0.sw<(せ*;させ*) 3:3.sw=\"使わせる\" 2:2.sw=\"使\" (0*2)";
    ExpectPatterns(
        "meishi_kinou_yogen", "として = as; 使わせる(5); {使う(5)}", false,
        {{"0(josi2(kkaku1(nil3) ga4 !wo5) ?ga6)", "2(adv1(np3) obj4 ?subj6)", sw,
          as + "scpp(2;0);"},
         {"0(josi2(kkaku1(nil3) wo4 !ga5) ?ga6)", "2(adv1(np3) obj4 ?subj6)", sw,
          as + "scpp(2;0);"},
         {"0(josi2(kkaku1(nil3) ?ga4 ?wo5))", "2(adv1(np3) ?subj4 ?obj5)", sw, as + "scpp(2;0);"}});
    // Connectives: the form the clause before takes, its partners under it.
    ExpectPatterns("bun_setsuzoku",
                   "ために = in order to(TOINF); {する(s)|使う(5)=(TOINF);本(を)}; {行く(5)}",
                   false,
                   {{"0(juzok1(jzks2(wo3)))", "0(juzok1(jzks2(obj3)))",
                     "3:3.sw=\"本\" 2:2.sw<(する;使) 0:0.sw=\"行\"",
                     "modf(1;(TW;(in order to\tcjs\x02k\n)));setf(2;(defsuf;\"to\"));"}});
    ExpectPatterns("bun_setsuzoku", "と = that; {言う(5)=(CLS)}; {思う(5)=think}", false,
                   {{"0(juzok1(jzks2))", "0(juzok1(jzks2))", "2:2.sw=\"言\" 0:0.sw=\"思\"",
                     "modf(1;(TW;(that\tcjs\x02k\n)));setf(2;(defsuf;\"that\")(el;\"th\"));"
                     "modf(0;(TW;(think\tv,I\x02k\n)));"}});
}

TEST(CooccurrencePatterns, RuleLinesTypesAndBounds) {
    // Two lines: the first rule's patterns come first; an unknown type gives none.
    const std::string text = "verb:" + Euc("開く(5)=open;ファイル(を)=(O)") + "\nnoun_phrase:x\n" +
                             "verb:" + Euc("開く(5)=open up");
    const std::vector<TransferRule> rules = kyoki_rules_to_transfer(text, Services());
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_NE(rules[0].action.find("open\t"), std::string::npos);
    EXPECT_NE(rules[1].action.find("open up\t"), std::string::npos);
    GeneratedPatternStore store;
    std::size_t at = 0;
    const std::string unknown = "noun_phrase:x";
    EXPECT_EQ(kyoki_rule_generate(unknown, at, store), 0);

    // More partners than the store holds: the pattern is refused, not cut.
    std::string many = "verb:" + Euc("置く(5)=put");
    for (int i = 0; i < 250; ++i) many += ";" + Euc("机(に)");
    at = 0;
    EXPECT_EQ(kyoki_rule_generate(many, at, store), 0);
    EXPECT_EQ(store.Count(), 0);
    // A pattern too long for the transfer's tables gives no rule.
    std::string wide = "verb:" + Euc("置く(5)=put");
    for (int i = 0; i < 40; ++i) wide += ";" + Euc("机(に)");
    EXPECT_TRUE(kyoki_rules_to_transfer(wide).empty());

    // Rule texts cut anywhere (a damaged or half-typed rule) are read to
    // their end without running past it.
    for (const char* rule :
         {"かける(1)=put on(A);眼鏡|めがね(を)=glasses(in front of)[passive];*(で)",
          "として = as(B); {使わせる(5)=tool(x)}; {使う(5)=use(P);本(を)=(null)}",
          "ために = in order to(TOINF); {する(s)=(CLS);本(を)}; {行く(5)=go(A)}"}) {
        const std::string full = Euc(rule);
        for (const char* type : {"verb:", "meishi_kinou_yogen:", "bun_setsuzoku:"})
            for (std::size_t cut = 0; cut <= full.size(); ++cut) {
                const std::string line = type + full.substr(0, cut);
                std::size_t read = 0;
                kyoki_rule_generate(line, read, store, Services(true));
                EXPECT_EQ(read, line.size());
            }
    }

    // Groups of a generated pattern: found one level down, removed whole.
    GeneratedPatternStore causative;
    at = 0;
    ASSERT_EQ(
        kyoki_rule_generate("verb:" + Euc("書かせる(5)=make write;本(で)=(null)"), at, causative),
        2);
    KyokiPattern p = causative.kyoki_pattern_load(0);
    EXPECT_EQ(Elements(p.source), Euc("0(~inst|loc|de5(!*29) josi1(ga2 !wo3) ?ga4)"));
    EXPECT_EQ(pattern_group_has(p.source, "1", "ga"), 1);
    EXPECT_EQ(pattern_group_has(p.source, "0", "ga"), 1);  // ga4 under the root
    EXPECT_EQ(pattern_group_has(p.source, "0", "wo"), 0);  // wo3 is a level deeper
    EXPECT_EQ(pattern_group_has(p.source, "2", "wo"), 0);  // no group under ga2
    std::vector<KyokiElement> list = p.source;
    pattern_elements_remove(list, "josi,inst|loc|de", {"0", "1", "2"});
    EXPECT_EQ(Elements(list), Euc("0(~inst|loc|de5(!*29) josi1(ga2 !wo3) ?ga4)"));
    pattern_elements_remove(list, "josi,inst|loc|de", {"0", "1", "2", "3", "29"});
    EXPECT_EQ(Elements(list), Euc("0(?ga4)"));

    EXPECT_EQ(first_free_sequence_record({1, 1, 0, 1}), 2u);
    EXPECT_EQ(first_free_sequence_record({1, 1}), 2u);
}

// A co-occurrence word of the lattice: the identity bit, its rule's number
// in the low byte.
constexpr std::uint32_t kLatticeWord = 0x10000000;

// The words' co-occurrence patterns in the lexical pass: the first that fits
// gives the English. Where none fits, a word the analysis put into the
// lattice for its rule stops the pass; any other word keeps its own rules.
TEST(CooccurrencePatterns, LexicalPassAppliesTheFirstPatternThatFits) {
    auto run = [](const std::string& label, const std::string& noun, std::uint32_t identity,
                  int& stop) {
        transfer_test::TreeFixture f;
        const int verb = f.Top(Euc("開く"), "v", 1);
        f.State().Work(verb).dicnum = identity;
        f.Child(verb, label, Euc(noun), "n", 2);
        TransferState& state = f.State();
        const std::string rules = "verb:" + Euc("開く(5)=open;ファイル|フォルダ(を)=(O)") +
                                  "\nverb:" + Euc("開く(5)=hold;会議(を)=(O)");
        // The earlier stages may have named the object by its case.
        KyokiPatternServices services = Services();
        services.caseOfParticle = [](std::string_view, std::string_view,
                                     std::string_view particle) {
            return particle == Euc("を") ? std::string("wo|obj") : std::string();
        };
        state.services.cooccurrenceRules = [&](const NodeFeatures& word) {
            return word.pos == "v" ? kyoki_rules_to_transfer(rules, services)
                                   : std::vector<TransferRule>{};
        };
        const TreeTables source = state.tree.work;
        TreeTables target;
        PatternTransferPass pass;
        const int result =
            pattern_transfer(state, pass, source, target, 0, 0, kTextConditions, 2, nullptr, {});
        stop = pass.cooccurrenceStop;
        if (result != 0) return std::string("failed");
        const Xnode& x = target.tnode[static_cast<std::size_t>(verb)];
        const NodeFeatures& v = target.nodeftr[x.feature];
        return v.tw.substr(0, v.tw.find('\t')) + "(" + std::string(target.LabelName(x.arcf[0])) +
               ")";
    };
    const struct {
        const char* label;
        const char* noun;
        std::uint32_t identity;
        const char* english;
        int stop;
    } cases[] = {
        {"wo", "フォルダ", 0, "open(obj)", -1},
        {"wo", "会議", 0, "hold(obj)", -1},
        {"obj", "ファイル", 0, "open(obj)", -1},
        {"wo", "猫", 0, "(wo)", -1},
        {"wo", "会議", kLatticeWord | 1, "hold(obj)", -1},
        {"wo", "猫", kLatticeWord | 1, "failed", 1},
    };
    for (const auto& c : cases) {
        int stop = 0;
        EXPECT_EQ(run(c.label, c.noun, c.identity, stop), c.english) << c.noun << c.identity;
        EXPECT_EQ(stop, c.stop) << c.noun << c.identity;
    }
}

}  // namespace
}  // namespace je

namespace je {
namespace {

// The default rules the build installs, opened as the engine opens them.
int OpenInstalledRules(CooccurrenceAccess& access) {
    return access.kyoki_dic_open_file(
        "jekyoki", [](const std::string&) -> std::optional<std::string> {
            return std::string(ZT_BINARY_DIR) + "/share/ztpro/je/jekyoki.jkd";
        });
}

std::string TreeText(const TreeTables& tree, int node, int depth = 0) {
    const NodeFeatures& f = tree.nodeftr[tree.tnode[static_cast<std::size_t>(node)].feature];
    std::string text = f.tw.empty() ? f.sw : f.tw.substr(0, f.tw.find('\t'));
    const Xnode& x = tree.tnode[static_cast<std::size_t>(node)];
    std::string children;
    for (std::size_t k = 0; k < arcpno && x.arcf[k] != kNoNode && depth < 8; ++k) {
        if (x.arcf[k] == kDeletedArc) continue;
        if (!children.empty()) children += ' ';
        children +=
            std::string(tree.LabelName(x.arcf[k])) + ":" + TreeText(tree, x.nodep[k], depth + 1);
    }
    return children.empty() ? text : text + "(" + children + ")";
}

// The dictionary forms a conjugated verb's rules may be filed under, from
// its surface with the endings it carries and its class, longest stem first.
TEST(CooccurrencePatterns, DictionaryFormsOfAConjugatedVerb) {
    const struct {
        const char* surface;
        const char* klass;
        std::vector<std::string> forms;
    } cases[] = {
        {"押し", "5s", {"押す"}},
        {"押します", "5s", {"押す"}},
        {"押さない", "5s", {"押す"}},
        {"開いて", "5k", {"開く"}},
        {"泳が", "5g", {"泳ぐ"}},
        {"待っ", "5t", {"待つ"}},
        {"死ん", "5n", {"死ぬ"}},
        {"呼べ", "5b", {"呼ぶ"}},
        {"読も", "5m", {"読む"}},
        {"取りました", "5r", {"取る"}},
        {"使わ", "5w", {"使う"}},
        {"下げ", "1", {"下げる"}},
        {"下げない", "1", {"下げないる", "下げる"}},
        {"見ない", "1", {"見ないる", "見る"}},
        {"下げる", "1", {}},
        {"押す", "5s", {}},
        {"押し", "5k", {}},
        {"し", "5s", {}},
        {"来", "kk", {}},
        {"保存", "s", {}},
        {"押し", "", {}},
        {"愛し", "s", {"愛する"}},
        {"反転しない", "ss", {"反転する"}},
        {"来ない", "k", {"来る"}},
        {"こない", "kk", {"くる"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& form : c.forms) expected.push_back(Euc(form));
        EXPECT_EQ(kyoki_dictionary_forms(Euc(c.surface), c.klass), expected)
            << c.surface << " " << c.klass;
    }
}

// The default rules the build installs, through the engine's dictionary
// access: sentences with a co-occurrence word get its rule's rendering.
TEST(CooccurrencePatterns, InstalledRulesGiveTheirRenderings) {
    std::ostringstream errors;
    CooccurrenceAccess access(2, errors);
    ASSERT_EQ(OpenInstalledRules(access), 0);
    const struct {
        const char* head;
        const char* pos;
        std::vector<std::pair<std::string, std::string>> children;  // label, word
        const char* english;
        bool property = true;  // the part of speech as ktpos, else as the node's own
        bool passive = false;  // the verb marked passive (voi "pass")
        bool polite = false;   // marked polite (pol "y"), as ます makes it
    } cases[] = {
        {"開く", "五か", {{"wo", "ファイル"}}, "open(obj:ファイル)"},
        {"押す", "五さ", {{"wo", "ボタン"}}, "press(obj:ボタン)"},
        // A conjugated verb finds the rules of its dictionary form.
        {"押し", "五さ", {{"wo", "キー"}}, "press(obj:キー)"},
        {"開い", "五か", {{"wo", "フォルダ"}}, "open(obj:フォルダ)"},
        {"取っ", "五ら", {{"wo", "写真"}}, "take(obj:picture)"},
        {"下げ", "下一", {{"wo", "レイヤー"}}, "lower(obj:レイヤー)"},
        {"下げます", "下一", {{"wo", "ノード"}}, "lower(obj:ノード)", false},
        {"開いて", "五か", {{"wo", "ページ"}}, "open(obj:ページ)", false},
        // Its ending is not of the class given: no rules.
        {"押し", "五か", {{"wo", "ボタン"}}, "押し(wo:ボタン)"},
        {"保存する", "さ変", {{"wo", "文書"}, {"ni", "フォルダ"}}, "save(obj:文書 tto:フォルダ)"},
        {"接続する", "さ変", {{"ni", "サーバ"}}, "connect(tto:サーバ)"},
        // A passive's subject is what the active verb takes in を.
        {"固定", "両名", {{"ga", "縦横比"}}, "lock(subj:縦横比)", false, true},
        {"下げ", "下一", {{"ga", "ノード"}}, "lower(subj:ノード)", true, true},
        {"取ら", "五ら", {{"ga", "写真"}}, "take(subj:picture)", true, true},
        {"保存",
         "両名",
         {{"ga", "文書"}, {"ni", "フォルダ"}},
         "save(subj:文書 tto:フォルダ)",
         false,
         true},
        {"固定", "両名", {{"ga", "縦横比"}}, "固定(ga:縦横比)", false},
        {"固定", "両名", {{"wo", "縦横比"}}, "固定(wo:縦横比)", false, true},
        // A verb's stem the analysis took for a noun (取ります) finds its
        // verb's rules by its ending; without one it is a noun.
        {"取り", "名", {{"wo", "写真"}}, "take(obj:picture)", false, false, true},
        {"取り", "名", {{"wo", "写真"}}, "取り(wo:写真)", false},
    };
    for (const auto& c : cases) {
        transfer_test::TreeFixture f;
        const int verb = f.Top(Euc(c.head), c.property ? "v" : Euc(c.pos), 1);
        if (c.property) f.Prop(verb, "ktpos", Euc(c.pos).c_str());
        if (c.passive) f.Prop(verb, "voi", "pass");
        if (c.polite) f.Prop(verb, "pol", "y");
        int number = 2;
        for (const auto& [label, word] : c.children) f.Child(verb, label, Euc(word), "n", number++);
        TransferState& state = f.State();
        state.services.cooccurrenceRules = kyoki_rule_service(access, f.Area(), Services());
        const TreeTables source = state.tree.work;
        TreeTables target;
        PatternTransferPass pass;
        ASSERT_EQ(
            pattern_transfer(state, pass, source, target, 0, 0, kTextConditions, 2, nullptr, {}), 0)
            << c.head;
        EXPECT_EQ(TreeText(target, verb), Euc(c.english)) << c.head;
    }
    // A function-word expression: its preposition over the noun it follows.
    transfer_test::TreeFixture f;
    const int verb = f.Top(Euc("話"), "v", 3);
    const int about = f.Child(verb, "kkaku", Euc("について"), "p", 2);
    f.Child(about, "nil", Euc("会議"), "n", 1);
    TransferState& state = f.State();
    state.services.cooccurrenceRules = kyoki_rule_service(access, f.Area(), Services());
    const TreeTables source = state.tree.work;
    TreeTables target;
    PatternTransferPass pass;
    ASSERT_EQ(pattern_transfer(state, pass, source, target, 0, 0, kTextConditions, 2, nullptr, {}),
              0);
    EXPECT_EQ(TreeText(target, verb), Euc("話(adv:about(np:会議))"));
}

// A co-occurrence word of the lattice takes the one rule its identity
// numbers (かける: 1 make a call, 2 put on glasses), not every rule of its
// headword; a number the dictionary no longer has leaves the word its own.
TEST(CooccurrencePatterns, LatticeWordTakesTheRuleItNumbers) {
    std::ostringstream errors;
    CooccurrenceAccess access(2, errors);
    ASSERT_EQ(OpenInstalledRules(access), 0);
    const struct {
        std::uint32_t identity;
        const char* partner;
        const char* english;
    } cases[] = {
        {0, "電話", "make(obj:call)"},
        {0, "眼鏡", "put on(obj:眼鏡)"},
        {kLatticeWord | 1, "電話", "make(obj:call)"},
        {kLatticeWord | 2, "眼鏡", "put on(obj:眼鏡)"},
        // Rule 2 does not fit a call, though rule 1 would.
        {kLatticeWord | 2, "電話", "stopped"},
        {kLatticeWord | 9, "電話", "かける(wo:電話)"},
    };
    for (const auto& c : cases) {
        transfer_test::TreeFixture f;
        const int verb = f.Top(Euc("かける"), "v", 1);
        f.State().Work(verb).dicnum = c.identity;
        f.Child(verb, "wo", Euc(c.partner), "n", 2);
        TransferState& state = f.State();
        state.services.cooccurrenceRules = kyoki_rule_service(access, f.Area(), Services());
        const TreeTables source = state.tree.work;
        TreeTables target;
        PatternTransferPass pass;
        const int result =
            pattern_transfer(state, pass, source, target, 0, 0, kTextConditions, 2, nullptr, {});
        EXPECT_EQ(result == 0 ? TreeText(target, verb) : std::string("stopped"), Euc(c.english))
            << c.identity << c.partner;
    }
}

}  // namespace
}  // namespace je
