#include "je-engine/morphology/rule_term_matcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "je-engine/lookup/dictionary_test_support.h"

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

// The first-byte test names the field its term names: a word with the
// term's text in that field may hold the condition, and does; a word with
// the text in every other field fails at the first byte, and so does
// Holds.
TEST(RuleTermMatcher, FirstByteTestReadsTheFieldItsTermNames) {
    BunsetsuTables tables;
    const auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    RuleTermMatcher matcher(tables, *area);
    ASSERT_EQ(tables.load_bunsetsu_dic(kBuilt), 0);
    // A plain text of delbuf short enough for every field, under each
    // field kind.
    const auto delbuf = tables.SectionBytes(bunsetsu_format::kDelbuf);
    std::string_view text;
    for (std::size_t at = 1; at < delbuf.size() && text.empty();
         at += std::strlen(reinterpret_cast<const char*>(&delbuf[at])) + 1) {
        const std::string_view found(reinterpret_cast<const char*>(&delbuf[at]));
        if (delbuf[at - 1] == 0 && !found.empty() && found.size() < sizeof SourceWord{}.pos &&
            found.find_first_of("*?") == std::string_view::npos)
            text = found;
    }
    ASSERT_FALSE(text.empty());
    const auto base =
        static_cast<std::int16_t>(text.data() - reinterpret_cast<const char*>(delbuf.data()) - 1);
    const auto fill = [&](char* field) { std::memcpy(field, text.data(), text.size()); };
    struct Case {
        int kind;
        char* (*field)(SourceWord&);
    };
    const Case cases[] = {
        {kRuleKindSurface, [](SourceWord& w) { return w.surface; }},
        {kRuleKindPos, [](SourceWord& w) { return w.pos; }},
        {kRuleKindSubpos, [](SourceWord& w) { return w.conj; }},
        {kRuleKindForm, [](SourceWord& w) { return w.category; }},
    };
    for (const Case& named : cases) {
        SCOPED_TRACE(named.kind);
        const std::uint16_t terms[kRuleMaxTerms] = {
            static_cast<std::uint16_t>(named.kind << 8 | 1)};
        const RuleTermMatcher::Condition condition = matcher.Compile(terms, base);
        SourceWord holding;
        SourceWord elsewhere;
        fill(named.field(holding));
        for (const Case& other : cases) {
            if (other.kind != named.kind) fill(other.field(elsewhere));
        }
        EXPECT_TRUE(RuleTermMatcher::MayHold(condition, holding));
        EXPECT_TRUE(RuleTermMatcher::Lead(condition).MayHold(holding));
        EXPECT_TRUE(matcher.Holds(condition, holding));
        EXPECT_FALSE(RuleTermMatcher::Lead(condition).MayHold(elsewhere));
        EXPECT_FALSE(matcher.Holds(condition, elsewhere));
    }
}

}  // namespace
}  // namespace je
