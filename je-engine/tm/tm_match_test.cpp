/*
 * Checks how stored pairs are cut into records: where unkeyed text breaks, which Japanese position
 * a keyed span receives, and that inconsistent keys fail without touching the caller's list. Pairs
 * go straight to the cutting function, so no memory has to be opened.
 */
#include "je-engine/tm/tm_match.h"

#include <gtest/gtest.h>

namespace je {
namespace {

std::vector<std::string> english_of(const std::vector<TmWordRecord>& records) {
    std::vector<std::string> pieces;
    for (const TmWordRecord& record : records) pieces.push_back(record.english);
    return pieces;
}

TEST(TmMatch, UnkeyedTargetsBreakAtWordsWithin37Bytes) {
    const struct {
        const char* what;
        std::string target;
        std::vector<std::string> pieces;
    } cases[] = {
        {"words",
         "The quick brown fox jumps over the lazy dog and then runs far away into the woods.",
         {"The quick brown fox jumps over the", "lazy dog and then runs far away into",
          "the woods."}},
        // The space behind a run cut at its limit starts the next piece.
        {"37 bytes without a space",
         std::string(37, 'x') + " tail",
         {std::string(37, 'x'), " tail"}},
        {"two-byte character reaching 38",
         std::string(36, 'x') + "\xA4\xA2" + "y",
         {std::string(36, 'x') + "\xA4\xA2", "y"}},
        {"empty", "", {}},
    };
    // In the first case the second piece has 36 bytes and its space is the 37th byte read, which
    // makes it the longest piece that can end at a space.
    for (const auto& c : cases) {
        std::vector<TmWordRecord> records;
        ASSERT_TRUE(tm_match_pieces({"\xA4\xA2", c.target}, records)) << c.what;
        EXPECT_EQ(english_of(records), c.pieces) << c.what;
        for (const TmWordRecord& record : records) {
            EXPECT_EQ(record.source, record.english);
            EXPECT_EQ(record.sourceStart, 0);
            EXPECT_EQ(record.wordClass, "dmtm");
        }
    }
}

TEST(TmMatch, KeyedSpansCarryTheJapanesePosition) {
    // Source "あいうえ": key 1 over "うえ" (bytes 4-7); target "see it here",
    // key 1 over "it" (bytes 4-5).
    std::vector<TmWordRecord> records;
    ASSERT_TRUE(tm_match_pieces({"\xA4\xA2\xA4\xA4\xA4\xA6\xA4\xA8\t1;4;7", "see it here\t1;4;5"},
                                records));
    // The spaces around the keyed word disappear: the run before the key gives up its last one,
    // and the walk steps over the one behind it.
    ASSERT_EQ(english_of(records), (std::vector<std::string>{"see", "it", "here"}));
    EXPECT_EQ(records[1].source, "\xA4\xA6\xA4\xA8");
    EXPECT_EQ(records[1].sourceStart, 3);
    EXPECT_EQ(records[1].sourceLength, 2);

    // The key covers the whole target, so no unkeyed piece is made. Its number 7 only has to agree
    // on both sides; it need not count from 1.
    ASSERT_TRUE(tm_match_pieces({"\xA4\xA2\xA4\xA4\t7;0;3", "hello\t7;0;4"}, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].sourceStart, 1);
    EXPECT_EQ(records[0].sourceLength, 2);
}

TEST(TmMatch, InconsistentKeysFailTheMatch) {
    // With 134 bytes the span 0 to 132 lies inside the text, so that case fails on its length of
    // 133 alone.
    const std::string longSource(134, 'x');
    const struct {
        const char* what;
        TmPair stored;
    } cases[] = {
        {"target key without source key", {"ab\t1;0;1", "xy\t2;0;1"}},
        {"source key without target key", {"ab\t1;0;1", "xy"}},
        {"target span past the text", {"ab\t1;0;1", "xy\t1;0;5"}},
        {"source span of 133", {longSource + "\t1;0;132", "xy\t1;0;1"}},
        {"malformed keys", {"ab\t1;0", "xy\t1;0;1"}},
    };
    // The first, second and last cases fail while the keys are parsed, the third when its span is
    // mapped onto the target, and the fourth during the walk.
    for (const auto& c : cases) {
        std::vector<TmWordRecord> records{{"keep", "keep"}};
        EXPECT_FALSE(tm_match_pieces(c.stored, records)) << c.what;
        EXPECT_EQ(records.size(), 1u) << c.what;
    }
}

TEST(TmMatch, SentencesOutsideTheLookupLengthAreNotSearched) {
    std::vector<TmWordRecord> records;
    EXPECT_FALSE(tm_match_sentence("", records));
    EXPECT_FALSE(tm_match_sentence(std::string(2000, 'x'), records));
}

}  // namespace
}  // namespace je
