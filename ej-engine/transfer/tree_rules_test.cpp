// The tree rules tried only where they can start (by the sentence's vocabulary, a start
// category, word or text, and the cheap tests of the first slot first, the category names
// compiled to sets) change a tree exactly as every rule walked over every node does.
#include "ej-engine/transfer/tree_rules.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/semantic_classes.h"
#include "ej-engine/transfer/transfer_test_support.h"
#include "ej-engine/transfer/tree_rule_matcher.h"
#include "ej-engine/transfer/vocabulary_set.h"

namespace ej {
namespace {

const TransferTables& EngineTables() {
    static const TransferTables tables = TransferTables::Load(
        std::string(ZT_BINARY_DIR) + "/share/ztpro/ej/Zentrovia E to J Transfer.ztr");
    return tables;
}

// Every rule in order, each walked over the whole tree with its category names compared
// and no start lists: the plain reading of the rules.
void ApplyEveryRule(JapaneseTreeNode& root, const TransferTables& tables,
                    const TransferOptions& options, bool fragment) {
    const auto rules = tables.Rules();
    const std::size_t end = TreeHasNumberCategory(root) ? rules.size() : tables.GeneralRuleCount();
    VocabularySet vocabulary;
    BuildVocabularySet(root, tables, vocabulary);
    for (std::size_t r = 0; r < end; ++r) {
        if (fragment && rules[r].slots.size() > 1) continue;
        if (!VocabularyAllows(rules[r], vocabulary) || !RuleOptionsHold(rules[r], options))
            continue;
        TreeRule rule = rules[r];
        for (TreeRuleSlot& slot : rule.slots)
            for (TreeRuleItem& item : slot.items) item.nameSets = {};
        rule.startWord.reset();
        rule.startHeadword.reset();
        rule.startText.reset();
        TreeRuleMatcher(root, rule, tables, vocabulary, options.showGlom)
            .MatchRule(CountJapaneseNodes(root));
    }
}

// What the rules may change of a node, for every node.
std::string Describe(const JapaneseTreeNode& root) {
    std::string out = FormatJapaneseTree(root);
    for (const JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        out += "\n" + std::to_string(node->marks);
        for (const std::string& slot : node->slotText) out += "|" + slot;
    }
    return out;
}

// Trees of program messages and documentation as the transfer gets them (the words'
// headwords, slot texts and tags kept; the parse's free parts left out).
const char* const kSentenceTrees[] = {
    // A rule asking for a headword ("corresponding") starts at it.
    R"t((S (VP (VT01 "クリックsu" :Vsu {click} [P1I0__000000000_________||]) (NP (ART "{ the }" :DET {the} [_SC||]) (N1 (ADJP (ADJ "対応" :NAno {corresponding} [00000000000_____________||])) (N1 (N "オブジェクト" :N {object} [SSSC1101110C00_|000000000000000|________________________]))))) (CRPERIOD "{ zxjCR }" :Punct {zxjCR})))t",
    R"t((S (VP (PREP "de" :PostP {by} [by|01111__________|]) (VP (VT01 "記録su" :Vsu {document} [C2_D11000010000_________||] $all))) (TITLE) (CRPERIOD "{ zxjCR }" :Punct {zxjCR})))t",
    R"t((S (NP (N1 (ADJP (ADJ "自動" :NAno {automatic} [00000000000_____________||])) (N1 (VT01 "インストールsu" :Vsu {install} [P1I0__000000000_________||] $human)))) (CRPERIOD "{ zxjCR }" :Punct {zxjCR})))t",
    R"t((S (NP (N1 (ADJP (ADJ "壊reta" :NAzero {broken} [00000000000_____________||])) (N1 (N "依存関係" :N {dependency} [SSSC1101110C00_|000000000000000|________________________] $state $place)))) (CRPERIOD "{ zxjCR }" :Punct {zxjCR})))t",
    R"t((S (NP (N1 (ADJP (ADJ "ベース" :NAno {base} [00000000000_____________||])) (N1 (N "システム" :N {system} [SSSC1101110C00_|000000000000000|________________________] $artifact $collection $substance)))) (CRPERIOD "{ zxjCR }" :Punct {zxjCR}) (TITLECASE)))t",
    R"t((S (NP (N1 (ADJP (ADJ "適切" :NAna {apt} [00000000000_____________||])) (N1 (N "行" :N {line} [SSSC1101110C00_|000000000000000|________________________] $collection $communication $shape)))) (COLON "：" :Colon {:}) (CRPERIOD "{ zxjCR }" :Punct {zxjCR})))t",
    R"t((S (NP (N1 (ADJP (ADJ "デフォルトno" :NAno {default} [00000000000_____________||])) (N1 (N "アップグレード" :N {upgrade} [SSSC1101110C00_|000000000000000|________________________] $natural_object $communication $cognition)))) (CRPERIOD "{ zxjCR }" :Punct {zxjCR}) (TITLECASE)))t",
    R"t((S (S0 (NP (ART "{ an }" :DET {an} [_SC||]) (N1 (N "エラー" :N {error} [SSSC1101110M00_|000000000000000|________________________] $act $attribute $cognition))) (Nom "ga") (VP (VI01 "発生su" :Vsu {occur} [C2_D__000011000_________||] $all)) (Tns (Past))) (CRPERIOD "{ zxjCR }" :Punct {zxjCR})))t",
    R"t((S (S0 (NP (N1 (N "ディスク" :N {disc} [SSSC1101110C00_|000000000000000|________________________] $artifact $shape))) (Nom "ga") (VP (VP (ADVP (ADV "正常ni" :ADV {successfully} [111100100000____________||])) (VP (VI01 "スキャンsu" :Vsu {scan} [C2_D__000000000_________||] $all))) (Not "nai" :ADVneg {not})))))t",
    R"t((S (S0 (NP (ART "{ a }" :DET {a} [_SC||]) (N1 (N "パッケージ" :N {package} [SSSC1101110C00_|000000000000000|________________________] $collection $artifact $communication))) (Nom "ga") (VP (VPI (TO "{ to }" :PostP {to}) (VP (VT01 "インストールsu" :Vsu {install} [P1I0__000000000_________||] $human))) (VP (VI01 "失敗su" :Vsu {fail} [C2_D__000001000_________||] $all))) (Tns (Past)))))t",
    R"t((S (NP (N1 (ADJP (ADVP (ADV "現在" :ADV {currently} [111100100000____________||])) (ADJP (ADJ "ナウ" :NAna {in} [00000000000_____________||]))) (N1 (N1 (ADJP (ADJ "壊reta" :NAzero {broken} [00000000000_____________||])) (N1 (N "ポリシー" :N {policy} [SSSC1101110C00_|000000000000000|________________________] $cognition $communication))) (N "状態" :N {state} [SSSC1101110C00_|000000000000000|________________________] $place $entity $collection)))) (CRPERIOD "{ zxjCR }" :Punct {zxjCR})))t",
};

enum class Variation { kNone, kWrapped, kCapitalised };

// The tree text with every node wrapped in a node of its category with flag 1 (so that
// ancestor chains climb over parents of their own category), or with every headword
// capitalised (as a title's words are, which the rules asking for a word in any case must
// still find).
std::string Varied(std::string_view text, Variation variation) {
    std::string out;
    char inside = 0;  // the closing mark of a text, headword or slot texts being read
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out += c;
        if (inside) {
            if (c == inside) inside = 0;
            continue;
        }
        if (c == '"') inside = '"';
        if (c == '[') inside = ']';
        if (c == '{') {
            inside = '}';
            if (variation == Variation::kCapitalised && i + 1 < text.size() && text[i + 1] >= 'a' &&
                text[i + 1] <= 'z')
                out += static_cast<char>(text[++i] - 'a' + 'A');
        }
        if (variation != Variation::kWrapped) continue;
        if (c == '(') {
            const std::string_view label = text.substr(i + 1, text.find_first_of(" )", i) - i - 1);
            out += std::string(label) + "' (";
        }
        if (c == ')') out += ')';
    }
    return out;
}

class TreeRuleStartsTest : public HandBuiltTreeTest {};

TEST_F(TreeRuleStartsTest, RulesTriedWhereTheyCanStartChangeTreesAsEveryRuleOverEveryNode) {
    TransferOptions plain;
    TransferOptions asked;
    asked.politeness = kPolitenessDa;
    asked.you = 1;
    asked.auxiliary.fill(2);
    asked.technical.fill(true);
    std::vector<std::string> trees;
    for (const char* text : kSentenceTrees)
        for (const Variation variation :
             {Variation::kNone, Variation::kWrapped, Variation::kCapitalised})
            trees.push_back(Varied(text, variation));
    for (const std::string& text : trees)
        for (const TransferOptions& options : {plain, asked})
            for (const bool fragment : {false, true}) {
                SCOPED_TRACE(text + (fragment ? " fragment" : "") +
                             (&options == &asked ? " options" : ""));
                const JapaneseNodePtr tried = Tree(text);
                const JapaneseNodePtr every = Tree(text);
                const std::string before = Describe(*tried);
                ApplyTreeRules(*tried, EngineTables(), options, fragment);
                ApplyEveryRule(*every, EngineTables(), options, fragment);
                EXPECT_EQ(Describe(*tried), Describe(*every));
                if (!fragment) {
                    EXPECT_NE(Describe(*tried), before);
                }
            }
}

// A rule holds when each option it asks for has the value it asks: politeness by its flags,
// the gates' options, every technical field it names.
TEST(RuleOptionsTest, ARuleHoldsWhenEveryOptionItAsksForHasItsValue) {
    namespace tl = transfer_layout;
    const auto rule = [](std::uint8_t flags, std::uint16_t gate0, std::uint32_t technical) {
        TreeRule made;
        made.flags = flags;
        made.gates[0] = gate0;
        made.technical = technical;
        return made;
    };
    TransferOptions da;
    da.politeness = kPolitenessDa;
    TransferOptions auxiliary;  // option 3 (the first gate word's bits 0x1 to 0x4) set to 2
    auxiliary.auxiliary[3 - tl::kFirstAuxiliaryOption] = 2;
    TransferOptions fields;
    fields.technical[0] = fields.technical[19] = true;
    const struct {
        const char* name;
        TreeRule rule;
        bool plain, da, auxiliary, fields;
    } cases[] = {
        {"asks nothing", rule(0, 0, 0), true, true, true, true},
        {"polite da", rule(tl::rule::kPoliteDa, 0, 0), false, true, false, false},
        {"option 3 is 2", rule(0, 0x2, 0), false, false, true, false},
        {"option 3 is 1", rule(0, 0x1, 0), false, false, false, false},
        {"field 0", rule(0, 0, 1u << 0), false, false, false, true},
        {"fields 0 and 19", rule(0, 0, 1u << 0 | 1u << 19), false, false, false, true},
        {"fields 0 and 5", rule(0, 0, 1u << 0 | 1u << 5), false, false, false, false},
        {"da and field 19", rule(tl::rule::kPoliteDa, 0, 1u << 19), false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RuleOptionsHold(c.rule, TransferOptions()), c.plain);
        EXPECT_EQ(RuleOptionsHold(c.rule, da), c.da);
        EXPECT_EQ(RuleOptionsHold(c.rule, auxiliary), c.auxiliary);
        EXPECT_EQ(RuleOptionsHold(c.rule, fields), c.fields);
    }
}

// The kept answers of the class cover are those of the labels' list, asked first or again,
// for every code and class, and for codes and classes out of the features' range.
TEST(SemanticClassCoverTest, KeptAnswersAreTheLabelsAnswers) {
    const SemanticClassCover cover;
    const int count = SemanticFeatureNameCount();
    std::vector<int> classes = {-1, 0, count, count + 1};
    for (int c = 1; c < count; ++c) classes.push_back(c);
    for (const int semanticClass : classes)
        for (int code = -1; code <= count + 1; ++code) {
            CaseSlot slot;
            slot.codes[0] = static_cast<std::int16_t>(code);
            const bool holds = SlotHoldsClass(slot, semanticClass);
            ASSERT_EQ(cover.SlotHoldsClass(slot, semanticClass), holds)
                << code << " " << semanticClass;
            ASSERT_EQ(cover.SlotHoldsClass(slot, semanticClass), holds)
                << code << " " << semanticClass;
        }
    // Several classes, one negated, over a slot of several codes.
    const int human = FindSemanticFeature("human");
    const int artifact = FindSemanticFeature("artifact");
    ASSERT_GT(human, 0);
    ASSERT_GT(artifact, 0);
    CaseSlot slot;
    slot.codes[0] = static_cast<std::int16_t>(human);
    slot.codes[1] = static_cast<std::int16_t>(artifact);
    for (const auto& [first, second] : {std::pair{human, -artifact}, std::pair{-human, artifact},
                                        std::pair{human, artifact}, std::pair{-human, -artifact}}) {
        CaseSlot wanted;
        wanted.codes[0] = static_cast<std::int16_t>(first);
        wanted.codes[1] = static_cast<std::int16_t>(second);
        EXPECT_EQ(cover.SlotClassesPass(slot, wanted), SlotClassesPass(slot, wanted));
    }
    EXPECT_FALSE(cover.SlotClassesPass(slot, CaseSlot{}));
}

// A category test or an ancestor chain made into category sets takes the categories
// whose names the pattern takes, and no others, the nameless ones too.
TEST(CategoryNameSetsTest, CompiledCategoryTestsTakeTheCategoriesTheirNamesDo) {
    CategoryNameSets sets;
    const auto compiled = [&](std::uint8_t kind, const char* text) {
        TreeRuleItem item;
        item.kind = kind;
        item.text = text;
        CompileCategoryTests(item, sets);
        return item;
    };
    const struct {
        const char* pattern;
        std::uint8_t kind;
        bool anyNamed;  // some named category is taken
    } cases[] = {{"N", 1, true},    {"VT*", 1, true},         {"*P", 1, true},     {"*", 1, true},
                 {"V*X", 1, true},  {"NOSUCHNAME", 1, false}, {"", 1, false},      {"NP", 12, true},
                 {"VP*", 12, true}, {"NP VP S*", 18, true},   {"  NP  ", 12, true}};
    const std::size_t named = static_cast<std::size_t>(GrammarSymbolCount());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const TreeRuleItem item = compiled(c.kind, c.pattern);
        ASSERT_FALSE(item.nameSets.empty());
        const std::span<const std::uint16_t> made = sets.Of(item.nameSets);
        std::vector<std::string_view> names;
        for (std::size_t at = 0, from = 0; c.kind != 1 && at <= std::string_view(c.pattern).size();
             ++at) {
            const std::string_view all(c.pattern);
            if (at == all.size() || all[at] == ' ') {
                if (at > from) names.push_back(all.substr(from, at - from));
                from = at + 1;
            }
        }
        if (c.kind == 1) names.push_back(c.pattern);
        ASSERT_EQ(made.size(), names.size());
        // Every named category, and some of the nameless ones above them.
        std::vector<std::uint32_t> categories = {std::uint32_t(named), 14999u, 15000u, 31880u};
        for (std::uint32_t category = 0; category < named; ++category)
            categories.push_back(category);
        const auto takes = [&](std::string_view pattern, std::string_view name) {
            if (c.kind == 1) return RuleStringMatches(pattern, name);
            return pattern.ends_with('*') ? name.starts_with(pattern.substr(0, pattern.size() - 1))
                                          : name == pattern;
        };
        bool anyNamed = false;
        for (std::size_t n = 0; n < names.size(); ++n)
            for (const std::uint32_t category : categories) {
                const bool taken = takes(names[n], CategoryName(category));
                ASSERT_EQ(sets.Has(made[n], category), taken) << category;
                anyNamed = anyNamed || (taken && category < named);
            }
        EXPECT_EQ(anyNamed, c.anyNamed);
    }
    // One set for each pattern however often it is asked for.
    const auto setsOf = [&](const TreeRuleItem& item) {
        const std::span<const std::uint16_t> made = sets.Of(item.nameSets);
        return std::vector<std::uint16_t>(made.begin(), made.end());
    };
    EXPECT_EQ(setsOf(compiled(1, "VT*")), setsOf(compiled(12, "VT*")));
    EXPECT_EQ(setsOf(compiled(1, "N")), setsOf(compiled(18, "N")));
    // Actions keep their names.
    TreeRuleItem action = compiled(1, "N");
    action.action = true;
    CompileCategoryTests(action, sets);
    EXPECT_TRUE(action.nameSets.empty());
}

}  // namespace
}  // namespace ej
