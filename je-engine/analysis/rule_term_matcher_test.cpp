#include "je-engine/analysis/rule_term_matcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "je-engine/analysis/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

const std::filesystem::path kBuilt = std::filesystem::path(ZT_BINARY_DIR) / "share/ztpro/je";

SourceWord WordOf(const char* category) {
    SourceWord word;
    const std::string euc = Euc(category);
    std::memcpy(word.category, euc.c_str(), euc.size() + 1);
    std::memcpy(word.surface, euc.c_str(), euc.size() + 1);
    word.length = 1;
    return word;
}

// The reduction condition is read once per load of the tables: before a
// load it never holds, after one it is the loaded condition (unknown words
// give way), and a word's answer is the one the terms give when read anew.
TEST(RuleTermMatcher, ReductionConditionFollowsTheLoadedTables) {
    BunsetsuTables tables;
    const auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    RuleTermMatcher matcher(tables, *area);
    const SourceWord unknown = WordOf("英未");
    const SourceWord noun = WordOf("名");
    EXPECT_FALSE(matcher.GivesWay(unknown));
    ASSERT_EQ(tables.load_bunsetsu_dic(kBuilt), 0);
    EXPECT_TRUE(matcher.GivesWay(unknown));
    EXPECT_FALSE(matcher.GivesWay(noun));
    // Answers kept by category stay those of each category, whatever came
    // between, and bytes after the category's end change nothing.
    SourceWord padded = WordOf("英未");
    padded.category[sizeof padded.category - 1] = 'x';
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(matcher.GivesWay(unknown));
        EXPECT_FALSE(matcher.GivesWay(noun));
        EXPECT_TRUE(matcher.GivesWay(padded));
    }
    const auto& terms = tables.ReductionCondition();
    for (const SourceWord* word : {&unknown, &noun}) {
        EXPECT_EQ(matcher.Holds(matcher.Compile(terms.data(), -1), *word),
                  matcher.Holds(terms.data(), -1, *word));
    }
    // A term whose text lies outside delbuf makes a condition that never holds.
    const std::uint16_t outside[kRuleMaxTerms] = {static_cast<std::uint16_t>(26 << 8 | 0x01)};
    EXPECT_FALSE(matcher.Holds(outside, 30000, unknown));
}

}  // namespace
}  // namespace je
