#include "je-engine/patterns/pattern_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/patterns/pattern_dictionary.h"
#include "je-engine/transfer/transfer_passes.h"
#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

using testing::Euc;

// The tree the structure gives an applied pattern: a dummy root, each literal
// under it by its place counted from the end (the head first, carrying the
// pattern's identity), and a variable's word under the literal after it.
struct PatternTree {
    transfer_test::TreeFixture fixture;
    int root = -1;
    int head = -1;
};

void BuildPatternTree(PatternTree& tree, const SavedPattern& pattern,
                      const std::vector<std::pair<std::string, std::string>>& variables) {
    transfer_test::TreeFixture& f = tree.fixture;
    tree.root = f.Top("", "ptn");
    int literal = -1;
    int place = 1;
    std::size_t variable = 0;
    for (auto e = pattern.elements.rbegin(); e != pattern.elements.rend(); ++e) {
        if (e->kind == 'V') {
            ASSERT_GE(literal, 0);
            ASSERT_LT(variable, variables.size());
            f.Child(literal, "psc1", Euc(variables[variable].first), variables[variable].second);
            ++variable;
            continue;
        }
        literal = f.Child(tree.root, "pas" + std::to_string(place++), e->text, "pel");
        if (!e->head) continue;
        f.State().Work(literal).dicnum =
            static_cast<std::uint32_t>(kPatternElementInfo + pattern.id);
        f.Prop(literal, "ptnhd", "y");
        tree.head = literal;
    }
}

// The words of a tree as the target tree gives them to generation: each
// node's target word (its surface when it has none) and its children.
std::string TreeText(const TreeTables& tree, int node, int depth = 0) {
    const NodeFeatures& f = tree.nodeftr[tree.tnode[static_cast<std::size_t>(node)].feature];
    std::string text = f.tw.empty() ? f.sw : f.tw.substr(0, f.tw.find('\t'));
    const Xnode& x = tree.tnode[static_cast<std::size_t>(node)];
    std::string children;
    for (int k = 0; k < arcpno && x.arcf[static_cast<std::size_t>(k)] != kNoNode && depth < 8;
         ++k) {
        if (x.arcf[static_cast<std::size_t>(k)] == kDeletedArc) continue;
        if (!children.empty()) children += ' ';
        children += std::string(tree.LabelName(x.arcf[static_cast<std::size_t>(k)])) + ":" +
                    TreeText(tree, x.nodep[static_cast<std::size_t>(k)], depth + 1);
    }
    return children.empty() ? text : text + "(" + children + ")";
}

SavedPattern Saved(const std::string& headword, const std::string& mp, const std::string& tp,
                   const std::string& mpcnst = "2.pos=n") {
    SavedPattern pattern;
    pattern.headword = Euc(headword);
    pattern.id = 7;
    pattern.cat = "pp";
    EXPECT_TRUE(ptn_parse_match(Euc(mp), pattern.elements));
    EXPECT_TRUE(ptn_parse_target(tp, pattern.targets));
    pattern.mpcnst = Euc(mpcnst);
    return pattern;
}

std::string Transferred(PatternTree& tree, const PatternMatchTables& tables) {
    TransferState& state = tree.fixture.State();
    state.services.patternRules = ptn_head_rules(tables);
    const TreeTables source = state.tree.work;
    TreeTables target;
    PatternTransferPass pass;
    const int result =
        pattern_transfer(state, pass, source, target, 0, 0, kTextConditions, 2, nullptr, {});
    if (result != 0) return "failed " + std::to_string(result);
    return TreeText(target, tree.root);
}

SavedPattern FromEntry(const PatternEntry& entry) {
    SavedPattern pattern;
    pattern.headword = entry.midashi;
    pattern.id = entry.id;
    pattern.cat = entry.cat;
    EXPECT_TRUE(ptn_parse_match(entry.mp, pattern.elements)) << entry.mp;
    EXPECT_TRUE(ptn_parse_target(entry.tp, pattern.targets)) << entry.tp;
    pattern.mpcnst = entry.mpcnst;
    pattern.tpcnst = entry.tpcnst;
    return pattern;
}

