/*
 * Cuts sample texts piece by piece until nothing is left and compares the lists. Each call gets
 * the last character of the piece before it, which is how a word cut at the limit is recognised.
 * The cases go from the strongest kind of cut to the weakest and end with words longer than the
 * limit.
 */
#include "engine-server/pipeline/text_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string_view> Pieces(std::u16string_view text, std::size_t limit) {
    std::vector<std::u16string_view> pieces;
    char16_t before = u' ';
    while (!text.empty()) {
        const std::size_t end = TextPieceEnd(text, limit, before);
        pieces.push_back(text.substr(0, end));
        // In "abcdefgh ij. Kl" with limit 6 this is 'f' after the first piece, so "gh" ends at its
        // own run instead of going on to " ij.".
        before = text[end - 1];
        text.remove_prefix(end);
    }
    return pieces;
}

struct PieceCase {
    const char* name;
    std::u16string text;
    std::size_t limit;
    std::vector<std::u16string_view> pieces;
};

// Joined together, the pieces of a case give back its text, whitespace included.
TEST(TextPieceEndTest, CutsBeforeLineEndsThenAfterSentencesThenBeforeSpacesThenAnywhere) {
    const PieceCase cases[] = {
        {"within the limit", u"The cat sleeps.", 15, {u"The cat sleeps."}},
        {"before a line end", u"A.\r\nB. C. Dd", 9, {u"A.", u"\r\nB. C.", u" Dd"}},
        {"after a sentence", u"A cat. It sleeps here.", 12, {u"A cat.", u" It sleeps", u" here."}},
        {"after the last sentence", u"A. B. Cc dd", 8, {u"A. B.", u" Cc dd"}},
        {"a whole space run", u"A.   Bb", 6, {u"A.", u"   Bb"}},
        {"before a space", u"aaa bbb ccc", 9, {u"aaa bbb", u" ccc"}},
        {"anywhere", u"abcdefgh", 3, {u"abc", u"def", u"gh"}},
        {"not inside a pair", u"ab\U0001F600cd", 3, {u"ab", u"\U0001F600c", u"d"}},
        // The rest of a run cut at the limit is a piece of its own, however short.
        {"the rest of a cut run", u"abcdefgh ij. Kl", 6, {u"abcdef", u"gh", u" ij.", u" Kl"}},
        {"a cut run in pieces", u"abcdefgh ij", 3, {u"abc", u"def", u"gh", u" ij"}},
        {"a run cut at its end", u"abcdef ij", 6, {u"abcdef", u" ij"}},
    };
    for (const PieceCase& c : cases) EXPECT_EQ(Pieces(c.text, c.limit), c.pieces) << c.name;
}

}  // namespace
