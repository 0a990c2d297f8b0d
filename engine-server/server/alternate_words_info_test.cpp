/*
 * Pins down the two free functions with tables of cases, building no COM object and needing no
 * dictionary.
 */
#include "engine-server/server/alternate_words_info.h"

#include <gtest/gtest.h>

#include "ej-engine/parse/category_classes.h"

namespace {

// The first five cases set one value each to show where it lands; the last fills the four lower
// fields with ones, giving 10239.
TEST(AlternateWordsInfo, FiveReportedValuesPackIntoTheSourcePartOfSpeech) {
    const struct {
        ej::SourceFormDescriptor form;
        std::uint32_t packed;
    } cases[] = {
        {{1, 0, 0, 0, 0}, 2048}, {{0, 1, 0, 0, 0}, 256},
        {{0, 0, 1, 0, 0}, 16},   {{0, 0, 0, 1, 0}, 4},
        {{0, 0, 0, 0, 3}, 3},    {{4, 7, 15, 3, 3}, 4 * 2048 + 7 * 256 + 15 * 16 + 3 * 4 + 3},
    };
    for (const auto& c : cases) EXPECT_EQ(PackSourcePOS(c.form), c.packed) << c.packed;
}

TEST(AlternateWordsInfo, GrammarSymbolNamesCompareFromTheirFirstLetter) {
    // The result is dereferenced at once, so a name used here must be a category that FindCategory
    // knows.
    auto symbol = [](std::string_view name) { return *ej::FindCategory(name); };
    const struct {
        std::uint32_t a, b;
        int result;
    } cases[] = {
        {symbol("ADJ"), symbol("ADJP"), -1},  // a runs out first
        {symbol("ADJP"), symbol("ADJ"), 1},  {symbol("ADJ"), symbol("ADV"), -1},
        {symbol("ADV"), symbol("ADV"), 0},   {0, symbol("ADV"), 1},  // "<<BAD>>" from its "B"
        {symbol("ADV"), 999999, 0},                                  // no name, hence no letter
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareGrammarSymbolNames(c.a, c.b), c.result) << c.a << " " << c.b;
}

}  // namespace
