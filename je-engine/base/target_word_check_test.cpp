#include "je-engine/base/target_word_check.h"

#include <gtest/gtest.h>

#include <string>

namespace je {
namespace {

using namespace std::string_literals;

TEST(TargetWordCheck, Table) {
    struct Case {
        std::string text;
        int expected;
    };
    const std::string kanji = "\xB4\xC1";  // 漢
    const std::string space = "\xA1\xA1";  // ideographic space
    const Case cases[] = {
        {"school\n", 0},
        {"school", 0},
        {"school\tn\nacademy\tn\n", 0},
        {kanji + "\tn\n", 0},
        {"", 0},
        {"school\tn\tx\n", -1},        // a second TAB on a line
        {"school\0x"s, -1},            // a NUL inside the text
        {"school \n", 1},              // ends with a space
        {" school\n", 1},              // starts with one
        {space + kanji + "\n", 1},     // starts with the full-width space
        {kanji + space + "\n", 1},     // ends with it
        {"\n", 1},                     // an empty target word
        {"\tn\n", 1},                  // empty before the TAB
        {"\xB4\x41\n", 1},             // a second byte without its top bit
        {"\xB4\xFF\n", 1},             // 0xFF in a pair
        {"\xB4\n", 1},                 // a lead byte alone
        {"sch\x01ool\n", 1},           // a control byte in an ASCII word
        {"bad \nschool\tn\tx\n", -1},  // a broken line after a faulty word
        {"bad \ngood\n", 1},           // the walk goes on after a fault
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tw_check_text(c.text.data(), c.text.size()), c.expected)
            << "text \"" << c.text << '"';
        EXPECT_EQ(tw_check_text_1(c.text.data(), c.text.size()), c.expected);
    }
}

TEST(TargetWordCheck, RefusesTextsOfTheLimitOrLonger) {
    const std::string almost(kTargetWordTextLimit - 1, 'a');
    EXPECT_EQ(tw_check_text(almost.data(), almost.size()), 0);
    const std::string limit(kTargetWordTextLimit, 'a');
    EXPECT_EQ(tw_check_text(limit.data(), limit.size()), -1);
}

TEST(TargetWordCheck, ReadsOnlyTheGivenLength) {
    const std::string text = "school\tn\tx";
    EXPECT_EQ(tw_check_text(text.data(), 8), 0);  // "school\tn"
}

}  // namespace
}  // namespace je