// The system patterns the build installs: the English of each replaces the
// words it matched, the target words standing where the literals were and
// the variable's word keeping its place.
TEST(PatternTransfer, SystemPatternsCarryTheirTargetWords) {
    PatternDicImage image(
        testing::read_all(std::filesystem::path(ZT_BINARY_DIR) / "share/ztpro/je/jepattern.jpd"));
    const struct {
        const char* headword;
        const char* variable;
        const char* english;
    } cases[] = {
        {"について", "会議", "PtnRoot(pat1:about pat2:会議)"},
        {"に関して", "仕様", "PtnRoot(pat1:concerning pat2:仕様)"},
        {"により", "管理者", "PtnRoot(pat1:by pat2:管理者)"},
        {"によって", "設定", "PtnRoot(pat1:by pat2:設定)"},
        {"のために", "安全", "PtnRoot(pat1:for pat2:安全)"},
        {"してください", "確認", "PtnRoot(pat1:do(pseq:please) pat2:確認)"},
        {"できません", "接続", "PtnRoot(pat1:cannot pat2:接続)"},
    };
    for (const auto& c : cases) {
        // The headword's pattern whose example starts with the case's word.
        const auto entries = ptn_search_full(image.Directory(), image, Euc(c.headword), 100);
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const PatternEntry& e) {
            return e.src.starts_with(Euc(c.variable));
        });
        ASSERT_NE(entry, entries.end()) << c.headword;
        PatternMatchTables tables;
        tables.saved.push_back(FromEntry(*entry));
        PatternTree tree;
        BuildPatternTree(tree, tables.saved[0], {{c.variable, "n"}});
        EXPECT_EQ(Transferred(tree, tables), Euc(c.english)) << c.headword;
    }
}

// The rule is the pattern's own: a pattern the sentence did not save, or a
// surface constraint the word breaks, leaves the tree to the word's rules.
TEST(PatternTransfer, OnlyTheSavedPatternWithItsConstraintsApplies) {
    PatternMatchTables tables;
    tables.saved.push_back(Saved("について", "2\x01について",
                                 "c3:about\x01"
                                 "2"));
    {
        PatternTree tree;
        BuildPatternTree(tree, tables.saved[0], {{"会議", "n"}});
        tree.fixture.State().Work(tree.head).dicnum = kPatternElementInfo + 8;
        EXPECT_EQ(Transferred(tree, tables), Euc("(pas1:について(psc1:会議))"));
    }
    tables.saved[0].mpcnst = Euc("2.sw=\"仕様\"");
    {
        PatternTree tree;
        BuildPatternTree(tree, tables.saved[0], {{"会議", "n"}});
        EXPECT_EQ(Transferred(tree, tables), Euc("(pas1:について(psc1:会議))"));
    }
    {
        PatternTree tree;
        BuildPatternTree(tree, tables.saved[0], {{"仕様", "n"}});
        EXPECT_EQ(Transferred(tree, tables), Euc("PtnRoot(pat1:about pat2:仕様)"));
    }
    // A pattern whose texts would overrun the transfer's buffers is refused.
    SavedPattern wide = tables.saved[0];
    wide.targets.assign(19, TargetElement{'C', std::string(39, 'x'), 3});
    TransferRule rule;
    PatternMatchTables wideTables;
    wideTables.saved.push_back(wide);
    EXPECT_EQ(ptn_transfer_rule(wideTables, wide.headword, wide.id, rule), -1);
}

// A bank loaded from the structure keeps no dictionary numbers: only a head
// word of the selected match's pattern gets its identity back, so that
// ptn_head_rules finds that pattern and no other word takes a rule.
TEST(PatternTransfer, TheSelectedMatchsHeadWordTakesItsPatternsIdentity) {
    PatternMatchTables tables;
    tables.saved.push_back(Saved("について", "2\x01について",
                                 "c3:about\x01"
                                 "2"));
    tables.saved.push_back(Saved("により", "2\x01により",
                                 "c3:by\x01"
                                 "2"));
    tables.saved[1].id = 9;
    tables.items.resize(2);
    tables.items[1].pattern = 1;
    transfer_test::TreeFixture f;
    const int root = f.Top("", "ptn");
    const int head = f.Child(root, "pas1", Euc("により"), "pel");
    const int unmarked = f.Child(root, "pas2", Euc("により"), "pel");
    const int other = f.Child(root, "pas3", Euc("について"), "pel");
    f.Prop(head, "ptnhd", "y");
    f.Prop(other, "ptnhd", "y");
    TreeTables& bank = f.State().tree.work;
    const auto dicnum = [&](int node) { return f.State().Work(node).dicnum; };
    ptn_bank_head_ids(tables, f.Area(), bank);
    EXPECT_EQ(dicnum(head), 0u) << "no match selected";
    tables.selected = 1;
    ptn_bank_head_ids(tables, f.Area(), bank);
    EXPECT_EQ(dicnum(head), static_cast<std::uint32_t>(kPatternElementInfo + 9));
    EXPECT_EQ(dicnum(unmarked), 0u);
    EXPECT_EQ(dicnum(other), 0u);
    ASSERT_EQ(ptn_head_rules(tables)(f.State().Work(head)).size(), 1u);
    tables.selected = 2;  // past the items
    EXPECT_NO_FATAL_FAILURE(ptn_bank_head_ids(tables, f.Area(), bank));
}

}  // namespace
}  // namespace je
