/*
 * Checks the functions that recognise a token by its text alone, then the readings made for such
 * tokens, then the domain counts that readings are matched against. The text checks need no setup,
 * while the reading tests build their entries in a temporary dictionary owned by a fixture. The
 * values lie mostly on both sides of a limit, so moving a limit by one makes a test fail.
 */
#include <gtest/gtest.h>

#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/lexical/domain_state.h"
#include "ej-engine/lexical/engine_diagnostics.h"
#include "ej-engine/lexical/lexical_chart_builder.h"
#include "ej-engine/lexical/reading_properties.h"

namespace ej {
namespace {

// Every text runs through all four checks, since shapes may overlap: "1999" is a year and a
// decimal, "10-20" a decimal too. "1000" and "2201" lie just outside the years.
TEST(SpecialEntries, NumberShapes) {
    struct Case {
        const char* text;
        bool deciHyphenDeci, year, decimal;
        const char* ordinal;  // null: no ordinal
    };
    const Case cases[] = {
        {"1999", false, true, true, nullptr},      {"1000", false, false, true, nullptr},
        {"2201", false, false, true, nullptr},     {"10-20", true, false, true, nullptr},
        {"-20", false, false, false, nullptr},     {"10-", false, false, false, nullptr},
        {"10-20-30", false, false, true, nullptr}, {"3.14", false, false, true, nullptr},
        {"1,000", false, false, true, nullptr},    {"-", false, false, false, nullptr},
        {",", false, false, false, nullptr},       {"21st", false, false, false, "21"},
        {"22nd", false, false, false, "22"},       {"23rd", false, false, false, "23"},
        {"4TH", false, false, false, "4"},         {"22st", false, false, false, nullptr},
        {"1,000th", false, false, false, "1,000"}, {"th", false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDeciHyphenDeci(c.text), c.deciHyphenDeci);
        EXPECT_EQ(IsYearNumber(c.text), c.year);
        EXPECT_EQ(IsDecimalNumber(c.text), c.decimal);
        std::string digits;
        EXPECT_EQ(OrdinalDigits(c.text, &digits), c.ordinal != nullptr);
        // OrdinalDigits leaves the string alone on failure, so it is compared only for real
        // ordinals.
        if (c.ordinal) {
            EXPECT_EQ(digits, c.ordinal);
        }
    }
}

TEST(SpecialEntries, InitialSequences) {
    EXPECT_TRUE(IsInitialSequence("U.S.A.", false));
    EXPECT_TRUE(IsInitialSequence("U.S.", false));
    EXPECT_FALSE(IsInitialSequence("U.S", false));
    EXPECT_TRUE(IsInitialSequence("U.S", true));
    // Too short even with a period after it.
    EXPECT_FALSE(IsInitialSequence("A.", true));
    EXPECT_FALSE(IsInitialSequence("u.s.", false));
    EXPECT_EQ(CountDigits("R2D2"), 2);
}

// GoogleTest builds a new fixture for each test, so entries from one test are not found by the
// next.
class SyntheticReadings : public ::testing::Test {
  protected:
    SyntheticReadings() { temp_.CreateTemporary(); }
    FinePOS_EX Make(const char* partOfSpeech) {
        return MakeSyntheticReading(temp_, "word", "word", partOfSpeech).GetFinePOS();
    }
    Dictionary_EX temp_;
};

TEST_F(SyntheticReadings, ScaledScoresSaturateBothWays) {
    const FinePOS_EX reading = Make("N_HYPHEN");
    // The three products beyond 16 bits or below zero are -60000, 60000 and -200; only the first
    // two are clamped. SetScore resets the shared reading before each case.
    for (auto [start, factor, expected] :
         {std::tuple{-20000, 3, -32768}, std::tuple{20000, 3, 32767}, std::tuple{-100, 2, -200},
          std::tuple{100, 0, 0}}) {
        SetScore(reading, static_cast<std::int16_t>(start));
        ScaleScore(reading, factor);
        EXPECT_EQ(GetScore(reading), expected) << start << " x " << factor;
    }
}

// Both calls use the headword "word", so they meet in one entry but must still add separate
// readings.
TEST_F(SyntheticReadings, SameTextSharesOneEntry) {
    const FinePOS_EX a = Make("N_YEAR");
    const FinePOS_EX b = Make("N_DECINUM");
    EXPECT_TRUE(IsSameEntryOf(a.GetEntry(), b.GetEntry()));
    EXPECT_FALSE(SameFinePOS(a, b));
}

TEST_F(SyntheticReadings, DomainsOutsideTheRangeAreIgnoredWithADiagnostic) {
    const FinePOS_EX reading = Make("N_YEAR");
    // Only 3 lies in the range, and its count of 3 is just enough to make it active.
    reading.rep().SetPairs(reading.key(), {{81, 5}, {0, 5}, {3, 2}});
    DomainState state;
    state.counts[3] = 3;
    DomainMatch match;
    EXPECT_NO_THROW(match = state.FinePOSDomainMatch(reading));
    EXPECT_TRUE(match.activeMatch);
    EXPECT_NE(LastDiagnostic().find("outside 1 to 80"), std::string::npos);
}

// A count of 2 leaves the state neutral and 3 makes the domain active. Domain 80 has no count and
// becomes active through Merge alone.
TEST(DomainStateTest, ActivityNeedsMoreThanTwoOrASelection) {
    DomainState state;
    EXPECT_TRUE(state.IsNeutral());
    state.counts[5] = 2;
    EXPECT_FALSE(state.IsActive(5));
    EXPECT_TRUE(state.IsNeutral());
    state.counts[5] = 3;
    EXPECT_TRUE(state.IsActive(5));
    EXPECT_FALSE(state.IsNeutral());
    CategorySet selected;
    AddDomain(selected, 80);
    AddDomain(selected, 81);  // no such domain: ignored
    state.Merge(selected);
    EXPECT_TRUE(HasDomain(state.ActiveSet(), 80));
    EXPECT_TRUE(HasDomain(state.ActiveSet(), 5));
    EXPECT_FALSE(HasDomain(state.ActiveSet(), 81));
}

}  // namespace
}  // namespace ej
