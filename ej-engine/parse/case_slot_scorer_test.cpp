/*
 * Pins the numbers CaseSlotScorer gives when the classes and names of two case slots meet. Most
 * tests write a slot as case-frame text, let the helpers below parse it, and set its two names
 * separately. The class part of a score comes from the thesaurus of the shared test grammar, so
 * the expected values depend on the weights and the tree of that grammar. Name scores are fixed
 * amounts such as 1.5, 7 or -40, which matching and filling add to the class part; the
 * expectations keep the two terms apart so that a failure shows which one moved.
 */
#include "ej-engine/parse/case_slot_scorer.h"

#include <gtest/gtest.h>

#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/parse/parse_test_grammar.h"

namespace ej {
namespace {

using testing::TestGrammar;

// Lets the tests write classes by name, so they need not follow the numbering of the semantic
// features.
int Code(const char* name) { return FindSemanticFeature(name); }

// Slot 0 of a case-frame text: "N ..." a filler, "SUBJ ..." an argument.
CaseSlot Slot(const std::string& text) {
    // The parser is given room for four slots but slot 0 alone is returned, so a test text should
    // describe a single slot.
    std::array<CaseSlot, 4> slots;
    ParseCaseSlots(slots, text.c_str());
    return slots[0];
}

// Works on a copy, so a shared slot such as the instrument below can be renamed for one case
// without changing the others. Both texts are written on each call: leaving out the second name
// clears one that the parsed text had set.
CaseSlot Named(CaseSlot slot, std::string_view first, std::string_view second = {}) {
    slot.SetText(0, first);
    slot.SetText(1, second);
    return slot;
}

// GoogleTest builds a new fixture for each test, so the sums and the context flag kept in the
// scorer do not leak from one test to the next.
class CaseSlotScorerTest : public ::testing::Test {
  protected:
    // The scorer keeps a reference to the grammar, which therefore has to outlive the fixture.
    CaseSlotScorer scorer_{TestGrammar()};
};

// The order of the two classes matters: the first is the restriction and the second the filler.
// Tool over utensil is a fit with a positive score, while tool and fruit, which merely share an
// ancestor, get a penalty.
TEST_F(CaseSlotScorerTest, ClassSimilarityByCommonAncestor) {
    struct Case {
        const char* restriction;
        const char* filler;
        SimilarityMode mode;
        float value;
        const char* ancestor;
    };
    // With a weight of 80 for tool, 0.005 x 80 = 0.4, whereas entity weighs so little that the
    // floor of 0.1 takes over. A penalty grows with the drop in weight from the restriction to the
    // shared ancestor: 0.035 x (80 - 40) = 1.4. Even all against any still costs 1.0.
    const Case cases[] = {
        // The restriction is the filler's ancestor: max(0.1, 0.005 x weight).
        {"tool", "utensil", SimilarityMode::kRestriction, 0.4f, "tool"},
        {"entity", "utensil", SimilarityMode::kRestriction, 0.1f, "entity"},
        // Otherwise the nearest common ancestor, below -1.
        {"tool", "fruit", SimilarityMode::kRestriction, -0.035f * (80 - 40), "inanimate"},
        {"fruit", "tool", SimilarityMode::kRestriction, -1.4f, "inanimate"},
        {"mark", "animal", SimilarityMode::kRestriction, -1.75f, "all"},
        {"all", "any", SimilarityMode::kRestriction, -1.0f, "any"},
    };
    for (const Case& c : cases) {
        const auto s = scorer_.ClassSimilarity(Code(c.restriction), Code(c.filler), c.mode);
        EXPECT_FLOAT_EQ(s.value, c.value) << c.restriction << " " << c.filler;
        EXPECT_EQ(s.ancestor, Code(c.ancestor)) << c.restriction << " " << c.filler;
    }
    // Classes the thesaurus does not hold share nothing.
    EXPECT_EQ(
        scorer_.ClassSimilarity(Code("book"), Code("tool"), SimilarityMode::kRestriction).value,
        CaseSlotScorer::kNoSimilarity);
}

// A score here is the name part plus the class part. The filler's name may stand in its first or
// its second text: "with" earns 1.5 in both places.
TEST_F(CaseSlotScorerTest, SlotMatchRolesNamesAndClasses) {
    const CaseSlot instrument = Slot(R"(SUBJ "with" tool)");
    struct Case {
        const char* what;
        CaseSlot a;
        CaseSlot b;
        float score;
    };
    // Swapping the sides leaves the score at 1.9, since the roles and not the argument order
    // decide which slot is the restriction. In the last case the differing second names "de" and
    // "ni" bring the whole score to 0, so the 0.4 that tool and utensil would give is dropped too.
    const Case cases[] = {
        {"a restriction and a filler with the name", instrument,
         Named(Slot("N utensil"), "fooku", "with"), 1.5f + 0.4f},
        {"the same from the other side", Named(Slot("N utensil"), "fooku", "with"), instrument,
         1.5f + 0.4f},
        {"a class the restriction does not cover", instrument, Named(Slot("N fruit"), "with"),
         1.5f - 1.4f},
        {"a filler of class any is never penalised", instrument, Named(Slot("N any"), "with"),
         1.5f},
        {"names only against a slot without roles", Named(Slot("SUBJ"), "with"),
         Named(Slot("any"), "with"), 1.5f},
        {"a negated name that matches", Named(Slot("SUBJ tool"), "!with"),
         Named(Slot("N utensil"), "with"), 7.0f + 0.4f},
        {"a negated name that does not", Named(Slot("SUBJ tool"), "!with"),
         Named(Slot("N utensil"), "of"), -40.0f + 0.4f},
        {"two fillers do not test each other", Slot("N utensil"), Slot("N tool"), 0.0f},
        {"the placeholder needs equal second names", Named(instrument, "xdummy", "de"),
         Named(Slot("N utensil"), "with", "ni"), 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(scorer_.SlotMatch(c.a, c.b), c.score) << c.what;
}

// Merging generalises and intersecting specialises: from tool and utensil the merge keeps tool,
// the intersection utensil.
TEST_F(CaseSlotScorerTest, MergedAndIntersectedSlots) {
    CaseSlot out;
    // The pairs tool/utensil and fruit/fruit both reach 0.4, so the order of the merged classes
    // rests on the tie rule. A change from "first of equals" to "last of equals" would put fruit
    // in front and fail here.
    const float score = scorer_.SlotMerge(&out, Named(Slot("SUBJ tool fruit"), "with"),
                                          Named(Slot("SUBJ utensil fruit"), "with", "of"), false,
                                          SimilarityMode::kRestriction);
    // The best common ancestor first (the first of equals), then the other
    // classes both hold.
    EXPECT_FLOAT_EQ(score, 0.005f * 80);
    EXPECT_EQ(out.codes[0], Code("tool"));
    EXPECT_EQ(out.codes[1], Code("fruit"));
    EXPECT_EQ(out.CodeCount(), 2);
    EXPECT_EQ(out.Text(0), "with");
    EXPECT_EQ(out.flags & CaseSlot::kFlagMask, CaseSlot::kArgumentBit);

    // Mark has no counterpart in the second slot and drops out, which leaves one class.
    const CaseSlot both = scorer_.IntersectSlots(Slot("SUBJ tool mark"), Slot("SUBJ utensil"));
    EXPECT_EQ(both.codes[0], Code("utensil"));
    EXPECT_EQ(both.CodeCount(), 1);
    // Nothing under "all" in common: the default slot.
    EXPECT_EQ(scorer_.IntersectSlots(Slot("SUBJ tool"), Slot("SUBJ fruit")).codes[0],
              TestGrammar().DefaultSlot().codes[0]);
    // An empty slot sets no restriction, so the other side's class survives instead of the default
    // slot taking over.
    EXPECT_EQ(scorer_.IntersectSlots(CaseSlot(), Slot("SUBJ fruit")).codes[0], Code("fruit"));
}

// The class part is 0.4 in both named cases, and the first names then decide: 0.4 + 7 = 7.4 when
// they agree, 0.4 - 40 = -39.6 when they differ. The slot that results is left in scratch, which
// each call fills anew.
TEST_F(CaseSlotScorerTest, FillingAnArgumentSlotUnifiesTheirNames) {
    CaseSlot scratch;
    // Equal first names: success (+7), the intersection's classes.
    const float same = scorer_.SlotFill(scratch, Named(Slot("SUBJ tool"), "with"),
                                        Named(Slot("SUBJ utensil"), "with"));
    EXPECT_FLOAT_EQ(same, 0.005f * 80 + 7.0f);
    EXPECT_EQ(scratch.Text(0), "with");
    EXPECT_EQ(scratch.codes[0], Code("utensil"));
    // Different first names: -40.
    const float different = scorer_.SlotFill(scratch, Named(Slot("SUBJ tool"), "with"),
                                             Named(Slot("SUBJ utensil"), "of"));
    EXPECT_FLOAT_EQ(different, 0.005f * 80 - 40.0f);
    // An empty side gives way to the other.
    EXPECT_FLOAT_EQ(scorer_.SlotFill(scratch, CaseSlot(), Slot("SUBJ fruit")), 0.0f);
    EXPECT_EQ(scratch.codes[0], Code("fruit"));
}

// Covers two different idiom classes, one idiom class against an ordinary one, and no idiom class
// at all. Equal names do not rescue a clash of idiom classes.
TEST_F(CaseSlotScorerTest, IdiomClassesMustAgree) {
    CaseSlot scratch;
    const auto clash = scorer_.UnifyIdioms(scratch, Named(Slot("SUBJ idiom1"), "take"),
                                           Named(Slot("SUBJ idiom2"), "take"));
    EXPECT_FALSE(clash.success);
    EXPECT_FLOAT_EQ(clash.score, -40.0f);
    // One idiom side is enough for success: scratch takes over its class and its name, and the
    // score stays neutral at 0.
    const auto one =
        scorer_.UnifyIdioms(scratch, Named(Slot("SUBJ idiom2"), "take"), Slot("SUBJ tool"));
    EXPECT_TRUE(one.success);
    EXPECT_FLOAT_EQ(one.score, 0.0f);
    EXPECT_EQ(scratch.codes[0], Code("idiom2"));
    EXPECT_EQ(scratch.Text(0), "take");
    // Failure here means that there was no idiom to unify, although the two slots are identical.
    EXPECT_FALSE(scorer_.UnifyIdioms(scratch, Slot("SUBJ tool"), Slot("SUBJ tool")).success);
}

// Utensil lies under tool, artifact and entity but not under food. A list of classes passes when
// each member passes, so "tool food" fails on its second word, while "-food" passes because the
// slot holds nothing under food.
TEST_F(CaseSlotScorerTest, ClassTestsFollowTheThesaurus) {
    const CaseSlot slot = Slot("N utensil");
    EXPECT_TRUE(scorer_.PassesClassTest(slot, Code("artifact")));
    EXPECT_FALSE(scorer_.PassesClassTest(slot, Code("food")));
    EXPECT_TRUE(scorer_.SlotClassesPass(slot, "tool entity"));
    EXPECT_FALSE(scorer_.SlotClassesPass(slot, "tool food"));
    EXPECT_TRUE(scorer_.SlotClassesPass(slot, "tool -food"));
    EXPECT_FALSE(scorer_.SlotClassesPass(slot, "-tool"));
}

// Both daughters carry a filled slot, in different positions, so slots copied upward without an
// operation asking for it would show in the mother.
TEST_F(CaseSlotScorerTest, AProgramWithoutSlotOperationsLeavesTheMotherCleared) {
    ParseNode mother, left, right;
    left.caseSlots[0] = Slot("N utensil");
    right.caseSlots[1] = Slot("SUBJ tool");
    GrammarRule rule;  // no program at all
    // Clears the sums first, so that the zeros checked below show that the call itself added
    // nothing.
    scorer_.Reset();
    scorer_.ApplyCaseSlotOps(mother, left, &right, rule, 0, 0);
    for (const CaseSlot& slot : mother.caseSlots) EXPECT_EQ(slot, CaseSlot());
    EXPECT_EQ(scorer_.SelectionalSum(), 0.0f);
    EXPECT_EQ(scorer_.DistanceSum(), 0.0f);
}

}  // namespace
}  // namespace ej
