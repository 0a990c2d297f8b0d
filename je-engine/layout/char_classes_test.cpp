/*
 * Checks the five character tests against tables of codes, where a row gives a code and the answer
 * expected of each function in its group. The EUC table probes the edges of ranges, and the JIS
 * table mixes two-byte codes with single bytes.
 */
#include "je-engine/layout/char_classes.h"

#include <gtest/gtest.h>

namespace je {
namespace {

TEST(LayoutCharClasses, EucCodeTests) {
    struct Case {
        unsigned code;
        int letter, symbol;
    };
    // Neighbours on both sides of a range end: 0xA3C0 is just outside the letters, 0xA3C1 is the
    // first, 0xA3DA the last of that range and 0xA3DB outside again.
    const Case cases[] = {
        {0xA3C0, 0, 0}, {0xA3C1, 1, 0}, {0xA3DA, 1, 0}, {0xA3DB, 0, 0}, {0xA3E1, 1, 0},
        {0xA3FA, 1, 0}, {0xA3B0, 0, 0}, {0xA1A1, 0, 0}, {0xA1A2, 0, 1}, {0xA1C5, 0, 1},
        {0xA1C6, 0, 0}, {0xA1DB, 0, 0}, {0xA1DC, 0, 1}, {0xA2FE, 0, 1}, {0xA2FD, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(fullwidth_letter_code(c.code), c.letter);
        EXPECT_EQ(fullwidth_symbol_code(c.code), c.symbol);
    }
}

TEST(LayoutCharClasses, JisCodeTests) {
    struct Case {
        unsigned code;
        int lineHead, openBracket, colonDash;
    };
    const Case cases[] = {
        {0x2122, 1, 1, 0},  // 、
        {0x2123, 1, 0, 0},  // 。
        {0x2124, 1, 1, 0},  // ，
        {0x214B, 1, 0, 0},  // ）
        {0x214A, 0, 1, 0},  // （
        {0x2156, 0, 1, 0},  // 「
        {0x2157, 1, 0, 0},  // 」
        {0x2421, 1, 1, 0},  // ぁ
        {0x2422, 0, 0, 0},  // あ
        {0x2472, 1, 1, 0},  // を
        {0x2473, 1, 0, 0},  // ん
        {0x2573, 1, 0, 0},  // ン
        {0x2576, 1, 1, 0},  // ヶ
        {0x2128, 0, 0, 1},  // ；
        {0x2144, 0, 0, 1},  // …
        {0x215D, 0, 0, 1},  // −
        {0x2601, 0, 0, 0},  // rows 6 and up are never members
        {0x3021, 0, 0, 0}, {',', 0, 1, 0}, {';', 0, 0, 1}, {'-', 0, 0, 1}, {'.', 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Names the code in a failure message, since the checks below are shared by all rows.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(line_head_forbidden_char(c.code), c.lineHead);
        EXPECT_EQ(open_bracket_small_kana_char(c.code), c.openBracket);
        EXPECT_EQ(colon_dash_ellipsis_char(c.code), c.colonDash);
    }
}

}  // namespace
}  // namespace je
