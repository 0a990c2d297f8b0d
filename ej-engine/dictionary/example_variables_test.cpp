/*
 * Checks the sentence matcher, its pair list and the small text helpers. Successful matches are
 * compared pair by pair and range by range, and failed ones must leave data that was already there
 * alone. The list's growth is followed through its reported capacity, and the helpers get texts
 * cut at awkward places.
 */
#include "ej-engine/dictionary/example_variables.h"

#include <gtest/gtest.h>

#include "platform/win32/codepage.h"

namespace ej {

namespace {

// Expected texts are written in UTF-8 here and compared in Shift-JIS.
std::string Sjis(std::string_view utf8) { return WideToMultiByte(932, Utf8ToUtf16(utf8)); }

// Pairs are compared as whole vectors, so they must be listed in the order in which the matchers
// add them.
std::vector<VariablePair> Pairs(std::initializer_list<std::pair<const char*, const char*>> utf8) {
    std::vector<VariablePair> pairs;
    for (const auto& [replaced, replacement] : utf8)
        pairs.push_back({Sjis(replaced), Sjis(replacement)});
    return pairs;
}

// Each row exercises one kind of variable word. The number rows also show a final comma or period
// and the dollar sign vanishing, while the percent sign is kept and widened.
TEST(ExampleVariables, VariableWordsGivePairs) {
    struct Case {
        const char* input;
        const char* example;
        std::vector<VariablePair> pairs;
    } cases[] = {
        {"I PAID 300 DOLLARS", "I PAID 120 DOLLARS",
         Pairs({{"１２０", "３００"}, {"120", "３００"}})},
        {"AT 3:45", "AT 10:00",
         Pairs({{"１０：００分", "３：４５分"},
                {"10：00分", "３：４５分"},
                {"１０：００", "３：４５"},
                {"10:00", "３：４５"}})},
        {"IT IS 12,", "IT IS 7.", Pairs({{"７", "１２"}, {"7", "１２"}})},
        {"COSTS $5", "COSTS $9", Pairs({{"９", "５"}, {"9", "５"}})},
        {"UP 5%", "UP 10%", Pairs({{"１０％", "５％"}, {"10%", "５％"}})},
        {"ON MONDAY", "ON FRIDAY", Pairs({{"金曜日", "月曜日"}, {"Friday", "Monday"}})},
        {"IN MAY", "IN SEPT.", Pairs({{"９月", "５月"}, {"9月", "５月"}, {"Sept.", "May"}})},
        {"ON WED.", "ON SUNDAY", Pairs({{"日曜日", "水曜日"}, {"Sunday", "Wed."}})},
        // Equal sentences with a variable word map the value to itself.
        {"IN 2001", "IN 2001", Pairs({{"２００１", "２００１"}, {"2001", "２００１"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        VariablePairList list;
        std::vector<EqualRange> ranges;
        // A fresh list is used for each row because a match appends to it; the assertion stops the
        // test if nothing matched.
        ASSERT_TRUE(MatchExampleWithVariables(c.input, c.example, list, &ranges));
        EXPECT_EQ(list.Pairs(), c.pairs);
    }
}

TEST(ExampleVariables, EqualRangesCoverTheEqualWords) {
    VariablePairList list;
    std::vector<EqualRange> ranges;
    ASSERT_TRUE(
        MatchExampleWithVariables("I PAID 300 DOLLARS", "I PAID 120 DOLLARS", list, &ranges));
    // The gap from 7 to 10 is the word 300, which differs from the example and so has no range.
    EXPECT_EQ(ranges, (std::vector<EqualRange>{{0, 1}, {2, 6}, {11, 18}}));
    // Offsets are those of the words, also after a run of spaces.
    ASSERT_TRUE(MatchExampleWithVariables("I  PAID 3", "I PAID 4", list, &ranges));
    // The list is reused here and keeps its earlier pairs, but the ranges are those of the second
    // call alone.
    EXPECT_EQ(ranges, (std::vector<EqualRange>{{0, 1}, {3, 7}}));
}

TEST(ExampleVariables, MismatchesFailAndChangeNothing) {
    // The rows reach different refusals: no variable found, unequal plain words, and one sentence
    // ending before the other.
    const std::pair<const char*, const char*> cases[] = {
        {"I SAW THE DOG", "I SAW THE DOG"},            // no variable word
        {"I PAID 3 EUROS", "I PAID 4 DOLLARS"},        // a different plain word
        {"I PAID 3 DOLLARS NOW", "I PAID 4 DOLLARS"},  // input longer
        {"I PAID 3", "I PAID 4 DOLLARS"},              // example text left over
        {"3 CAT", "4 CATS"},                           // a word only begins the example's word
        {"AT 3:45", "AT NOON"},
        {"PAID 300", "PAID 1A"},  // not a value in the example
    };
    for (const auto& [input, example] : cases) {
        SCOPED_TRACE(input);
        VariablePairList list;
        // One pair and one range are put in beforehand, so that a failed match that cleared or
        // added something would show in the counts.
        list.Append({"x", "y"});
        std::vector<EqualRange> ranges{{1, 2}};
        EXPECT_FALSE(MatchExampleWithVariables(input, example, list, &ranges));
        EXPECT_EQ(list.Count(), 1u);
        EXPECT_EQ(ranges.size(), 1u);
    }
}

TEST(ExampleVariables, OverlongValuesAreRefused) {
    // The limit is 255 bytes per text, so the replacement is refused although the example's own
    // value is a single digit.
    const std::string digits(200, '7');  // 400 bytes full-width
    VariablePairList list;
    EXPECT_FALSE(MatchExampleWithVariables("PAID " + digits, "PAID 5", list, nullptr));
    EXPECT_EQ(list.Count(), 0u);
}

TEST(ExampleVariables, PairListGrowsExactlyThenByATenth) {
    VariablePairList list;
    const VariablePair pair{"a", "b"};
    // Up to 160 pairs the capacity equals the count after every append.
    for (std::size_t n = 1; n <= 160; ++n) {
        list.Append(pair);
        ASSERT_EQ(list.Capacity(), n);
    }
    list.Append(pair);
    EXPECT_EQ(list.Capacity(), 177u);  // 161 * 1.1
    list.Resize(200, {"c", "d"});
    // 200 exceeds the capacity of 177, so it grows again: 200 * 11 / 10 = 220.
    EXPECT_EQ(list.Capacity(), 220u);
    EXPECT_EQ(list[199], (VariablePair{"c", "d"}));
    list.Reserve(10);
    // Reserving less than the count cuts the list from 200 pairs to 10.
    EXPECT_EQ(list.Count(), 10u);
}

TEST(ExampleVariables, TranslationSideNamesAndLengths) {
    EXPECT_TRUE(StartsWithWeekdayName(Sjis("土曜日に")));
    EXPECT_TRUE(StartsWithWeekdayName("Tues. morning"));
    // Neither "Tuesday" nor "Tues." begins this text, as both are longer than it.
    EXPECT_FALSE(StartsWithWeekdayName("Tue"));
    EXPECT_TRUE(StartsWithMonthName("Sept. 3"));
    EXPECT_TRUE(StartsWithMonthName("May"));
    EXPECT_FALSE(StartsWithMonthName("MAY"));
    EXPECT_EQ(ShiftJisLength(Sjis("５月")), 4u);
    // The explicit length keeps the NUL and the letters after it in the string, so the count of 2
    // shows that counting stops at the NUL.
    EXPECT_EQ(ShiftJisLength(std::string("ab\0cd", 5)), 2u);
    EXPECT_EQ(ShiftJisLength("a\x82"), 2u);  // a lead byte without its trail byte
}

}  // namespace

}  // namespace ej
