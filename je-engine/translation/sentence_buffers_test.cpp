// The sentence character buffers: alignment of source and English words,
// spaces, groups of their own, the overflow marks.
#include "je-engine/translation/sentence_buffers.h"

#include <gtest/gtest.h>

namespace je {
namespace {

// Seven two-byte characters in all, eight, two and four bytes long, so the three words fill 14
// bytes of a source buffer.
const std::string kFile = "\xA5\xD5\xA5\xA1\xA5\xA4\xA5\xEB";  // ファイル
const std::string kO = "\xA4\xF2";                             // を
const std::string kOpen = "\xB3\xAB\xA4\xAF";                  // 開く

SentenceBuffers ThreeWords(const std::vector<BufferEnglishWord>& english) {
    SentenceBuffers buffers;
    // The closing ideographic space adds its two bytes to the 14 of the words.
    EXPECT_EQ(build_source_buffer({{0, kFile}, {1, kO}, {2, kOpen}}, buffers.source,
                                  buffers.sourceGroups),
              14 + 2);
    // The last word number is 2, and 2 + 3 gives 5.
    EXPECT_EQ(buffers.sourceGroups, 5);
    assemble_english_sentence(english, buffers.source, buffers.target, buffers.groups);
    return buffers;
}

TEST(SentenceBuffers, SourceWordsAndTheirEnglishShareAGroup) {
    // Word n carries group n + 2 in the source, so "open" for word 2 gets group 4 and "file" for
    // word 0 gets group 2. The English order does not change the numbers.
    const SentenceBuffers buffers = ThreeWords({{"open", 2}, {"file", 0}});
    EXPECT_EQ(buffers.target.Text(), "open file ");
    EXPECT_EQ(english_sentence_text(buffers.target), "Open file");
    // open: group 4, the space before file and file: group 2, the end -1.
    const std::vector<std::int16_t> target = {4, 4, 4, 4, 2, 2, 2, 2, 2, -1};
    EXPECT_EQ(buffers.target.alignment, target);
    // ファイル 2, を untranslated keeps its own negative number, 開く 4, the end -1.
    const std::vector<std::int16_t> source = {2, 2, 2, 2, 2, 2, 2, 2, -3, -3, 4, 4, 4, 4, -1, -1};
    EXPECT_EQ(std::vector<std::int16_t>(buffers.source.alignment.begin(),
                                        buffers.source.alignment.begin() + 16),
              source);
    EXPECT_EQ(buffers.source.Text().substr(0, 8), kFile);
    // Both English words have a source word, so the count stays at the 5 of the source buffer.
    EXPECT_EQ(buffers.groups, 5);
}

TEST(SentenceBuffers, WordsWithoutSourceGetGroupsOfTheirOwn) {
    const SentenceBuffers buffers = ThreeWords({{"the", -1}, {"file", 0}, {"a", -1}});
    EXPECT_EQ(buffers.target.Text(), "the file a ");
    // Below the source words' numbers (the last is -4).
    EXPECT_EQ(buffers.target.alignment[0], -5);
    // "the file a " has its "a" at index 9. The second word without a source takes the next number
    // down, and the two new groups raise the count from 5 to 7.
    EXPECT_EQ(buffers.target.alignment[9], -6);
    EXPECT_EQ(buffers.groups, 7);
}

TEST(SentenceBuffers, SpacesFollowTheJoinMarks) {
    BufferEnglishWord open{"(", -1};
    open.joinsNext = true;
    BufferEnglishWord close{")", -1};
    close.joinsPrevious = true;
    // Only the spaces inside the brackets go. The one before "(" and the one after ")" stay, as
    // neither mark covers them.
    const SentenceBuffers buffers = ThreeWords({{"file", 0}, open, {"x", 2}, close});
    EXPECT_EQ(buffers.target.Text(), "file (x) ");
}

TEST(SentenceBuffers, GroupsOnOneSideOnlyAreNegated) {
    SentenceBuffers buffers = ThreeWords({{"file", 0}});
    // Only the first character is renumbered. The others of "file" keep group 2, so the source
    // still finds its partner there and stays positive.
    buffers.target.alignment[0] = 9;  // a group the source lacks
    buffers_cross_check(buffers.source, buffers.target);
    EXPECT_EQ(buffers.target.alignment[0], -9);
    EXPECT_EQ(buffers.source.alignment[0], 2);
}

TEST(SentenceBuffers, OverflowEndsWithItsMark) {
    SentenceBuffers buffers;
    build_source_buffer({{0, kFile}}, buffers.source, buffers.sourceGroups);
    assemble_english_sentence({{std::string(5000, 'a'), 0}}, buffers.source, buffers.target,
                              buffers.groups);
    EXPECT_TRUE(buffers.target.overflow);
    // The 5000 letters are cut off, and the count of 4095 includes the closing mark.
    EXPECT_EQ(buffers.target.Count(), 4095);
    EXPECT_EQ(buffers.target.characters.back(), '*');
    EXPECT_EQ(buffers.target.alignment.back(), kOverflowAlignment);

    // Two-byte text closes with a two-byte mark, so the count is even, 4094. The attribute just
    // before the mark must be that of a second byte, which shows that no character was cut in
    // half.
    SentenceCharBuffer wide;
    for (int i = 0; i < 2100; ++i) {
        buffer_append_char(wide, true, 0x25, 2, kFirstByte, -1);
        buffer_append_char(wide, true, 0x55, 2, kSecondByte, -1);
    }
    EXPECT_TRUE(wide.overflow);
    EXPECT_EQ(wide.Count(), 4094);
    EXPECT_EQ(wide.Text().substr(wide.Text().size() - 2), "\xA1\xFA");  // ★
    EXPECT_EQ(wide.attribute[wide.attribute.size() - 3], kSecondByte);
}

}  // namespace
}  // namespace je
