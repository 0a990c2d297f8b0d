/*
 * Checks the name lookup against a hand-written list of codes, covering each named code once and
 * then the numbers at and beyond both ends of the table.
 */
#include "je-server/engine/high_level_pos_names.h"

#include <gtest/gtest.h>

TEST(HighLevelPOSNameTest, NamesEveryCodeAndMiscOtherOutsideTheTable) {
    // The last three cases are the edges: 0 has the fallback as its own entry, 15 is one past the
    // last entry and -1 lies below the first.
    const std::pair<int, const char*> cases[] = {{1, "Noun"},
                                                 {2, "ProperNoun"},
                                                 {3, "SahenNoun"},
                                                 {4, "Verb"},
                                                 {5, "Adjective"},
                                                 {6, "Nominal Adjective"},
                                                 {7, "Adverb"},
                                                 {8, "Conjunction"},
                                                 {9, "Determiner"},
                                                 {10, "Article"},
                                                 {11, "Prefix"},
                                                 {12, "Suffix"},
                                                 {13, "Counting Suffix"},
                                                 {14, "Function"},
                                                 {0, "MiscOther"},
                                                 {15, "MiscOther"},
                                                 {-1, "MiscOther"}};
    // The code is streamed so that a failure says which case it was.
    for (const auto& [code, name] : cases) EXPECT_EQ(HighLevelPOSName(code), name) << code;
}
