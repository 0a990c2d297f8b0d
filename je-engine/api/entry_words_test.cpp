/*
 * Table-driven checks of the entry-word functions, run against the real error state. The first
 * test pairs each word with its expected code and text, the second covers words already in
 * full-width form and untrimmed conversion, and the third covers the trimming alone.
 */
#include "je-engine/api/entry_words.h"

#include <gtest/gtest.h>

#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"

namespace je {
namespace {

#define WIDE_SPACE "\xA1\xA1"
// Kept as a separate literal because a hex escape swallows the hex digits after it: KA "a" stays
// three bytes, while writing the a straight after \xAB would extend the escape.
#define KA "\xA5\xAB"

std::string repeat(const std::string& piece, int times) {
    std::string text;
    while (times-- > 0) text += piece;
    return text;
}

TEST(EntryWords, ChecksAndErrorCodes) {
    struct Case {
        int side;
        bool japanese;
        std::string word;
        std::size_t size;
        int error;  // 0 = accepted
        std::string out;
    };
    // 39 pairs need 78 + 0 + 1 = 79, just below 80. A 40th pair needs 81 and is refused, and so
    // are the 39 when size is 60.
    const std::string ka39 = repeat(KA, 39);
    const Case cases[] = {
        {kHeadword, true, WIDE_SPACE WIDE_SPACE, 100, 401, ""},
        {kTranslationWord, true, WIDE_SPACE, 100, 406, ""},
        {kHeadword, false, "  ", 100, 401, ""},
        {kHeadword, false, "\xA3\xC1", 100, 402, ""},
        {kTranslationWord, false, "caf\xE9", 100, 402, ""},
        {kHeadword, true, ka39, 100, 0, ka39},
        {kHeadword, true, ka39 + KA, 100, 403, ""},
        {kTranslationWord, true, ka39 + KA, 100, 407, ""},
        {kHeadword, true, ka39, 60, 403, ""},
        {kHeadword, false, std::string(131, 'a'), 200, 0, std::string(131, 'a')},
        {kHeadword, false, std::string(132, 'a'), 200, 403, ""},
        {kTranslationWord, false, std::string(132, 'a'), 200, 407, ""},
        {kTranslationWord, false, "  take   a\x20\x20look ", 100, 0, "take a look"},
        {kHeadword, true, WIDE_SPACE KA " " WIDE_SPACE KA WIDE_SPACE, 100, 0, KA WIDE_SPACE KA},
        {kHeadword, true, "ab", 100, 0, "\xA3\xE1\xA3\xE2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // The checks do not clear the error themselves, so an accepted word would otherwise show
        // the code of the case before it.
        engine_error_reset();
        std::string out;
        EXPECT_EQ(normalize_entry_word(c.side, c.japanese, c.word.c_str(), out, c.size),
                  c.error ? 1 : 0);
        EXPECT_EQ(engine_error_get(), c.error);
        if (c.error == 0) {
            EXPECT_EQ(out, c.out);
        }
    }
}

TEST(EntryWords, FullWidthWordsAndPlainTexts) {
    std::string out;
    engine_error_reset();
    EXPECT_EQ(check_entry_word(kHeadword, true, KA "a", out, 100), 1);
    EXPECT_EQ(engine_error_get(), 404);
    engine_error_reset();
    EXPECT_EQ(check_entry_word(kTranslationWord, true, KA "a", out, 100), 1);
    EXPECT_EQ(engine_error_get(), 408);
    EXPECT_EQ(check_entry_word(kHeadword, true, KA WIDE_SPACE, out, 100), 0);
    EXPECT_EQ(out, KA);

    EXPECT_EQ(convert_entry_text(false, "caf\xE9", out, 100), 402);
    // Three bytes do not fit a size of 3, because the length must stay below the size.
    EXPECT_EQ(convert_entry_text(false, "abc", out, 3), 403);
    EXPECT_EQ(convert_entry_text(true, " " KA " ", out, 100), 0);
    EXPECT_EQ(out, " " KA " ");  // no trimming
}

TEST(EntryWords, TrimSpaces) {
    struct Case {
        std::string in, out;
    };
    // The second row mixes both kinds of space in one run: only the first is kept, and it then
    // goes as the leading space.
    const Case cases[] = {
        {"  a  b  ", "a b"},
        {WIDE_SPACE " " WIDE_SPACE "a", "a"},
        {"a " WIDE_SPACE, "a"},
        {" ", ""},
        {"\xA1\xA1\xA1", "\xA1"},  // a lone lead byte is no space
        {"\xB0\xA1\xA1\xA1", "\xB0\xA1"},
    };
    for (const Case& c : cases) {
        // trim_spaces edits its argument in place, so it works on a copy of the const case.
        std::string text = c.in;
        trim_spaces(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

}  // namespace
}  // namespace je
