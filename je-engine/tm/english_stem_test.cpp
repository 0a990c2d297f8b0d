/*
 * Checks both stemming functions against small word tables, comparing the return code as well as
 * the changed string.
 */
#include "je-engine/tm/english_stem.h"

#include <gtest/gtest.h>

namespace je {
namespace {

// "goes" is not in the verb table, so it must return 0 and keep its text.
TEST(EnglishStem, IrregularForms) {
    const struct {
        const char* word;
        const char* base;
        int result;
    } cases[] = {{"eaten", "eat", 1},
                 {"went", "go", 1},
                 {"are", "be", 1},
                 {"wrote", "write", 1},
                 {"goes", "goes", 0}};
    for (const auto& c : cases) {
        std::string word = c.word;
        EXPECT_EQ(irregular_base(word), c.result) << c.word;
        EXPECT_EQ(word, c.base);
    }
}

// The expected stems are the result of the whole chain of lists: 203 turns "relational" into
// "relate", then 501 drops the e and leaves "relat".
TEST(EnglishStem, PorterSteps) {
    const struct {
        const char* word;
        const char* stem;
    } cases[] = {
        {"caresses", "caress"},
        {"ponies", "poni"},
        {"hopping", "hop"},
        {"hoping", "hope"},
        {"agreed", "agre"},
        {"happy", "happi"},
        {"sky", "sky"},
        {"relational", "relat"},
        {"conditional", "condition"},
        {"generalization", "gener"},
        {"hopefulness", "hopeful"},
        {"goes", "goe"},
        {"Filing", "file"},
        {"a", "a"},
        {"adoption", "adopt"},
    };
    for (const auto& c : cases) {
        std::string word = c.word;
        EXPECT_EQ(stem_word(word), 1) << c.word;
        EXPECT_EQ(word, c.stem) << c.word;
    }
}

TEST(EnglishStem, WordsWithOtherCharactersStayUnstemmed) {
    for (const char* text : {"Re-Entry", "MP3s"}) {
        std::string word = text;
        EXPECT_EQ(stem_word(word), 0) << text;
        // The result is 0, yet the letters before the first non-letter are already lower-cased, so
        // the first two bytes are compared in lower case.
        EXPECT_EQ(word.substr(0, 2), std::string(text).substr(0, 2) == "Re" ? "re" : "mp");
    }
}

}  // namespace
}  // namespace je
