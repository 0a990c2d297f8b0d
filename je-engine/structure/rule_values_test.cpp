/*
 * Checks the comparison operators, number and list parsing, and counted texts of the rule values,
 * and also the parsing of item references by ivget. Operators and references run through tables
 * with one row per form; the remaining functions are called in sequence on shared output
 * variables, so each expectation belongs to the call just before it.
 */
#include "je-engine/structure/rule_values.h"

#include <gtest/gtest.h>

#include "je-engine/structure/item_reference.h"

namespace je {
namespace {

// EUC-JP of a few words.
const std::string kKakimasu = "\xBD\xF1\xA4\xAD\xA4\xDE\xA4\xB9";  // 書きます
// Shares its last two characters, the bytes A4 DE A4 B9, with the word above, while the byte
// before them differs. This exercises the four-byte rule of same_ending.
const std::string kYomimasu = "\xC6\xC9\xA4\xDF\xA4\xDE\xA4\xB9";  // 読みます
const std::string kHon = "\xCB\xDC";                               // 本
// Ends in exactly the bytes of kHon, so the whole shorter word is a suffix.
const std::string kNihon = "\xC6\xFC\xCB\xDC";                     // 日本

TEST(RuleValues, TextOperators) {
    struct Case {
        std::string value;
        std::string operand;
        const char* op;
        bool present;
        int result;
    };
    // Rows with present false show which operators an absent value satisfies: "=" fails, while
    // "!=", "!" and "!>" hold. The last row has an unknown operator, which fails even on equal
    // texts.
    const Case cases[] = {
        {"abc", "a*", "=", true, 0},
        {"abc", "a*", "=", false, 1},
        {"abc", "b*", "!=", false, 0},
        {"", "", "!", false, 0},
        {"x", "", "!", true, 1},
        {"(x;y;z)", "(y;x)", ">", true, 0},
        {"(x;y;z)", "(y;w)", ">", true, 1},
        {"x", "(x;y)", "<", true, 0},
        {"(x;y)", "(y;w)", "!>", true, 0},
        {"(x;y)", "(y)", "!>", false, 0},
        {kKakimasu, kYomimasu, "==", true, 0},
        {kHon, kNihon, "==", true, 0},
        {"a", "ba", "==", true, 1},
        {"a b", "c b", "^", true, 0},
        {"ab", "b", "^", true, 1},
        {"a", "a", "~", true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text_compare(c.value, c.operand, c.op, c.present), c.result)
            << c.value << ' ' << c.op << ' ' << c.operand;
}

TEST(RuleValues, NumbersListsAndCountedTexts) {
    std::int16_t n = 99;
    EXPECT_EQ(read_score_value(n, "-12"), 0);
    EXPECT_EQ(n, -12);
    EXPECT_EQ(read_score_value(n, "+7"), 0);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(read_score_value(n, ""), 0);
    // The empty text overwrites the 7 of the previous call, so 0 is a real result and not a value
    // left alone.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(read_score_value(n, "1a"), 3);
    EXPECT_EQ(num_compare(3, 2, ">"), 0);
    EXPECT_EQ(num_compare(3, 3, "<="), 0);
    EXPECT_EQ(num_compare(3, 3, "=>"), 1);

    std::string out;
    list_union("(a;b)", "(b;d)", out);
    EXPECT_EQ(out, "(a;b;d)");
    list_union("a", "(d)", out);
    EXPECT_EQ(out, "(a;d)");
    list_intersection("(a;b)", "(d;b;a)", out);
    // Common elements come out in the order of the second list.
    EXPECT_EQ(out, "(b;a)");
    list_intersection("(a)", "(d)", out);
    EXPECT_EQ(out, "");

    // The trailing 'z' lies outside the counted text, so used has to be 4: one length byte and
    // three characters. In pastEnd the length 9 exceeds the single byte that follows.
    const std::uint8_t shortText[] = {3, 'a', 'b', 'c', 'z'};
    const std::uint8_t longText[] = {255, 0, 2, 'x', 'y'};
    const std::uint8_t pastEnd[] = {9, 'a'};
    std::size_t used = 0;
    ASSERT_TRUE(copy_counted_text(out, shortText, sizeof shortText, used));
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(used, 4u);
    ASSERT_TRUE(copy_counted_text(out, longText, sizeof longText, used));
    EXPECT_EQ(out, "xy");
    EXPECT_FALSE(copy_counted_text(out, pastEnd, sizeof pastEnd, used));
}

TEST(ItemReferences, FormsAndErrors) {
    struct Case {
        const char* text;
        int result;
        ItemBase base;
        int reg;
        int offset;
        const char* name;
    };
    // The rows cover the four bases: * for the current item, r with a number for a register, e for
    // the last item and s for the first. The third row also shows that blanks are dropped and that
    // the name stops before "=".
    const Case cases[] = {
        {"*+1.pos", 0, ItemBase::kCurrent, 0, 1, "pos"},
        {"r2%", 1, ItemBase::kRegister, 2, 0, ""},
        {" e-3. s w =x", 0, ItemBase::kLast, 0, -3, "sw"},
        {"s.pos", 0, ItemBase::kFirst, 0, 0, "pos"},
        {"setf(*,(a \"b\"))", 4, ItemBase::kCurrent, 0, 0, ""},
        {"*+x.pos", 4, ItemBase::kCurrent, 0, 0, ""},
        {"q.pos", 4, ItemBase::kCurrent, 0, 0, ""},
        {"*+1", 4, ItemBase::kCurrent, 0, 0, ""},
    };
    for (const Case& c : cases) {
        ItemReference reference;
        EXPECT_EQ(ivget(c.text, reference), c.result) << c.text;
        // After an error the reference is not compared; the remaining columns of those rows are
        // fillers.
        if (c.result == 4) continue;
        EXPECT_EQ(reference.base, c.base) << c.text;
        EXPECT_EQ(reference.reg, c.reg) << c.text;
        EXPECT_EQ(reference.offset, c.offset) << c.text;
        EXPECT_EQ(reference.name, c.name) << c.text;
    }
    ItemReference reference;
    // A run of 51 digits is refused with the same 4 as a malformed reference.
    EXPECT_EQ(ivget("*" + std::string(51, '1') + ".pos", reference), 4);
}

}  // namespace
}  // namespace je
