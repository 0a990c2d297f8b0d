/*
 * Checks the marker predicates, the full-width marker kinds and the bullet test against fixed
 * tables of tokens, with no lattice or dictionary needed.
 */
#include "je-engine/morphology/item_markers.h"

#include <gtest/gtest.h>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

TEST(ItemMarkers, AsciiPredicates) {
    struct Case {
        // The predicates share one signature, so a single table can drive them all; a new one must
        // keep it to join.
        int (*test)(std::string_view);
        const char* text;
        int expected;
    };
    // Near misses pin the limits: "1." passes but "1.234" does not, and "1.a" passes but "123.a"
    // does not. Empty text counts as a roman numeral and as all digits, so callers must test for
    // emptiness themselves.
    const Case cases[] = {
        {is_dotted_number, "12345", 0}, {is_dotted_number, "2004-12-31", 1},
        {is_dotted_number, "1.", 1},    {is_dotted_number, "1.234", 0},
        {is_dotted_number, ".", 0},     {is_bracket_marker, "(iv)", 1},
        {is_bracket_marker, "iv)", 1},  {is_bracket_marker, "(iv", 0},
        {is_period_item, "a1.", 1},     {is_period_item, "1a.", 0},
        {is_period_item, "x:", 1},      {is_list_marker, "-", 1},
        {is_list_marker, "--", 0},      {is_list_marker, "*", 1},
        {is_mixed_item, "1.a", 1},      {is_mixed_item, "1a", 0},
        {is_mixed_item, "123.a", 0},    {is_roman_numeral, "", 1},
        {is_all_digits, "", 1},         {is_closed_item, "12)", 1},
        {is_bracketed_item, "[b]", 1},  {is_bracketed_item, "[ab]", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.test(c.text), c.expected) << c.text;
}

TEST(ItemMarkers, KindOfFullWidthTokens) {
    const std::pair<const char*, const char*> cases[] = {
        {"１．", "*nu*"},       {"（イ）", "*ka*"}, {"ｉｖ．", "*al*"}, {"（三）", ""},
        {"１．２．３", "*nu*"}, {"", ""},           {"［ａ］", "*al*"},
    };
    for (const auto& [token, kind] : cases) {
        const std::string euc = std::string(token).empty() ? std::string() : Euc(token);
        EXPECT_EQ(item_marker_kind(euc), kind) << token;
    }
    EXPECT_EQ(item_marker_kind("\xAD\xA1"), "*nu*");  // ①, row 13
    // A circled number marks an item only when alone, unlike the digits of "１．２．３".
    EXPECT_EQ(item_marker_kind("\xAD\xA1\xAD\xA1"), "");
}

TEST(ItemMarkers, Bullets) {
    // Row 0x2D - 0x20 = 13, cell 0x34 - 0x20 = 20.
    EXPECT_EQ(is_bullet_char(0x2D34), 1);  // ⑳ in JIS
    EXPECT_EQ(is_bullet_char(0x217C), 1);  // ●
    EXPECT_EQ(is_bullet_char(0x2225), 0);  // △
    EXPECT_EQ(is_bullet_char(0x2D3F), 0);  // past Ⅹ
}

}  // namespace
}  // namespace je
