/*
 * Runs InflectText over one table of texts, codes and expected results, covering the suffix rules,
 * the split after the first word and the treatment of trailing spaces.
 */
#include "ej-engine/dictionary/english_inflection.h"

#include <gtest/gtest.h>

namespace ej {

namespace {

TEST(InflectText, RegularSpellingRules) {
    struct Case {
        const char* text;
        int code;
        const char* expected;
    };
    // Code 3 lies below the first-word range, so "bus stop" is inflected at its end, while code 6
    // changes only "look" in "look after". "x" gets a plain s because the -es rule needs two
    // characters. "anything " keeps its space, which belongs to the untouched rest; "go  " goes
    // whole to InflectWord and is trimmed.
    for (const Case& c : std::initializer_list<Case>{{"bus", 3, "buses"},
                                                     {"church", 3, "churches"},
                                                     {"potato", 3, "potatoes"},
                                                     {"box", 3, "boxes"},
                                                     {"fly", 3, "flies"},
                                                     {"day", 3, "days"},
                                                     {"cat", 3, "cats"},
                                                     {"bus stop", 3, "bus stops"},
                                                     {"look after", 6, "looks after"},
                                                     {"carry out", 5, "carried out"},
                                                     {"move", 8, "moved"},
                                                     {"make", 7, "making"},
                                                     {"see", 7, "seeing"},
                                                     {"run", 7, "runing"},
                                                     {"BUS", 3, "BUSs"},
                                                     {"x", 3, "xs"},
                                                     {"beautiful", 23, "more beautiful"},
                                                     {"big deal", 24, "most big deal"},
                                                     {"anything ", 4, "anything "},
                                                     {"look up", 5, "looked up"},
                                                     {"go  ", 1, "go"}}) {
        // The text and code are printed on failure, since all rows share this one check.
        EXPECT_EQ(InflectText(c.text, c.code), c.expected) << c.text << " " << c.code;
    }
}

}  // namespace

}  // namespace ej
