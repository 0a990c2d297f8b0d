/*
 * Exercises the case-pattern readers on small texts converted to EUC, covering joined fields,
 * filled slots, parsing limits, particle lookup and part-of-speech alternatives. Only the clause
 * test needs case tables; it builds them and then marks slots as filled by hand, since no analysis
 * runs here.
 */
#include "je-engine/dependency/case_pattern_readers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "je-engine/dependency/case_slots.h"
#include "je-engine/rules/euc_text.h"

namespace {

std::string E(const char* utf8) { return EucText(utf8); }

TEST(CasePatternReadersTest, WordFieldsAreSpaceSeparated) {
    const std::string defaults = E("[が][][][ga]/[を][][][wo]");
    std::string out;
    EXPECT_EQ(case_field_of_pattern(defaults, "ldcs", out), 0);
    EXPECT_EQ(out, "ga wo");
    EXPECT_EQ(case_field_of_pattern(defaults, "lscs", out), 0);
    EXPECT_EQ(out, E("が を"));
    EXPECT_EQ(case_field_of_pattern(E("[に,へ][skaku,kaku][][loc]"), "lscs", out), 0);
    EXPECT_EQ(out, E("に へ"));
    EXPECT_EQ(case_field_of_pattern(E("[に,へ][skaku,kaku][][loc]"), "lsac", out), 0);
    EXPECT_EQ(out, "skaku kaku");
    EXPECT_EQ(case_field_of_pattern("", "ldcs", out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(case_field_of_pattern(defaults, "iscs", out), -1);
    for (const char* bad : {"[が][][][ga", "[が/][][][ga]", "[が][][][ga]x", "[が][][][ga]/"}) {
        // A leftover value proves that the output is emptied on failure too.
        out = "x";
        EXPECT_EQ(case_field_of_pattern(E(bad), "ldcs", out), -1) << bad;
        EXPECT_EQ(out, "");
    }
}

TEST(CasePatternReadersTest, ClauseFieldsListOnlyFilledSlots) {
    auto tables = std::make_unique<CaseTables>();
    int count = 0;
    ASSERT_EQ(
        case_slots_build(*tables, E("[が][][][ga]/[を,に][][][wo]/[で][][][de]"), 2, count, 0, 0),
        0);
    // Link 4 gets slots 0 to 2. Only 1 and 2 are marked filled, so が and ga must not appear.
    tables->firstSlot[4] = 0;
    tables->linkSlotCount[4] = 3;
    tables->slots[1].used = 1;
    tables->slots[2].used = 1;
    std::string out;
    EXPECT_EQ(case_field_of_clause(*tables, 4, "iscs", out), 0);
    EXPECT_EQ(out, E("を に で"));
    EXPECT_EQ(case_field_of_clause(*tables, 4, "idcs", out), 0);
    EXPECT_EQ(out, "wo de");
    EXPECT_EQ(case_field_of_clause(*tables, 5, "idcs", out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(case_field_of_clause(*tables, 4, "ldcs", out), -1);
}

TEST(CasePatternReadersTest, SlotsAndTheirLimits) {
    std::vector<ParsedCaseSlot> slots;
    EXPECT_EQ(case_pattern_slots(E("[が,Ｘ][][*.pos=\"*\"][ga]/[を][][][wo]"), slots), 2);
    EXPECT_EQ(slots[0].surfaces.size(), 2u);
    EXPECT_EQ(slots[0].condition, "*.pos=\"*\"");
    EXPECT_EQ(case_pattern_slots("", slots), 0);
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += (i ? "/" : "") + E("[が][][][ga]");
    const std::string thirteen = twelve + "/" + E("[が][][][ga]");
    EXPECT_EQ(case_pattern_slots(twelve, slots), 12);
    // One pattern past the limit of 12 fails the whole text instead of being cut off.
    EXPECT_EQ(case_pattern_slots(thirteen, slots), -1);
    // The deep case has 11 bytes, over the 9 allowed.
    EXPECT_EQ(case_pattern_slots(E("[が][][][ganbarimasu]"), slots), -1);
    // Six markers where five is the limit.
    EXPECT_EQ(case_pattern_slots(E("[が,を,に,で,へ,と][][][ga]"), slots), -1);
    // A flat pattern with a label is not a four-field text.
    EXPECT_EQ(case_pattern_slots(E("[が]=subj"), slots), -1);
}

TEST(CasePatternReadersTest, DeepCasesOfAParticle) {
    const std::string defaults = E("[が][][][ga]/[を][][][wo]");
    std::string out;
    EXPECT_EQ(deep_cases_of_particle(defaults, E("が"), out), 0);
    EXPECT_EQ(out, "ga");
    // The reader appends, so without this the later result would start with ga.
    out.clear();
    EXPECT_EQ(deep_cases_of_particle(defaults, E("に"), out), 2);
    // The wildcard に* also matches に alone, so both slots match and their deep cases join in slot
    // order.
    EXPECT_EQ(deep_cases_of_particle(E("[に*][][][ni]/[に][][][loc]"), E("に"), out), 0);
    EXPECT_EQ(out, "ni|loc");
    EXPECT_EQ(deep_cases_of_particle("", E("が"), out), 1);
    EXPECT_EQ(deep_cases_of_particle(E("[が][][][ga"), E("が"), out), -1);
}

TEST(CasePatternReadersTest, PartOfSpeechAlternatives) {
    EXPECT_EQ(pos_match_any("DVSX|DV", "DV"), 0);  // no bytes of the longer one remain
    EXPECT_EQ(pos_match_any("N*|D*", "DV"), 0);
    EXPECT_EQ(pos_match_any("N*|M*", "DV"), 1);
    // The first alternative is 300 bytes long, which ends the search before DV is reached.
    EXPECT_EQ(pos_match_any(std::string(300, 'D') + "|DV", "DV"), 1);
}

}  // namespace
