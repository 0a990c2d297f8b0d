/*
 * Runs the transfer passes on small trees written as text and compares the tree each pass leaves,
 * printed back as text, with the expected one. The fixture builds a tree, lets a pass change it in
 * place and formats the result; passes that need tables get them from TestTables(). In the
 * notation a quoted text is a node's Japanese text, a colon starts its class, @ gives a grammar
 * rule number and + after a category marks an inserted node. Bracketed features, braced words and
 * patterns between percent signs show in the input only. The last tests run TransferSentence,
 * where the order of the steps decides the outcome.
 */
#include <gtest/gtest.h>

#include "ej-engine/lexical/engine_diagnostics.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/grammar_templates.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "ej-engine/transfer/phrase_patterns.h"
#include "ej-engine/transfer/transfer_driver.h"
#include "ej-engine/transfer/transfer_test_support.h"
#include "ej-engine/transfer/tree_fixups.h"

namespace ej {
namespace {

using Pass = void (*)(JapaneseTreeNode&);

class TransferPassTest : public HandBuiltTreeTest {
  protected:
    // Takes the passes that need nothing but the tree. The passes of the two helpers below also
    // take the tables, so they do not fit the Pass pointer.
    std::string After(Pass pass, std::string_view text) {
        const JapaneseNodePtr tree = Tree(text);
        pass(*tree);
        return FormatJapaneseTree(*tree);
    }
    std::string AfterTemplates(std::string_view text) {
        const JapaneseNodePtr tree = Tree(text);
        InsertGrammarTraceNodes(*tree, TestTables());
        return FormatJapaneseTree(*tree);
    }
    std::string AfterGaps(std::string_view text) {
        const JapaneseNodePtr tree = Tree(text);
        ResolveClauseGaps(*tree, TestTables());
        return FormatJapaneseTree(*tree);
    }
};

// Both members are literals. The result compared with them is a std::string, so EXPECT_EQ compares
// contents and not addresses.
struct GoldenCase {
    const char* before;
    const char* after;
};

TEST(PhrasePatternTest, ElementsAreReadWithTheirOperations) {
    using E = PhrasePatternElement;
    // Parses a text holding one element. EXPECT_EQ does not stop the test, so an empty result
    // falls back to a default element instead of indexing an empty list.
    const auto one = [](std::string_view text) {
        const auto elements = ParsePhrasePattern(text);
        EXPECT_EQ(elements.size(), 1u) << text;
        return elements.empty() ? E() : elements[0];
    };
    // After the colon, = is the operation, NP the new category, and everything from the hyphen on
    // is the operation text, hyphen included.
    const E np = one("(NP:=NP-wo)");
    EXPECT_EQ(np.kind, E::kCategory);
    EXPECT_EQ(np.operation, E::kLastChild);
    EXPECT_EQ(np.newCategory, RequiredCategory("NP"));
    EXPECT_EQ(np.operationText, "-wo");

    // Square brackets make a headword test, and the underscore in the name is read as a space. Two
    // question marks give repeat mode 1, and the blanks around <ni> do not matter.
    const E headword = one("[??give_up:@ <ni> ]");
    EXPECT_EQ(headword.kind, E::kHeadword);
    EXPECT_EQ(headword.name, "give up");
    EXPECT_EQ(headword.repeatMode, 1);
    EXPECT_EQ(headword.operation, E::kInsertAfter);
    EXPECT_EQ(headword.angleText, "ni");

    // A single question mark gives repeat mode 3. Without a colon the element has no operation; it
    // can only match.
    const E ending = one("(?*ING'{a note})");
    EXPECT_TRUE(ending.leadingStar && ending.apostrophe);
    EXPECT_EQ(ending.repeatMode, 3);
    EXPECT_EQ(ending.braceText, "a note");
    EXPECT_EQ(ending.operation, E::kNoOperation);

    // A colon right after the bracket makes a Japanese class test. The star after N is recorded as
    // a trailing one, and the class to assign comes last, after the operation text.
    const E jclass = one("(:N*:#-ga:NOSUCHCLASS)");
    EXPECT_EQ(jclass.kind, E::kJapaneseClass);
    EXPECT_TRUE(jclass.trailingStar);
    EXPECT_EQ(jclass.operationText, "-ga");
    EXPECT_EQ(jclass.newJapaneseClass, 1u);  // unknown
    // An unknown category becomes 0 while the unknown class above becomes 1, so the two need
    // different checks.
    EXPECT_EQ(one("(X:#Nosuchcategory-no)").newCategory, 0u);

    // Ten elements at most: a longer idiom is refused, not matched by half.
    EXPECT_TRUE(ParsePhrasePattern("(a) (a) (a) (a) (a) (a) (a) (a) (a) (a) (a)").empty());
    // The results are not checked: the loop passes if every call returns. The last text ends in
    // 0x81, a Shift-JIS lead byte without its second byte, where a scanner stepping by whole
    // characters would overrun.
    for (const char* damaged : {"(", "((((", "(:", "(a:#<", "(a{", "?", "(a:+B<\x81"}) {
        ParsePhrasePattern(damaged);  // cut short without reading past the end
    }
}

TEST_F(TransferPassTest, PhrasePatternsRebuildTheWordsThatFollow) {
    const GoldenCase cases[] = {
        // The last element written is matched first, right after the word.
        {"(VP (VT01 {give} %(up:#<akirame>)%) (ADV {up}))", "(VP (VT01) (ADV \"akirame\"))"},
        {"(VP (VT01 {give} %(up:#<akirame>)%) (NP {it}) (ADV {up}))", "(VP (VT01) (NP) (ADV))"},
        {"(VP (VT01 {give} %(??up:#<akirame>)%) (NP {it}) (ADV {up}))",
         "(VP (VT01) (NP) (ADV \"akirame\"))"},
        // An optional element that is absent captures nothing and does nothing.
        {"(VP (VT01 {give} %(up:#<x>) (?in:#<y>)%) (ADV {up}))", "(VP (VT01) (ADV \"x\"))"},
        {"(VP (VT01 {give} %(up:+ADVP-te)%) (ADV {up}))",
         "(VP (VT01) (ADV (ADV) (ADVP+ \"-te\")))"},
        {"(VP (VT01 {give} %(up:-ADVP-te)%) (ADV {up}))",
         "(VP (VT01) (ADV (ADVP+ \"-te\") (ADV)))"},
        {"(VP (VT01 {give} %(ADV:@<ni>:VV)%) (ADV))", "(VP (VT01) (ADV) (<<BAD>>+ \"ni\" :VV))"},
        {"(VP (VT01 {look} %(*P:=NP-wo)%) (NP (N) (PP)))", "(VP (VT01) (NP (N) (NP \"-wo\")))"},
        {"(VP (VT01 {look} %(:VC*:#<z>)%) (NP :VCm))", "(VP (VT01) (NP \"z\" :VCm))"},
    };
    for (const GoldenCase& c : cases) EXPECT_EQ(After(ApplyPhrasePatterns, c.before), c.after);
}

TEST_F(TransferPassTest, FixUpsInsertParticlesTensesAndNegations) {
    // Many passes come with a near miss that must stay unchanged. An object gets its particle when
    // it stands right before the verb, not across an ADV. The verb feature x1 gives a present
    // tense, x2 a past one and x3 none. A coordinated tense needs the BUT under the CC, and an
    // empty "for" goes only when no NP follows it.
    const struct {
        Pass pass;
        GoldenCase golden;
    } cases[] = {
        {InsertObjectParticles,
         {"(VP (NP (N \"hon\" :N)) (VT01 \"yom-\"))",
          "(VP (NP (NP (N \"hon\" :N)) (Acc+ \"-wo\" :PostP)) (VT01 \"yom-\"))"}},
        {InsertObjectParticles,
         {"(VP (NP (N \"hon\" :N)) (ADV) (VT01))", "(VP (NP (N \"hon\" :N)) (ADV) (VT01))"}},
        {InsertClauseTenses,
         {"(S0 (NP) (VP (VT01 [x1])))", "(S0 (NP) (VP (VT01)) (Tns+ (Present+)))"}},
        {InsertClauseTenses,
         {"(S0 (VP (VT01 [x2]) (NEG)))", "(S0 (VP (VT01) (NEG)) (Tns+ (Past+)))"}},
        {InsertClauseTenses, {"(S0 (VP (VT01 [x3])))", "(S0 (VP (VT01)))"}},
        {InsertCoordinatedTenses,
         {"(VP' (VP [x2]) (CC (BUT)) (VP))", "(VP' (VP) (Tns+ (Past+)) (CC (BUT)) (VP))"}},
        {InsertCoordinatedTenses, {"(VP' (VP [x2]) (CC) (VP))", "(VP' (VP) (CC) (VP))"}},
        {RemoveEmptyFor, {"(NCOMP (PREP [for]))", "(NCOMP)"}},
        {RemoveEmptyFor, {"(NCOMP (PREP [for]) (NP))", "(NCOMP (PREP) (NP))"}},
        {InsertVerbPhraseNegations,
         {"(S0 (VP (NEG-ADV) (VT01)))", "(S0 (VP (NEG-ADV) (VT01)) (NEG+))"}},
        // A negative word inside an embedded clause does not count.
        {InsertVerbPhraseNegations,
         {"(S0 (VP (RC1 (NEG-ADV)) (VT01)))", "(S0 (VP (RC1 (NEG-ADV)) (VT01)))"}},
        {InsertClauseNegations,
         {"(S0 (NP (NEG-DET)) (VP) (Tns (Present)))",
          "(S0 (NP (NEG-DET)) (VP) (Tns (NEG+) (Present)))"}},
        {InsertClauseNegations,
         {"(S0 (NP (RC1 (NEG-DET))) (VP) (Tns (Present)))",
          "(S0 (NP (RC1 (NEG-DET))) (VP) (Tns (Present)))"}},
        {InsertOnlyEndings,
         {"(S0 (ADVONLY) (VP) (Tns (Present)))",
          "(S0 (ADVONLY) (VP) (Tns (Present)) (<<BAD>>+ \"dakede-aru\"))"}},
    };
    for (const auto& c : cases) EXPECT_EQ(After(c.pass, c.golden.before), c.golden.after);
}

TEST_F(TransferPassTest, ExistenceVerbFollowsTheSubject) {
    // The $human mark on the subject selects i- and ina- over ar- and na-. Both negative forms
    // change the class to ADJ as well, so later steps see an adjective and not a verb.
    const GoldenCase cases[] = {
        {"(S0 (NP $human) (VPI (BE \"BE\")))", "(S0 (NP) (VPI (BE \"i-\" :VV)))"},
        {"(S0 (NP) (VPI (BE \"BE\")))", "(S0 (NP) (VPI (BE \"ar-\" :VCr)))"},
        {"(S0 (NP $human) (VPI (BE \"BE-Neg\")))", "(S0 (NP) (VPI (BE \"ina-\" :ADJ)))"},
        {"(S0 (NP) (VPI (BE \"BE-Neg\")))", "(S0 (NP) (VPI (BE \"na-\" :ADJ)))"},
    };
    for (const GoldenCase& c : cases) EXPECT_EQ(After(ChooseExistenceVerbs, c.before), c.after);
}

TEST_F(TransferPassTest, SubjectAndTopicParticles) {
    // A plain noun takes ga and a pronoun ha, but a determiner, a possessive or the noun's own
    // features can change that. The expected values therefore depend on the first child of the NP
    // as well as on its noun.
    const GoldenCase cases[] = {
        {"(S0 (NP (N)) (Nom) (VP))", "(S0 (NP (N)) (Nom \"ga\") (VP))"},
        {"(S0 (NP (PRN)) (Nom) (VP))", "(S0 (NP (PRN)) (Nom \"ha\") (VP))"},
        {"(S0 (NP (ART [xx0]) (N)) (Nom))", "(S0 (NP (ART) (N)) (Nom \"ga\"))"},
        {"(S0 (NP (NPPOS1) (N)) (Nom))", "(S0 (NP (NPPOS1) (N)) (Nom \"ha\"))"},
        {"(S0 (NP (N [xxxxxxxxxxx5xxx])) (Nom))", "(S0 (NP (N)) (Nom \"ha\"))"},
        // A text already chosen stays.
        {"(S0 (NP (PRN)) (Nom \"mo\"))", "(S0 (NP (PRN)) (Nom \"mo\"))"},
        // Copula: the subject is the topic.
        {"(S0 (NP' (NP (N)) (Nom)) (NP' (N)) (BE))",
         "(S0 (NP' (NP (N)) (Nom \"ha\")) (NP' (N)) (BE))"},
        // Inside a relative clause the subject takes ga where the head would give ha.
        {"(S0 (RC1 (NP' (NP (PRN)) (Nom))))", "(S0 (RC1 (NP' (NP (PRN)) (Nom \"ga\"))))"},
    };
    for (const GoldenCase& c : cases) EXPECT_EQ(After(ChooseSubjectParticles, c.before), c.after);
}

TEST_F(TransferPassTest, TemplatesInsertGapsAndWrappers) {
    // Rule 10 puts a gap between its constituents, rule 11 wraps the first one and rule 12 the
    // last two. Rule 13 asks for one more than the tree has, so its wrapper gets a GONE+ child,
    // and rule 14 leaves the tree as it is.
    const GoldenCase cases[] = {
        {"(S0 @10 (NP) (VP))", "(S0 (NP) (<t2>+) (VP))"},
        {"(S0 @11 (TAG) (NP))", "(S0 (5SKIP+ (TAG)) (NP))"},
        {"(S0 @12 (NP) (VP) (ADV))", "(S0 (NP) (S1'+ (VP) (ADV)))"},
        // Templates that need more constituents than there are get empty ones.
        {"(S0 @13 (NP) (VP))", "(S0 (NP) (VP) (Tns+ (GONE+)))"},
        {"(S0 @14 (VP) (NP))", "(S0 (VP) (NP))"},
        // Children first: the inner rule's wrapper is a constituent of the outer.
        {"(S0 @12 (NP) (VP @13 (NP) (VP)) (ADV))",
         "(S0 (NP) (S1'+ (VP (NP) (VP) (Tns+ (GONE+))) (ADV)))"},
    };
    for (const GoldenCase& c : cases) EXPECT_EQ(AfterTemplates(c.before), c.after);
}

TEST_F(TransferPassTest, InsertedNounLikeNodesTakeTheMarkedChildsFeatures) {
    const JapaneseNodePtr tree = Tree("(S0 (NP+ (ADV $book) (N $human)))");
    // This reference is held across the pass, so the test also counts on the pass leaving the NP
    // node itself in place.
    JapaneseTreeNode& np = *tree->firstChild;
    // Both children get the flag, so the flag alone cannot decide: the expected features are those
    // of the N, although the ADV comes first.
    np.firstChild->features[0].flags = 0x02;
    np.firstChild->next->features[0].flags = 0x02;
    InsertGrammarTraceNodes(*tree, TestTables());
    EXPECT_EQ(np.features[0], np.firstChild->next->features[0]);
}

TEST_F(TransferPassTest, ClauseGapsAreFilled) {
    // Filling moves a node and does not copy it. The S1+ leaves its old place for the <t4> gap,
    // and "dare" moves into the <e> gap while an RCOMP+ takes its place at the head of the clause.
    // A <t2> before CL_than1' is simply dropped.
    const GoldenCase cases[] = {
        {"(S0 (VP (NP) (<t4>+)) (S1+ (NP \"x\")))", "(S0 (VP (NP) (S1+ (NP \"x\"))))"},
        // A raised gap with no inserted clause after its path stays.
        {"(S0 (VP (NP) (<t4>+)) (S1 (NP \"x\")))", "(S0 (VP (NP) (<t4>+)) (S1 (NP \"x\")))"},
        {"(RC1 (NP \"dare\") (S0 (NP) (VP (VT01) (<e>+))))",
         "(RC1 (RCOMP+) (S0 (NP) (VP (VT01) (NP \"dare\"))))"},
        {"(S0 (ADJP) (<t2>+) (CL_than1' \"x\"))", "(S0 (ADJP) (CL_than1' \"x\"))"},
        {"(S0 (NP) (<t3>+) (VP (AUX \"dekiru\")) (AUX \"dekiru\"))",
         "(S0 (NP) (AUX \"dekiru\") (VP (AUX \"dekiru\")))"},
    };
    for (const GoldenCase& c : cases) EXPECT_EQ(AfterGaps(c.before), c.after);
    const std::string unfilled = "(S0 @10 (ADJP) (<t2>+) (CL_than1 \"x\"))";
    EXPECT_EQ(AfterGaps(unfilled), "(S0 (ADJP) (<t2>+) (CL_than1 \"x\"))");
    EXPECT_EQ(LastDiagnostic(), "nothing to fill <t2> (grammar line 110)");
    EXPECT_EQ(LastBriefDiagnostic(), "<t2>, 110");
}

class TransferDriverTest : public TransferPassTest {
  protected:
    // The session flags choose the road: 0 takes the normal one. They are set after construction
    // and before TransferSentence, which reads the session.
    std::string Transferred(std::string_view text, std::uint8_t sessionFlags,
                            const TransferOptions& options = {}) {
        EJAnalysisSession session{EJTranslationSettings{}};
        session.flags = sessionFlags;
        const JapaneseNodePtr tree = Tree(text);
        TransferSentence(*tree, TestTables(), options, session);
        return FormatJapaneseTree(*tree);
    }
};

TEST_F(TransferDriverTest, FragmentRoadMarksBreaksAndTriesOneSlotRulesOnly) {
    // The fragments' GLOM nodes, built here by their grammar number.
    const auto transferred = [&](const TransferOptions& options) {
        EJAnalysisSession session{EJTranslationSettings{}};
        session.flags = kFragmentCoverDone;
        JapaneseNodePtr tree =
            Tree("(S0 (NP (ART) (N \"hon\" :N) (VT01 \"yom-\")) (#15001 (NP \"x\")))");
        // The nodes are written as NP and get their category here, before the transfer runs. One
        // GLOM stands directly under the root and the other inside a grouping node, so both depths
        // are covered.
        tree->firstChild->category = grammar_layout::kGlomCategory;
        tree->firstChild->next->firstChild->category = grammar_layout::kGlomCategory;
        TransferSentence(*tree, TestTables(), options, session);
        std::string texts;
        // Lists the text of each node in preorder, with <> for a node that has none. The tree
        // gives seven entries, so an inserted particle node would show as an eighth.
        for (JapaneseTreeNode* n = tree.get(); n; n = NextInPreOrder(n, tree.get())) {
            texts += "<" + TreeTextToUtf8(n->jtext.value_or("")) + ">";
        }
        return texts;
    };
    // The article rule (one slot) fires; the object particle rule (two) does not.
    EXPECT_EQ(transferred({}), "<><∥><><hon><yom-><><∥>");
    TransferOptions shown;
    shown.showGlom = true;
    // With showGlom the second GLOM keeps its "x", which the break mark overwrote in the run
    // above, and the first stays without text.
    EXPECT_EQ(transferred(shown), "<><><><hon><yom-><><x>");
}

// The order matters here: in the input the verb stands before its object, and the particle step
// acts on an object right before a verb, so -wo can appear only after rule 15 has swapped them.
// The removed article still shows as (GONE).
TEST_F(TransferDriverTest, NormalRoadRunsEveryStepInOrder) {
    // The grouping root stays; its grouping child goes. Rule 15 swaps the
    // object and the verb; the fix-ups then put the object particle and the
    // tense in; the rules remove the article; the number is converted.
    EXPECT_EQ(
        Transferred("(#15001 (S0 @15 (#15002 (VT01 [x1] \"yom-\")) (NP (ART) (N \"hon\" :N))))", 0),
        "(#15001 (S0 (NP (NP (GONE) (N \"hon\" :N)) (Acc+ \"-wo\" :PostP)) (VT01 \"yom-\") "
        "(Tns+ (Present+))))");
}

}  // namespace
}  // namespace ej
