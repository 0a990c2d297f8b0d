/*
 * Checks how an English sentence is cut into tokens, then runs target making over a table of
 * sentence pairs, both those that yield a new translation and those that must be refused.
 */
#include "je-engine/tm/tm_target.h"

#include <gtest/gtest.h>

#include "platform/win32/codepage.h"

namespace je {
namespace {

// Code page 51932 is EUC-JP, the encoding whose lead bytes value_kind tests.
std::string euc(const char16_t* text) { return WideToMultiByte(51932, text, InvalidText::Strict); }

TEST(TmTarget, EnglishTokens) {
    std::vector<std::string> texts;
    for (const TmToken& token :
         tm_tokenize_english("It costs $1,000.50 on February 5, at 20kHz (Hello)."))
        texts.push_back(token.text);
    // The amount splits into "$" and its number and "20kHz" into number and unit, while the date
    // stays one token. The texts are lower-cased.
    EXPECT_EQ(texts, (std::vector<std::string>{"it", "costs", "$", "1,000.50", "on", "february 5",
                                               ",", "at", "20", "khz", "(", "hello", ")", "."}));
}

TEST(TmTarget, NumbersAndDatesAreExchanged) {
    const struct {
        const char* what;
        const char16_t* sentence;
        const char16_t* source;
        const char* target;
        int result;
        const char* made;
    } cases[] = {
        {"number", u"箱が１２個ある", u"箱が５個ある", "There are 5 boxes.", 1,
         "There are 12 boxes."},
        {"date", u"１月５日に会う", u"２月５日に会う", "We meet on February 5.", 1,
         "We meet on January 5."},
        {"two numbers", u"１個と２個", u"３個と４個", "3 and 4", 1, "1 and 2"},
        {"old number twice", u"箱が１２個ある", u"箱が５個ある", "5 boxes, 5 in all", 0, ""},
        {"a changed word", u"猫が５匹いる", u"犬が５匹いる", "There are 5 dogs.", 0, ""},
        {"number against date", u"１月５日に", u"５に", "on 5", 0, ""},
        {"same sentence", u"箱が５個ある", u"箱が５個ある", "There are 5 boxes.", 0, ""},
        {"month out of range", u"１３月５日に会う", u"２月５日に会う", "We meet on February 5.", 0,
         ""},
    };
    for (const auto& c : cases) {
        // A leftover text shows that a refused case really empties `out`.
        std::string out = "stale";
        EXPECT_EQ(tm2_make_target(euc(c.sentence), out, euc(c.source), c.target), c.result)
            << c.what;
        EXPECT_EQ(out, c.made) << c.what;
    }
}

}  // namespace
}  // namespace je
