/*
 * Checks the spelling rules, the code strings built from them, the value lists and the
 * part-of-speech display names against tables of literal cases. Expected strings are raw EUC-JP
 * bytes compared exactly, so a change to a table or to the order of its rows shows up here. The
 * cases share no state and need no dictionary files.
 */
#include "je-engine/entries/inflection_codes.h"

#include <gtest/gtest.h>

#include "je-engine/entries/entry_vocabulary.h"

namespace je {
namespace {

// These are strings, and they must match the property names of the table byte for byte. A name
// that differs would be skipped without an error and the default used.
const std::string kPast =
    "\xB2\xE1\xB5\xEE\xB7\xC1/\xB2\xE1\xB5\xEE\xCA\xAC\xBB\xEC\xB7\xC1";  // 過去形/過去分詞形
const std::string kPlural = "\xCA\xA3\xBF\xF4\xB7\xC1";                   // 複数形

// Several words would fit a later rule as well: "go" is caught by its length before the consonant
// and "o" rule that takes "hero", and "tie" and "knife" come before the plain "e" of "make".
// "Open" shows that capitals are lowered before both the sound and the ending are judged.
TEST(WordEndingClass, FirstRuleThatApplies) {
    struct Case {
        const char* word;
        int sound;
        int ending;
    };
    const Case cases[] = {{"go", 2, 9},   {"bus", 2, 1},   {"church", 2, 2}, {"bath", 2, 10},
                          {"tie", 2, 3},  {"knife", 2, 4}, {"make", 2, 5},   {"city", 2, 6},
                          {"day", 2, 9},  {"hero", 2, 7},  {"box", 2, 11},   {"stop", 2, 8},
                          {"book", 2, 9}, {"apple", 1, 5}, {"Open", 1, 8}};
    for (const auto& c : cases) {
        const WordEnding ending = word_ending_class(c.word);
        EXPECT_EQ(ending.initialSound, c.sound) << c.word;
        EXPECT_EQ(ending.endingClass, c.ending) << c.word;
    }
}

TEST(InflectionCodes, BuildTheCodeStringOfThePartOfSpeech) {
    struct Case {
        const char* word;
        const char* pos;
        std::string properties;
        std::string codes;
    };
    // "stop" is class 8, so its -ing value is 6, "P", and its past value is 6, "O"; with the sound
    // "C" and third person "S" that makes "CSPO". Some literals are split after an escape because
    // a following "b" or "c" would be read as another hex digit.
    const Case cases[] = {
        {"book", "n", "", "CQS"},
        {"box", "n", "", "CQE"},
        {"city", "n", "", "CQI"},
        {"stop", "v", "", std::string("CSPO") + "\x01\x01\x01\x01"},
        {"go", "v", kPast + "\x12[ went/gone ]", "CSI\x01went\x01gone\x01\x01"},
        {"child", "n", kPlural + "\x12[ children ]",
         "CQ\x01"
         "children"},
        // A display text picks its value; an unknown value leaves the default.
        {"fish", "n", kPlural + "\x12\xC3\xB1\xBF\xF4\xCA\xA3\xBF\xF4\xC6\xB1\xB7\xC1", "CQO"},
        {"book", "n", kPlural + "\x12what", "CQS"},
        {"good", "adj", "\xC8\xE6\xB3\xD3\xB5\xE9/\xBA\xC7\xBE\xE5\xB5\xE9\x12[ better/best ]",
         "C\x01"
         "better\x01"
         "best"},
        {"fast", "adv", "", "CE"},
    };
    for (const auto& c : cases) {
        std::string codes;
        EXPECT_EQ(inflection_codes_build(c.properties, c.word, c.pos, codes), 0) << c.word;
        EXPECT_EQ(codes, c.codes) << c.word;
    }
}

TEST(InflectionCodes, RefusesOddOversizedAndUnknown) {
    std::string codes;
    // A name with no value is a single part, and an odd count is refused.
    EXPECT_EQ(inflection_codes_build(kPlural, "book", "n", codes), -1);
    // 64 bytes is one more than a part may have.
    EXPECT_EQ(inflection_codes_build(kPlural + "\x12" + std::string(64, 'a'), "book", "n", codes),
              -1);
    // Eight pairs joined by 0x13 make 16 parts, an even count, so only the upper bound can refuse
    // them.
    std::string sixteen;
    for (int i = 0; i < 8; ++i)
        sixteen += std::string(i ? "\x13" : "") +
                   "a\x12"
                   "b";
    EXPECT_EQ(inflection_codes_build(sixteen, "book", "n", codes), -1);
    // Cutting at the last 0x13 drops one pair and leaves 14 parts, which pass although "a" names
    // no property.
    EXPECT_EQ(inflection_codes_build(sixteen.substr(0, sixteen.rfind('\x13')), "book", "n", codes),
              0);
    EXPECT_EQ(inflection_codes_build("", "book", "pre", codes), -1);
}

TEST(PropValueChoices, ListCommonValuesAndTheDefault) {
    std::string list;
    std::string chosen;
    // The seven plural values before the divider, in table order.
    const std::string common =
        std::string("[ s ]\x12[ es ]\x12") + "\xC9\xD4\xB2\xC4\xBB\xBB\xCC\xBE\xBB\xEC\x12" +
        "\xCA\xA3\xBF\xF4\xCC\xBE\xBB\xEC\x12" +
        "\xC3\xB1\xBF\xF4\xCA\xA3\xBF\xF4\xC6\xB1\xB7\xC1\x12" +
        "\xC3\xB1\xBF\xF4\xCC\xBE\xBB\xEC\x12" + "\xC9\xD4\xB5\xAC\xC2\xA7\xCA\xD1\xB2\xBD";
    // The default of "box" is among the common values, so the list ends at the divider. That of
    // "city" lies behind it and is added as the only value from there.
    ASSERT_EQ(prop_value_choices(kPlural, "box", 1000, list, chosen), 0);
    EXPECT_EQ(list, common);
    EXPECT_EQ(chosen, "[ es ]");
    ASSERT_EQ(prop_value_choices(kPlural, "city", 1000, list, chosen), 0);
    EXPECT_EQ(list, common + "\x12[ y -> ies ]");
    EXPECT_EQ(chosen, "[ y -> ies ]");
    // The list stops before a value that does not fit with its terminator.
    ASSERT_EQ(prop_value_choices(kPlural, "box", 13, list, chosen), 0);
    EXPECT_EQ(list, "[ s ]\x12[ es ]");
    EXPECT_EQ(prop_value_choices("nothing", "box", 1000, list, chosen), 1);
}

// The row numbers are fixed in the cases, so inserting a display row shifts the expected values
// after it. The last case also checks that row -1, the result for an unknown code, adds no ending.
TEST(PosDisplayName, FirstMatchingRowWithItsEnding) {
    struct Case {
        const char* code;
        int row;
        const char* name;
        const char* dictionaryForm;  // of the headword 食べ / 書 / 高 / 学校
    };
    const Case cases[] = {
        {"\xB2\xBC\xA4\xD0", 3, "\xB2\xBC\xB0\xEC\xC3\xCA\xC6\xB0\xBB\xEC",
         "\xA4\xEB"},                                                             // 下ば: る
        {"\xB8\xDE\xA4\xAB", 5, "\xB8\xDE\xC3\xCA\xC6\xB0\xBB\xEC", "\xA4\xAF"},  // 五か: く
        {"\xA4\xAB\xCD\xE8", 1, "\xA5\xAB\xCA\xD1\xC6\xB0\xBB\xEC", "\xA4\xEB"},  // か来: る
        {"\xA4\xB5\xA4\xB6", 0, "\xA5\xB5\xCA\xD1\xC6\xB0\xBB\xEC",
         "\xA4\xBA\xA4\xEB"},                                      // さざ: ずる
        {"\xB7\xC1", 4, "\xB7\xC1\xCD\xC6\xBB\xEC", "\xA4\xA4"},   // 形: い
        {"\xCC\xBE", 9, "\xCC\xBE\xBB\xEC", ""},                   // 名
        {"\xB5\xA1\xC7\xBD", 42, "\xB5\xA1\xC7\xBD\xBB\xEC", ""},  // 機能
        {"XX", -1, "", ""},
    };
    for (const auto& c : cases) {
        std::string name;
        EXPECT_EQ(pos_display_name(c.code, name), c.row) << c.code;
        EXPECT_EQ(name, c.name);
        std::string form;
        dict_form_ending_append(form, c.row, c.code);
        EXPECT_EQ(form, c.dictionaryForm) << c.code;
    }
}

}  // namespace
}  // namespace je
