#include <gtest/gtest.h>

#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/lexical/engine_diagnostics.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/conversion_codes.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "ej-engine/transfer/number_words.h"
#include "ej-engine/transfer/slot_search.h"
#include "ej-engine/transfer/text_patterns.h"
#include "ej-engine/transfer/transfer_test_support.h"
#include "ej-engine/transfer/tree_rule_matcher.h"
#include "ej-engine/transfer/tree_rules.h"
#include "ej-engine/transfer/tree_test_sentence.h"

namespace ej {
namespace {

class TransferTest : public HandBuiltTreeTest {
  protected:
    std::string Transferred(std::string_view text, const TransferOptions& options = {},
                            bool fragment = false) {
        const JapaneseNodePtr tree = Tree(text);
        ApplyTreeRules(*tree, TestTables(), options, fragment);
        return FormatJapaneseTree(*tree);
    }
};

TEST_F(TransferTest, TreeTextRoundTripsAndSplitKeepsTheWordBelow) {
    const char* text = "(S0 (NP' \"本\" :N) (VP+ (VT01 \"yom-\" :VCm)))";
    const JapaneseNodePtr tree = Tree(text);
    EXPECT_EQ(FormatJapaneseTree(*tree), text);
    JapaneseTreeNode& np = *tree->firstChild;
    SplitJapaneseNode(np, MakeInsertedNode(RequiredCategory("Acc")), false);
    EXPECT_EQ(FormatJapaneseTree(*tree),
              "(S0 (NP' (NP' \"本\" :N) (Acc+)) (VP+ (VT01 \"yom-\" :VCm)))");
    EXPECT_THROW(Tree("(S0 (NOSUCHCATEGORY))"), MalformedTreeText);
    EXPECT_THROW(Tree("(S0 (NP)"), MalformedTreeText);
}

TEST_F(TransferTest, CategoryClassesByListAndByName) {
    const auto category = [](std::string_view name) { return RequiredCategory(name); };
    EXPECT_TRUE(CategoryInClass(14, category("VT03")));  // by the two-digit rule
    EXPECT_TRUE(CategoryInClass(19, category("VI05")));
    EXPECT_TRUE(CategoryInClass(37, category("AUXNP")));  // any AUX... name
    EXPECT_TRUE(CategoryInClass(6, category("BE")));
    EXPECT_FALSE(CategoryInClass(6, 15001));  // grouping nodes are in no class
    EXPECT_FALSE(CategoryInClass(12, category("N"), true, true));
    EXPECT_EQ(BroadWordClassOf(category("N")), 27);
    EXPECT_EQ(BroadWordClassOf(category("VT04")), 28);
    EXPECT_EQ(BroadWordClassOf(category("ADJ02")), 29);
    EXPECT_TRUE(CategoryFitsPOSSetting(129, 14998));
    EXPECT_FALSE(CategoryFitsPOSSetting(129, 14999));
    EXPECT_TRUE(CategoryFitsPOSSetting(5, category("AUX")));
    EXPECT_FALSE(CategoryFitsPOSSetting(7, category("N")));
}

// A slot text against a list of words: a "?" in a word takes any one
// character, so that one word covers the verb codes that differ only in the
// complements their verbs take; the lengths must still agree.
TEST_F(TransferTest, SlotTextWordsTakeAnyCharacterForAQuestionMark) {
    const JapaneseNodePtr tree = Tree("(VT01 \"hirak-\" :VCk)");
    const TreeRule rule;
    VocabularySet vocabulary;
    TreeRuleMatcher matcher(*tree, rule, TestTables(), vocabulary, false);
    TreeRuleItem item;
    item.kind = 2;
    item.operand = 1;
    const struct {
        const char* pattern;
        const char* slot;
        bool matches;
    } cases[] = {
        {"C2_D110000????__________ by", "C2_D1100001100__________", true},
        {"C2_D110000????__________ by", "C2_D110000______________", true},
        {"C2_D110000????__________ by", "by", true},
        {"C2_D110000????__________ by", "C2_D100000______________", false},
        {"C2_D110000????__________ by", "C2_D1100001100", false},
        {"-C2_D110000????__________", "C2_D1100000000__________", false},
        {"-C2_D110000????__________", "P1I0__00000000__________", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.slot);
        item.text = c.pattern;
        tree->slotText[0] = c.slot;
        EXPECT_EQ(matcher.TestCondition(*tree, item), c.matches);
    }
}

// A rule that inserts a node it matches again (as a damaged table may say)
// stops after a few applications for each node the tree had, instead of
// growing the tree for ever.
TEST_F(TransferTest, ARuleThatMatchesWhatItInsertsEnds) {
    const JapaneseNodePtr tree = Tree("(NP (N \"hon\" :N))");
    TreeRule rule;
    TreeRuleItem isNoun;
    isNoun.kind = 1;
    isNoun.text = "N";
    TreeRuleItem insertNoun = isNoun;
    insertNoun.action = true;
    insertNoun.itemFlags = transfer_layout::item::kInsertAfter;
    insertNoun.resolved = RequiredCategory("N");
    rule.slots.push_back({0, 0, {isNoun, insertNoun}});
    VocabularySet vocabulary;
    EXPECT_TRUE(TreeRuleMatcher(*tree, rule, TestTables(), vocabulary, false)
                    .MatchRule(CountJapaneseNodes(*tree)));
    const std::size_t nodes = CountJapaneseNodes(*tree);
    EXPECT_GT(nodes, 2u);
    EXPECT_LT(nodes, 200u);
}

// A walk given the nodes of its rule's start category goes from one to the
// next of them and, once the rule has changed the tree, on over every node:
// it ends as the walk over the whole tree does.
TEST_F(TransferTest, AWalkOverTheStartNodesEndsAsTheWholeWalk) {
    const auto item = [](std::uint8_t kind, const char* text, bool action = false) {
        TreeRuleItem made;
        made.kind = kind;
        made.text = text;
        made.action = action;
        return made;
    };
    TreeRuleItem insertNoun = item(1, "N", true);
    insertNoun.itemFlags = transfer_layout::item::kInsertAfter;
    insertNoun.resolved = RequiredCategory("N");
    const struct {
        const char* name;
        std::vector<TreeRuleItem> items;
        const char* tree;
    } cases[] = {
        {"only later nodes match",
         {item(1, "N"), item(13, "inu"), item(13, "neko", true)},
         "(NP (N \"hon\" :N) (VP (N \"inu\" :N)) (N \"inu\" :N))"},
        {"what it inserts is visited", {item(1, "N"), insertNoun}, "(NP (ADV) (N \"hon\" :N))"},
        {"no node matches", {item(1, "N"), item(13, "tori")}, "(NP (N \"hon\" :N))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TreeRule rule;
        rule.startCategory = "N";
        rule.startCategoryCode = RequiredCategory("N");
        rule.slots.push_back({0, 0, c.items});
        const JapaneseNodePtr whole = Tree(c.tree);
        const JapaneseNodePtr started = Tree(c.tree);
        std::vector<JapaneseTreeNode*> starts;
        for (JapaneseTreeNode* node = started.get(); node;
             node = NextInPreOrder(node, started.get()))
            if (node->category == rule.startCategoryCode) starts.push_back(node);
        VocabularySet vocabulary;
        const bool wholeApplied = TreeRuleMatcher(*whole, rule, TestTables(), vocabulary, false)
                                      .MatchRule(CountJapaneseNodes(*whole));
        const bool startedApplied = TreeRuleMatcher(*started, rule, TestTables(), vocabulary, false)
                                        .MatchRule(CountJapaneseNodes(*started), starts);
        EXPECT_EQ(startedApplied, wholeApplied);
        EXPECT_EQ(FormatJapaneseTree(*started), FormatJapaneseTree(*whole));
    }
}

// A search of any number of slots (a rule has up to 17) keeps each capture
// until it is cleared, and has none past its last slot.
TEST_F(TransferTest, CapturesHoldForAnyNumberOfSlots) {
    struct Search : SlotSearch {
        using SlotSearch::SlotSearch;
        std::size_t count = 0;
        std::size_t SlotCount() const override { return count; }
        std::uint8_t SkipMode(std::size_t) const override { return 0; }
        std::uint8_t AnchorMode(std::size_t) const override { return 0; }
        bool TestSlot(JapaneseTreeNode&, std::size_t) override { return false; }
        using SlotSearch::ClearCaptures;
        using SlotSearch::SetCapture;
    };
    const JapaneseNodePtr tree = Tree("(NP (N \"hon\" :N))");
    JapaneseTreeNode* const nodes[] = {tree.get(), tree->firstChild.get()};
    const auto expected = [&](std::size_t slot) { return slot % 3 ? nullptr : nodes[slot % 2]; };
    Search search(*tree);
    for (const std::size_t count : {3, 17, 12, 5}) {
        SCOPED_TRACE(count);
        search.count = count;
        for (std::size_t slot = 0; slot <= count; ++slot)
            if (expected(slot)) search.SetCapture(slot, expected(slot));
        for (std::size_t slot = 0; slot < count; ++slot)
            EXPECT_EQ(search.Capture(slot), expected(slot)) << slot;
        EXPECT_EQ(search.Capture(count), nullptr);
        search.ClearCaptures();
        for (std::size_t slot = 0; slot < count; ++slot) EXPECT_EQ(search.Capture(slot), nullptr);
    }
}

// A same-word test wants the word the earlier slot captured, in any case
// ("Page by page"), not a word of the same category; the later slot of a
// rule looks back at a capture the search has only just made.
TEST(SameWordTest, ASlotWantsTheWordOfAnEarlierSlot) {
    const auto condition = [](std::uint8_t kind, const char* text, std::uint32_t operand = 0) {
        TreeRuleItem item;
        item.kind = kind;
        item.text = text;
        item.operand = operand;
        return item;
    };
    TreeRuleItem mark = condition(13, "onaji");
    mark.action = true;
    TreeRule rule;
    rule.slots.push_back({0, 0, {condition(1, "N")}});
    rule.slots.push_back(
        {transfer_layout::slot::kLater, 0, {condition(1, "N"), condition(29, "", 1), mark}});
    const struct {
        const char* first;
        const char* second;
        const char* headword;
        bool matches;
    } cases[] = {{"page", "page", "", true},
                 {"page", "Page", "", true},
                 {"page", "pages", "page", true},
                 {"page", "line", "", false},
                 {"*", "*", "", false}};  // a symbol is no word
    // The same with the headwords kept for the tree, as the rules of a sentence share them.
    for (const auto& c : cases)
        for (const bool kept : {false, true}) {
            SCOPED_TRACE(std::string(c.second) + (kept ? " kept" : ""));
            testing::TreeTestSentence sentence({{c.first, "N", "S", "peeji"},
                                                {"by", "PREP", "", "de", "PostP"},
                                                {c.second, "N", "S", "peeji", "N", 1, c.headword},
                                                {"barks", "VI01", "S", "hoeru", "VCr"}});
            JapaneseTreeNode& root = sentence.Build();
            VocabularySet vocabulary;
            RelatedHeadwords related;
            const bool applied = TreeRuleMatcher(root, rule, TestTables(), vocabulary, false,
                                                 kept ? &related : nullptr)
                                     .MatchRule(CountJapaneseNodes(root));
            EXPECT_EQ(applied, c.matches) << FormatJapaneseTree(root);
            if (c.matches) {
                EXPECT_EQ(*sentence.WordNode(2)->jtext, "onaji");
            }
        }
}

// A headword ending names an inflection: a verb read as its own base form
// ("bring", "sing") does not end in "-ing" however it is spelt, while a verb
// read as an -ing form and a noun of that spelling do.
TEST(HeadwordEndingTest, AVerbsBaseFormCarriesNoInflection) {
    TreeRuleItem ending;
    ending.kind = 14;
    ending.text = "*ing";
    const struct {
        const char* word;
        const char* category;
        const char* features;
        bool matches;
    } cases[] = {{"bring", "VT01", "P1I0__000000000_________", false},
                 {"sing", "VI01", "P1I0__000000000_________", false},
                 {"frobbing", "VT01", "0_G__10000______________", true},
                 {"string", "N", "S", true},
                 {"open", "VT01", "P1I0__000000000_________", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        testing::TreeTestSentence sentence(
            {{c.word, c.category, c.features, "motaras", "VCs"}, {"books", "N", "P", "hon"}});
        JapaneseTreeNode& root = sentence.Build();
        JapaneseTreeNode* word = const_cast<JapaneseTreeNode*>(sentence.WordNode(0));
        ASSERT_NE(word, nullptr) << FormatJapaneseTree(root);
        const TreeRule rule;
        VocabularySet vocabulary;
        TreeRuleMatcher matcher(root, rule, TestTables(), vocabulary, false);
        EXPECT_EQ(matcher.TestCondition(*word, ending), c.matches) << FormatJapaneseTree(root);
    }
}

TEST(TextPatternTest, WholeTextWildcardMatch) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"*", "", true},           {"?", "", false},
        {"k*de", "kyoude", true},  {"x*de", "kyoude", false},
        {"*de", "kyoudes", false}, {"\\*a", "*a", true},
        {"?a*", "baba", true},     {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"a\\", "a\\", true},      {"*?c", "abc", true},
        {"*b?", "abcbd", true},    {"*b?", "abcb", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchTextPattern(c.pattern, c.text), c.matches) << c.pattern << " " << c.text;
    }
    // A Shift-JIS character is one character: "?" takes both of its bytes.
    EXPECT_TRUE(MatchTextPattern("?", TreeTextFromUtf8("本")));
    EXPECT_EQ(RewriteTextByPattern("*de", "\\1ni", "kyoude"), "kyouni");
    EXPECT_EQ(RewriteTextByPattern("?*", "\\2\\1\\9", "abc"), "bca9");
    EXPECT_EQ(RewriteTextByPattern("*x", "\\1", "abc"), "abc");
}

// The match alone and the match that rewrites agree on every pattern of up
// to four elements and every text of up to four characters, one of them a
// two-byte character; and the quick test refuses no text the match takes.
TEST(TextPatternTest, MatchAgreesWithTheRewritingMatch) {
    const std::string kanji = TreeTextFromUtf8("本");
    const std::vector<std::string> patternUnits = {"a", "b", "*", "?", "\\", kanji};
    const std::vector<std::string> textUnits = {"a", "b", "*", "\\", kanji};
    const auto all = [](const std::vector<std::string>& units, std::size_t most) {
        std::vector<std::string> texts = {""};
        for (std::size_t from = 0; from < texts.size(); ++from) {
            if (texts[from].size() >= most) continue;
            for (const std::string& unit : units) texts.push_back(texts[from] + unit);
        }
        return texts;
    };
    const std::vector<std::string> texts = all(textUnits, 4);
    for (const std::string& pattern : all(patternUnits, 4)) {
        for (const std::string& text : texts) {
            // The template is no text of the list: the text comes back as it is without a match.
            const bool rewritten = RewriteTextByPattern(pattern, "#", text) == "#";
            ASSERT_EQ(MatchTextPattern(pattern, text), rewritten) << pattern << " / " << text;
            if (rewritten) {
                ASSERT_TRUE(TextPatternMayMatch(pattern, text)) << pattern << " / " << text;
            }
        }
    }
}

// The quick test refuses a text without the literal beginning or ending of the pattern, and
// looks no further.
TEST(TextPatternTest, QuickTestRefusesTextsWithoutTheLiteralEnds) {
    const struct {
        const char* pattern;
        const char* text;
        bool mayMatch;
    } cases[] = {
        {"*su", "sitesu", true},  {"*su", "sitesi", false}, {"k*de", "kyoude", true},
        {"k*de", "youde", false}, {"k*de", "kyoud", false}, {"abc", "abc", true},
        {"abc", "abcd", false},   {"?a*", "xb", true},      {"\\*a", "*a", true},
        {"*", "", true},          {"a?c", "abd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextPatternMayMatch(c.pattern, c.text), c.mayMatch) << c.pattern << " " << c.text;
}

TEST_F(TransferTest, RulesChangeWordsInsertParticlesAndRemoveMarks) {
    EXPECT_EQ(Transferred("(S0 (NP (ART \"the\") (N \"hon\" :N)))"),
              "(S0 (NP (GONE) (N \"hon\" :N)))");
    // Adjacent slots: the particle goes before the verb only when nothing stands between.
    EXPECT_EQ(Transferred("(VP (N \"hon\" :N) (VT01 \"yom-\" :VCm))"),
              "(VP (N \"hon\" :N) (<<BAD>>+ \"wo\") (VT01 \"yom-\" :VCm))");
    EXPECT_EQ(Transferred("(VP (N \"hon\" :N) (ADV \"yoku\") (VT01 \"yom-\" :VCm))"),
              "(VP (N \"hon\" :N) (ADV \"yoku\") (VT01 \"yom-\" :VCm))");
    EXPECT_EQ(Transferred("(NP (N \"@$@$cool\"))"),
              "(NP (<<BAD>>+ \"【\") (N \"cool\") (<<BAD>>+ \"】\"))");
    EXPECT_EQ(Transferred("(NP (N \"kyoude\"))"), "(NP (N \"kyouni\"))");
}

// A rule is passed over while no node has the category it starts at, and tried again once an
// earlier rule has made one.
TEST_F(TransferTest, RulesStartOnlyAtCategoriesTheTreeHasOrAnEarlierRuleMade) {
    const struct {
        const char* tree;
        const char* transferred;
    } cases[] = {
        {"(S0 (INTERJ \"aa\"))", "(S0 (CONJ \"aa!\"))"},
        {"(S0 (CONJ \"aa\"))", "(S0 (CONJ \"aa!\"))"},
        {"(S0 (N \"aa\" :N))", "(S0 (N \"aa\" :N))"},
    };
    for (const auto& c : cases) EXPECT_EQ(Transferred(c.tree), c.transferred) << c.tree;
}

TEST_F(TransferTest, OptionGatesAndFragmentsSelectRules) {
    const char* can = "(VP (AUX \"dekiru\" {can}) (VT01 \"yom-\"))";
    TransferOptions options;
    EXPECT_EQ(Transferred(can, options), "(VP (AUX \"dekiru\") (VT01 \"yom-\"))");
    options.auxiliary[0] = 2;  // AuxVerbCan = "kamo"
    EXPECT_EQ(Transferred(can, options), "(VP (AUX \"kamo\") (VT01 \"yom-\"))");

    const char* be = "(VP (BE \"desu\"))";
    EXPECT_EQ(Transferred(be, options), "(VP (BE \"desu\"))");
    options.politeness = kPolitenessDa;
    EXPECT_EQ(Transferred(be, options), "(VP (BE \"da\"))");

    // On the fragment road one-slot rules fire and two-slot rules never do.
    EXPECT_EQ(Transferred("(VP (ART) (N \"hon\" :N) (VT01 \"yom-\"))", {}, true),
              "(VP (GONE) (N \"hon\" :N) (VT01 \"yom-\"))");
}

TEST_F(TransferTest, SemanticClassRulesFireOnlyForNodesOfTheClass) {
    struct Case {
        const char* tree;
        const char* transferred;
    };
    const Case cases[] = {
        // "human" and "animal" are animate through their labels.
        {"(NP (N \"hito\" $human))", "(NP (N \"hito\") (<<BAD>>+ \"tachi\"))"},
        {"(NP (N \"inu\" $dog))", "(NP (N \"inu\") (<<BAD>>+ \"tachi\"))"},
        {"(NP (N \"hon\" $book_like))", "(NP (N \"hon\"))"},
        {"(NP (N \"hon\"))", "(NP (N \"hon\"))"},
        // "all" stands above the classes, not under "animate".
        {"(NP (N \"mono\" $all))", "(NP (N \"mono\"))"},
    };
    for (const Case& c : cases) EXPECT_EQ(Transferred(c.tree), c.transferred) << c.tree;
}

TEST_F(TransferTest, SemanticClassesOfAnObjectSlotWithANegatedClass) {
    const auto eat = [&](std::vector<const char*> objectClasses) {
        const JapaneseNodePtr tree = Tree("(VP (VT01 \"ku-\"))");
        CaseSlot& object = tree->firstChild->features[1];
        for (std::size_t i = 0; i < objectClasses.size(); ++i) {
            object.codes[i] = static_cast<std::int16_t>(FindSemanticFeature(objectClasses[i]));
        }
        ApplyTreeRules(*tree, TestTables(), {}, false);
        return FormatJapaneseTree(*tree);
    };
    EXPECT_EQ(eat({"food"}), "(VP (VT01 \"tabe-\"))");
    EXPECT_EQ(eat({"food", "plant"}), "(VP (VT01 \"ku-\"))");
    EXPECT_EQ(eat({"plant"}), "(VP (VT01 \"ku-\"))");
    EXPECT_EQ(eat({}), "(VP (VT01 \"ku-\"))");
}

TEST_F(TransferTest, NumberRulesRunOnlyWithANumberCategory) {
    const char* dollars = "(%s (DOLLAR \"５\") (N \"doru\" {dollar}))";
    char text[128];
    std::snprintf(text, sizeof text, dollars, "NUMBER");
    EXPECT_EQ(Transferred(text), "(NUMBER (DOLLAR \"５\") (GONE))");
    std::snprintf(text, sizeof text, dollars, "NP");
    EXPECT_EQ(Transferred(text), "(NP (DOLLAR \"５\") (N \"doru\"))");
}

TEST_F(TransferTest, NumberWordsGetJapaneseUnits) {
    struct Case {
        const char* number;
        const char* text;
        const char* scale;
        const char* result;  // empty: left as it was
    };
    const Case cases[] = {
        {"1.5", "1.5", "NUMBER_MILLION", "１５０万"},
        {"2.25", "2.25", "NUMBER_MILLION", "２２５万"},
        {"20", "20", "NUMBER_BILLION", "２００億"},
        {"1.25", "1.25", "NUMBER_BILLION", "１２.５億"},
        {"0.5", "0.5", "NUMBER_BILLION", "５億"},
        {"3", "３", "NUMBER1000", "３千"},
        {"12000", "１２０００", "NUMBER1000", "１２００万"},
        {"2", "2", "NUMBER_TRILLION", "２兆"},
        {"1.5", "1.5", "NUMBER_TRILLION", "１.５兆"},
        {"3-4", "3-4", "NUMBER_MILLION", ""},
        {"1/2", "1/2", "NUMBER_MILLION", ""},
        {"123456789012345678901", "1", "NUMBER_MILLION", ""},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("(NP (DECINUMBER \"") + c.text + "\" {" + c.number +
                                 "}) (" + c.scale + " \"x\" {s}))";
        const JapaneseNodePtr tree = Tree(text);
        ConvertNumberWords(*tree, TestTables());
        const std::string expected =
            *c.result ? std::string("(NP (DECINUMBER \"") + c.result + "\") (" + c.scale + " \"\"))"
                      : std::string("(NP (DECINUMBER \"") + c.text + "\") (" + c.scale + " \"x\"))";
        EXPECT_EQ(FormatJapaneseTree(*tree), expected) << c.number << " " << c.scale;
    }
    // Only a skipped node may stand between the number and its scale word.
    const JapaneseNodePtr apart =
        Tree("(NP (DECINUMBER \"3\" {3}) (ADV \"x\") (NUMBER_MILLION \"x\" {s}))");
    ConvertNumberWords(*apart, TestTables());
    EXPECT_EQ(TreeTextToUtf8(*apart->firstChild->jtext), "3");
    const JapaneseNodePtr skipped =
        Tree("(NP (DECINUMBER \"3\" {3}) (GONE) (NUMBER_MILLION \"x\" {s}))");
    ConvertNumberWords(*skipped, TestTables());
    EXPECT_EQ(TreeTextToUtf8(*skipped->firstChild->jtext), "３００万");
    // The default lexicon's number words name their scale by their headword, also after a rule
    // that counted the noun after them has made them "NUMBER0_9" ("2.5 million people").
    for (const char* scaleWord : {"NUMBER", "NUMBER0_9"}) {
        const JapaneseNodePtr lexicon = Tree(std::string("(NP (DECINUM \"2.5\" {2.5}) (") +
                                             scaleWord + " \"百万\" {million}))");
        ConvertNumberWords(*lexicon, TestTables());
        EXPECT_EQ(FormatJapaneseTree(*lexicon),
                  std::string("(NP (DECINUM \"２５０万\") (") + scaleWord + " \"\"))")
            << scaleWord;
    }
}

TEST_F(TransferTest, ConversionCodesReorderAndPutTermsBackAfterADiagnostic) {
    const auto source = [](const JapaneseTreeNode&) { return std::string("{ New York }"); };
    auto converted = [&](std::string_view text, int pass) {
        const JapaneseNodePtr tree = Tree(text);
        ApplyConversionCodes(*tree, pass, TestTables(), source);
        return FormatJapaneseTree(*tree);
    };
    EXPECT_EQ(converted("(VP @1 (VT01 \"a\") (NP \"b\"))", 0), "(VP (NP \"b\") (VT01 \"a\"))");
    // Too many terms for code 1: a diagnostic, and every child stays where it was.
    EXPECT_EQ(converted("(VP @1 (VT01 \"a\") (NP \"b\") (PP \"c\"))", 0),
              "(VP (VT01 \"a\") (NP \"b\") (PP \"c\"))");
    EXPECT_EQ(LastDiagnostic(), "Too many data terms for conv code 1");
    EXPECT_EQ(converted("(VP @1 (VT01 \"a\"))", 0), "(VP (VT01 \"a\"))");
    EXPECT_EQ(LastDiagnostic(), "Data lacks enough terms for conv code 1");
    // Rule 2: code 3 before the separator, code 1 after it.
    EXPECT_EQ(converted("(VP @2 (N \"a\") (N \"b\") (N \"c\"))", 0),
              "(VP (N \"c\") (N \"b\") (N \"a\"))");
    EXPECT_EQ(converted("(VP @2 (N \"a\") (N \"b\"))", 1), "(VP (N \"b\") (N \"a\"))");
    EXPECT_EQ(converted("(NP @3 (OPENQ) (N \"a\") (CLOSEQ))", 0), "(NP (N \"a\"))");
    // Rule 4: code 60 on the inserted NP below the node wraps it with a new Nom_ga.
    EXPECT_EQ(converted("(S0 @4 (NP+ (N \"a\")) (VP \"b\"))", 0),
              "(S0 (NP+ (N (N \"a\") (Nom_ga+))) (VP \"b\"))");
    const JapaneseNodePtr name = Tree("(NP (N \"nyu-\") (N \"yo-ku\"))");
    ApplyConversionCode(*name, *TestTables().FindConversionCode(900), source);
    EXPECT_EQ(FormatJapaneseTree(*name), "(NP \"{ New York }\")");
}

}  // namespace
}  // namespace ej
