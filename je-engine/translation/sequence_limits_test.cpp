/*
 * Checks the setting reader against a table of texts and word counts, then takes one limits object
 * through a sentence and into the next. The second test depends on its call order, as the counts
 * carry over from step to step until BeginSentence clears them.
 */
#include "je-engine/translation/sequence_limits.h"

#include <gtest/gtest.h>

namespace je {
namespace {

TEST(SequenceLimits, TrypmaxSettings) {
    const struct {
        const char* setting;  // null: absent
        int words;
        int limit;
    } cases[] = {
        {nullptr, 5, 10},   {"A", 5, 0},         {"all", 5, 0},      {"3", 5, 3},
        {"20", 5, 10},      {"0", 5, 10},        {"-2", 5, 10},      {"x", 5, 10},
        {"2/10,5/1", 4, 5}, {"2/10,5/1", 12, 2}, {"2/10,5/8", 4, 5},  // none fits: the last pair's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "absent");
        EXPECT_EQ(
            read_trypmax(c.setting ? std::optional<std::string_view>(c.setting) : std::nullopt,
                         c.words),
            c.limit);
    }
}

TEST(SequenceLimits, ThirtySequencesASentence) {
    SequenceLimits limits;
    limits.BeginSentence();
    for (int i = 0; i < kSequenceTryMax; ++i) EXPECT_TRUE(limits.TakeSequence());
    EXPECT_FALSE(limits.TakeSequence());
    limits.CountParse();
    EXPECT_FALSE(limits.ParsesLeft(1));
    EXPECT_TRUE(limits.ParsesLeft(2));
    // Both counts are above 0 by now, so the two checks below show that each was reset.
    limits.BeginSentence();
    EXPECT_TRUE(limits.TakeSequence());
    EXPECT_TRUE(limits.ParsesLeft(1));
}

}  // namespace
}  // namespace je
