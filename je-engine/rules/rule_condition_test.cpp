/*
 * Checks rlmatch_terms, which evaluates a list of packed 16-bit terms, and rlmatch, which tests
 * one field of a word. The join test installs a wildcard callback that logs the first letter of
 * the pattern it is asked for, so the skipped terms can be checked along with the result. The
 * callback and the cases share `truth` and `evaluated`, which have to be reset before each case.
 */
#include "je-engine/rules/rule_condition.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Terms test the surface kind; the wildcard callback answers from `truth`
// and records which terms ran.
std::map<char, bool> truth;
std::string evaluated;

int RecordingMatch(const char*, const char* pattern) {
    evaluated += pattern[0];
    return truth[pattern[0]] ? 0 : 1;
}

constexpr std::uint16_t kAnd = 0, kOr = 0x4000, kGroup = 0x8000, kNot = 0x2000;
// Offsets of the texts "a" to "e" in kText.
constexpr char kText[] = "xa\0b\0c\0d\0e";

// Packs the offset of the letter's text into the low byte, kind 23 above it and the join flags on
// top: 'c' gives 1 + 2 * 2 = 5, so 0x1705 without flags. Such a term is never the 0 that ends a
// list.
std::uint16_t Term(char letter, std::uint16_t joins) {
    return static_cast<std::uint16_t>(1 + 2 * (letter - 'a')) | (23 << 8) | joins;
}

}  // namespace

TEST(RuleCondition, AndBindsTighterThanOrWithShortCuts) {
    // `ran` lists the terms that must be asked, in order. In the third case the condition reads (a
    // or b) and c: a is true, so b is skipped but c is still asked. In the fourth a and b are both
    // false, so c is skipped.
    struct Case {
        std::vector<std::uint16_t> terms;
        std::string trueTerms;
        int result;
        std::string ran;
    } cases[] = {
        {{Term('a', 0), Term('b', kAnd), Term('c', kOr)}, "c", 1, "ac"},
        {{Term('a', 0), Term('b', kAnd), Term('c', kOr)}, "ab", 1, "ab"},
        {{Term('a', 0), Term('b', kOr), Term('c', kAnd | kGroup)}, "ac", 1, "ac"},
        {{Term('a', 0), Term('b', kOr), Term('c', kAnd | kGroup)}, "c", 0, "ab"},
        {{Term('a', 0), Term('b', kOr), Term('c', kAnd | kGroup), Term('d', kOr | kGroup)},
         "d",
         1,
         "abd"},
        {{Term('a', 0), Term('b', kAnd | kGroup), Term('c', kOr | kGroup)}, "ab", 1, "ab"},
        {{Term('a', 0), Term('b', kAnd), Term('c', kAnd), Term('d', kOr | kGroup)}, "d", 1, "ad"},
        {{Term('a', kNot), Term('b', kAnd | kNot)}, "", 1, "ab"},
    };
    RuleMatchContext context;
    context.wildcardMatch = RecordingMatch;
    RuleWord word;
    for (const auto& c : cases) {
        truth.clear();
        for (char t : c.trueTerms) truth[t] = true;
        evaluated.clear();
        std::vector<std::uint16_t> terms = c.terms;
        terms.push_back(0);
        EXPECT_EQ(rlmatch_terms(context, terms.data(), word, 0, kText, nullptr), c.result) << c.ran;
        EXPECT_EQ(evaluated, c.ran);
    }
    const std::uint16_t empty[] = {0};
    const std::uint16_t negatedEmpty[] = {kNot};
    EXPECT_EQ(rlmatch_terms(context, empty, word, 0, kText, nullptr), 1);
    EXPECT_EQ(rlmatch_terms(context, negatedEmpty, word, 0, kText, nullptr), 0);
    // No more than ten terms are read.
    truth = {{'a', true}, {'b', false}};
    evaluated.clear();
    // No 0 ends this list, so only the count can stop the reading; an eleventh term would log 'b'
    // and turn the result to 0.
    std::vector<std::uint16_t> eleven(10, Term('a', kAnd));
    eleven.push_back(Term('b', kAnd));
    // The -1 and the shifted text pointer cancel out, so the offsets still reach the same letters.
    EXPECT_EQ(rlmatch_terms(context, eleven.data(), word, -1, kText + 1, nullptr), 1);
    EXPECT_EQ(evaluated, std::string(10, 'a'));
}

TEST(RuleCondition, FieldKinds) {
    char printed[200] = {};
    std::FILE* out = fmemopen(printed, sizeof printed - 1, "w");
    RuleDiagnostics diagnostics{1, false, out, out};
    RuleMatchContext context;
    context.diagnostics = &diagnostics;
    RuleWord word;
    word.number = 's';
    word.gender = 'm';
    word.swcnt = 2;
    word.subpos = "\x41\x42";
    word.flags[0] = 0x20;
    word.flags[1] = 0x05;
    struct Case {
        int kind;
        const char* value;
        int holds;
    } cases[] = {
        {27, "s", 1}, {27, "p", 0}, {27, "sp", 0}, {28, "m", 1}, {29, " 2", 1}, {29, "2x", 1},
        {29, "3", 0}, {29, "", 0},  {30, "NO", 1}, {30, "m", 0}, {31, "i", 1},  {31, "I", 1},
        {31, "B", 0}, {31, "E", 1}, {31, "p", 1},  {31, "G", 0}, {31, "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rlmatch(context, c.kind, c.value, word, 0, nullptr), c.holds)
            << c.kind << c.value;
        EXPECT_EQ(rlmatch(context, c.kind, c.value, word, 1, nullptr), 1 - c.holds)
            << c.kind << c.value;
    }
    std::fflush(out);
    // The pattern "sp" is reported once per call, and the loop calls it plain and negated.
    EXPECT_STREQ(
        printed,
        "*** Found Error in rlmatch (number=sp)\n*** Found Error in rlmatch (number=sp)\n");
    std::fclose(out);

    // Direction 0 reads kind 25 as bits padded with 0x40.
    context.directionCode = 0;
    // The record still points at the closed stream, so it is detached before the next calls.
    context.diagnostics = nullptr;
    EXPECT_EQ(rlmatch(context, 25, "\x41\x40", word, 0, nullptr), 1);
    // 0x44 carries the bit 0x04, which is not set in the 0x42 of `subpos`.
    EXPECT_EQ(rlmatch(context, 25, "\x41\x44", word, 0, nullptr), 0);
    EXPECT_EQ(rlmatch(context, 25, "\x01\x02\x40", word, 0, nullptr), 1);
    EXPECT_EQ(rlmatch(context, 25, "", word, 0, nullptr), 1);
}

TEST(RuleCondition, PropertyKindsUseTheNameTable) {
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    RuleWord word;
    ASSERT_EQ(prop_update(*area, &word.properties, "sem", "hum", kPropReplace), 0);
    RuleMatchContext context;
    context.area = area.get();
    // The kind indexes this table, so kind 0 reads the property "sem" and kind 1 uses "s m".
    const RuleNameSlot names[] = {"sem", "s m"};
    EXPECT_EQ(rlmatch(context, 0, "h*", word, 0, names), 1);
    EXPECT_EQ(rlmatch(context, 0, "obj", word, 0, names), 0);
    EXPECT_EQ(rlmatch(context, 0, "obj", word, 1, names), 1);
    // A compare error fails the test, so the negated term holds.
    EXPECT_EQ(rlmatch(context, 1, "x", word, 0, names), 0);
    EXPECT_EQ(rlmatch(context, 1, "x", word, 1, names), 1);
}
