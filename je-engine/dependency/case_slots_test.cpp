/*
 * Builds slots from short case patterns, then follows the offsets stored in them back into the
 * string area to compare texts and compiled conditions. Builds append to the table, so a test that
 * wants its next result in slot 0 calls Clear first and sets the link or frame pattern again
 * afterwards. Japanese literals pass through E, so patterns and expected texts share one encoding.
 * The last two tests need no tables: one checks the rule text made from a condition field, the
 * other fills a bare string area.
 */
#include "je-engine/dependency/case_slots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "je-engine/rules/euc_text.h"

namespace {

std::string E(const char* utf8) { return EucText(utf8); }

class CaseSlotsTest : public ::testing::Test {
  protected:
    std::unique_ptr<CaseTables> tables_ = std::make_unique<CaseTables>();

    // Copies the text out, because TextAt returns a view into the area's own bytes and a later
    // Clear or build may reuse them.
    std::string Text(std::int16_t offset) const {
        return std::string(tables_->strings.TextAt(offset));
    }
    const CaseSlot& Slot(std::size_t i) const { return tables_->slots[i]; }
};

TEST_F(CaseSlotsTest, PlainPatternGivesOneSlotOfTheBuildMode) {
    // Starting at -1 shows that the build sets the count itself: adding 1 to the old value would
    // give 0.
    int count = -1;
    ASSERT_EQ(case_slots_build(*tables_, E("[が][][][ga]"), 1, count, 0, 0), 0);
    ASSERT_EQ(count, 1);
    const CaseSlot& slot = Slot(0);
    EXPECT_EQ(slot.kind, 1);
    EXPECT_EQ(Text(slot.surface), E("が"));
    EXPECT_EQ(Text(slot.writtenSurface), E("が"));
    EXPECT_EQ(Text(slot.deep), "ga");
    // Empty fields store nothing and leave their offsets at -1, which TextAt and CodeAt read as
    // empty.
    EXPECT_EQ(slot.arcCases, -1);
    EXPECT_EQ(slot.condition, -1);
    EXPECT_EQ(slot.extraCondition, -1);
}

TEST_F(CaseSlotsTest, PassiveRewritesOnlyTheFirstOfTwoEqualFields) {
    int count = 0;
    // Frame type 1 with kind 1 turns the first が into the に group and を into が, while the second が
    // stays. The rewritten first slot also gets kind 2, although the build mode is 1.
    ASSERT_EQ(
        case_slots_build(*tables_, E("[が][][][ga]/[が][][][ha]/[を][][][wo]"), 1, count, 1, 1), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(Text(Slot(0).surface), E("に,によって,により"));
    EXPECT_EQ(Text(Slot(0).writtenSurface), E("が"));
    EXPECT_EQ(Slot(0).kind, 2);
    EXPECT_NE(Slot(0).extraCondition, -1);
    // CodeAt returns nothing when the stored length does not fit the filled part, so this checks
    // that the offset leads to a well-formed code.
    EXPECT_FALSE(tables_->strings.CodeAt(Slot(0).extraCondition).empty());
    EXPECT_EQ(Text(Slot(1).surface), E("が"));
    EXPECT_EQ(Slot(1).extraCondition, -1);
    EXPECT_EQ(Text(Slot(2).surface), E("が"));
    EXPECT_EQ(Slot(2).kind, 1);  // a later row does not flag
}

TEST_F(CaseSlotsTest, RewriteTablesByFrameTypeAndKind) {
    struct Case {
        int type;
        int kind;
        const char* from;
        const char* to;
    };
    // The expected text for について,を is を,が: the を that comes from について is not turned into が in its
    // turn. The last two rows expect the marker unchanged.
    const Case cases[] = {
        {1, 2, "が", "に,によって,により,から,より"},
        {1, 8, "に", "が"},
        {1, 3, "に,より", "が"},
        {1, 6, "から", "が"},
        {3, 2, "が", "に,を"},
        {5, 0, "が", "Delete"},
        {6, 1, "について,を", "を,が"},
        {6, 2, "が", "が"},
        {1, 9, "が", "が"},
    };
    for (const Case& c : cases) {
        CaseTables& tables = *tables_;
        // Without this each row would append a slot, and Slot(0) would still show the first row's
        // result.
        tables.Clear();
        int count = 0;
        const std::string pattern = "[" + E(c.from) + "][][][x]";
        ASSERT_EQ(case_slots_build(tables, pattern, 2, count, c.type, c.kind), 0) << c.from;
        EXPECT_EQ(Text(Slot(0).surface), E(c.to)) << c.type << "/" << c.kind << " " << c.from;
    }
}

TEST_F(CaseSlotsTest, KaraGainsYoriUnlessTheOwnFrameHasEither) {
    int count = 0;
    ASSERT_EQ(case_slots_build(*tables_, E("[から][][][kara]"), 2, count, 1, 0), 0);
    EXPECT_EQ(Text(Slot(0).surface), E("から,より"));
    tables_->Clear();
    // Has to follow Clear, which empties the frame pattern.
    tables_->currentFramePattern = E("[より][][][yori]");
    ASSERT_EQ(case_slots_build(*tables_, E("[から][][][kara]"), 2, count, 1, 0), 0);
    EXPECT_EQ(Text(Slot(0).surface), E("から"));
}

TEST_F(CaseSlotsTest, ConditionsCompileAndBadOnesAreDropped) {
    int count = 0;
    // The second pattern's condition does not compile. The build still returns 0 and keeps the
    // slot, with its condition at -1.
    ASSERT_EQ(case_slots_build(*tables_,
                               E("[が][][*.sem>\"oh\"\\5,*.pos=\"*\"\\3][ga]/[を][][&|\\3][wo]"), 2,
                               count, 0, 0),
              0);
    ASSERT_EQ(count, 2);
    EXPECT_FALSE(tables_->strings.CodeAt(Slot(0).condition).empty());
    EXPECT_EQ(Slot(1).condition, -1);
    EXPECT_EQ(Text(Slot(1).deep), "wo");
}

TEST_F(CaseSlotsTest, DeletedDeepCaseDropsTheSlotInModeOneOnly) {
    // Deletions are looked up by link, so the current link must be the one the deletion is added
    // for.
    tables_->currentLink = 3;
    tables_->case_deletion_add(3, "wo");
    int count = 0;
    ASSERT_EQ(case_slots_build(*tables_, E("[が][][][ga]/[を][][][wo]"), 1, count, 0, 0), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(case_slots_build(*tables_, E("[が][][][ga]/[を][][][wo]"), 2, count, 0, 0), 0);
    EXPECT_EQ(count, 2);
    // One slot from the mode 1 build plus two from the mode 2 build, as the second build appends.
    EXPECT_EQ(tables_->slotCount, 3u);
    // Deep cases and surface markers are matched separately, so the deleted deep case "wo" is not
    // a deleted surface marker. The leading "_" below selects the surface kind and is not part of
    // the stored text.
    EXPECT_EQ(tables_->surface_case_deleted(3, "wo"), 0);
    tables_->case_deletion_add(3, "_" + E("を"));
    EXPECT_EQ(tables_->surface_case_deleted(3, E("を")), 1);
}

TEST_F(CaseSlotsTest, LengthLimits) {
    int count = 0;
    const std::string head = E("[が][][][");
    // Pads the deep case so that the whole pattern is n bytes: the head takes n's first bytes and
    // the closing bracket the last one.
    const auto ofLength = [&](std::size_t n) {
        return head + std::string(n - head.size() - 1, 'd') + "]";
    };
    EXPECT_EQ(case_slots_build(*tables_, ofLength(901), 2, count, 0, 0), 1);
    tables_->Clear();
    EXPECT_EQ(case_slots_build(*tables_, ofLength(900), 2, count, 0, 0), 1);  // deep text over 255
    tables_->Clear();
    // 255 is the largest length that the length byte of a stored text can hold; one byte more
    // fails.
    EXPECT_EQ(case_slots_build(*tables_, head + std::string(255, 'd') + "]", 2, count, 0, 0), 0);
    tables_->Clear();
    EXPECT_EQ(case_slots_build(*tables_, head + std::string(256, 'd') + "]", 2, count, 0, 0), 1);
    tables_->Clear();
    EXPECT_EQ(case_slots_build(*tables_, E("[が]x[][][ga]"), 2, count, 0, 0), 1);
}

TEST_F(CaseSlotsTest, FlatFormIsConvertedAndBounded) {
    int count = 0;
    ASSERT_EQ(case_slots_build(*tables_, E("[が]=subj/[を,に]"), 2, count, 0, 0), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(Text(Slot(0).deep), "subj");
    EXPECT_EQ(Text(Slot(1).surface), E("を,に"));
    EXPECT_EQ(Text(Slot(1).deep), "obj");

    std::string out;
    // より without a label has no default deep case, so conversion stops there. The pattern already
    // converted stays in the output, and を after it is not reached.
    EXPECT_EQ(flat_case_pattern_convert(E("[が]/[より]/[を]"), out, 900), -1);
    EXPECT_EQ(out, E("[が][][][subj]"));
    std::string many;
    for (int i = 0; i < 200; ++i) many += (i ? "/" : "") + E("[が]");
    // Each converted pattern takes 14 bytes and a slash, so 200 of them would need 2999 bytes. At
    // most 60 fit, in 899.
    EXPECT_EQ(flat_case_pattern_convert(many, out, 900), -1);
    EXPECT_LE(out.size(), 900u);
}

TEST(CondFieldToRuleTest, WeightsAndNesting) {
    std::string rule;
    ASSERT_EQ(cond_field_to_rule("[c1\\-10,c2]", rule), 0);
    EXPECT_EQ(rule, "if (c1) then svs(-10); else {if (c2) then NUL;}");
    // Each further alternative opens one brace inside the else before it, and all are closed at
    // the end: three alternatives give two braces. The one without a weight becomes NUL.
    ASSERT_EQ(cond_field_to_rule("[a\\1,b\\2,c]", rule), 0);
    EXPECT_EQ(rule, "if (a) then svs(1); else {if (b) then svs(2); else {if (c) then NUL;}}");
    EXPECT_EQ(cond_field_to_rule("[a\\1", rule), -1);
    EXPECT_EQ(cond_field_to_rule("[a,b", rule), -1);
}

TEST(CaseStringAreaTest, FullAreaRefusesTexts) {
    auto area = std::make_unique<CaseStringArea>();
    const std::string text(255, 't');
    int stored = 0;
    while (area->StoreText(text) == 0) ++stored;
    // A 255-byte text takes 256 bytes with its length, so 93 fit and the last 192 bytes stay
    // unused.
    EXPECT_EQ(stored, static_cast<int>(CaseStringArea::kSize / 256));
    EXPECT_EQ(area->TextAt(0), text);
    EXPECT_TRUE(area->TextAt(-1).empty());
    // Only one filled byte is left at this offset, too few for the 2-byte length of a code.
    EXPECT_TRUE(area->CodeAt(static_cast<std::int16_t>(area->Fill() - 1)).empty());
}

}  // namespace
